#include "platform/EndSignals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace platform {

void BlockEndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  // Fails only for a bad argument.
  (void)pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace platform
