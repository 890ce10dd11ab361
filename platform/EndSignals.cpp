#include "platform/EndSignals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace platform {

void BlockEndSignals() {
  // The standard says whether this build can run more than one thread at
  // all; without threads, every call comes from the game's own thread, whose
  // signals these are.
#ifdef __STDCPP_THREADS__
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  // Fails only for a bad argument.
  (void)pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

}  // namespace platform
