// Whether a graphics card is worth trying, guessed before any of OpenGL is
// loaded: loading OpenGL only to find it emulated on the processor costs more
// start-up time and memory than the whole rest of the start, so a machine
// without a card draws on the processor from the first frame. The guess only
// looks at device names; a renderer that turns out to be emulated anyway is
// still dropped once it is made.
//
// No SDL here: the decision is a plain function of what it looks at, so the
// tests can hand it any machine.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What the guess looks at.
struct GraphicsDevices {
  // LIBGL_ALWAYS_SOFTWARE; nullptr when it is not set.
  const char* SoftwareSwitch = nullptr;
  // The names in /dev/dri (Mesa's drivers and every driver with a DRM
  // module: card0, renderD128), none when the folder is missing.
  std::vector<std::string> Dri;
  // The names in /dev (NVIDIA's own driver without its DRM module makes only
  // nvidia0, nvidia1 ... and nvidiactl there).
  std::vector<std::string> Dev;
};

// True when OpenGL here may have a card behind it: a device of Mesa's or of
// NVIDIA's driver, and LIBGL_ALWAYS_SOFTWARE not asking for the emulation.
bool TryGraphicsCard(const GraphicsDevices& machine);

// The names in `folder`, none when it cannot be read.
std::vector<std::string> FolderNames(const char* folder);

}  // namespace platform
