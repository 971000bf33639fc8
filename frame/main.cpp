// Process entry of the simulator.
#include "frame/root/startup.h"

int main(int argc, char** argv, char** /*envp*/)
{
    ROOT::applyConsoleDisplayFlag();
    return ROOT::runStartUp(argc, argv);
}
