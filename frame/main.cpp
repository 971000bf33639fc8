// Process entry of the simulator.
#include <cstdio>

#include "platform/os/Signals.h"

int main(int, char**) {
  std::printf("zelsim: running, Ctrl+C or SIGTERM ends it\n");
  std::fflush(stdout);
  platform::os::waitForTerminationSignal();
  std::printf("zelsim: stopped\n");
  return 0;
}
