// What the desktop asks of programs, read without depending on it: GNOME's
// "animations off" as a wish for reduced motion.
#pragma once

#include <chrono>

namespace platform {

// Runs `gsettings get org.gnome.desktop.interface enable-animations` (found
// on PATH, no shell, nothing read from the terminal, its errors dropped) and
// gives true when it says "false". Anything else gives false: no gsettings,
// another desktop, an error, or an answer later than `limit` (the program is
// then killed). Blocks for at most about `limit`.
bool GnomeAnimationsOff(std::chrono::milliseconds limit = std::chrono::milliseconds(500));

}  // namespace platform
