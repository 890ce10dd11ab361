// The real window: SDL2 for the window, input, cursors and the error box,
// SDL_mixer for sound. This header stays free of SDL so the program entry
// can pick the backend without seeing SDL.
#pragma once

#include <memory>

#include "platform/Backend.h"

namespace platform {

// Throws GameError when SDL cannot start at all.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace platform
