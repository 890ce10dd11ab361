// The signals that end the game (Ctrl+C, a kill, the hang-up of a logout)
// belong to the game's own thread. Its handler is installed without
// SA_RESTART so that the frame loop wakes at once; landing on a helper
// thread instead, such a signal would cut that thread's system calls short
// (EINTR) and make a sound or a write fail for nothing.
#pragma once

namespace platform {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread; the first thing a
// helper thread does (threads it starts inherit the mask). Never call it on
// the game's own thread: the game would no longer hear them. In a build
// without threads there is no helper to keep them from, and it does nothing.
void BlockEndSignals();

}  // namespace platform
