// Process entry of the simulator.
#include <cstdio>

#include "oxf/OXF.h"
#include "platform/os/Signals.h"

int main(int, char**) {
  // 10 ms tick, 100 pending timeouts.
  if (!OXF::initialize(10, 100, true)) {
    return 1;
  }
  OXF::start(true);
  std::printf("zelsim: running, Ctrl+C or SIGTERM ends it\n");
  std::fflush(stdout);
  platform::os::waitForTerminationSignal();
  OXF::cleanup();
  std::printf("zelsim: stopped\n");
  return 0;
}
