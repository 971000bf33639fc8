// Process entry of the simulator.
#include <cstdio>
#include <cstdlib>

#include "frame/root/startup.h"
#include "platform/window/BackendChoice.h"

int main(int argc, char** argv, char** /*envp*/)
{
    // A screen window that cannot be had stops the process before anything
    // has started.
    if (!platform::window::backendChoiceFromEnvironment()) {
        std::fprintf(stderr, "zelsim: %s\n", platform::window::backendChoiceError(std::getenv("ZEL_WINDOW")).c_str());
        return 2;
    }
    ROOT::applyConsoleDisplayFlag();
    return ROOT::runStartUp(argc, argv);
}
