// Process entry of the simulator.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/root/startup.h"
#include "messaging/msgi/imsgfactory.h"
#include "platform/os/Net.h"
#include "platform/window/BackendChoice.h"

namespace {

// A start that cannot have what it was asked for says why in one line.
int refuseStart(const std::string& why)
{
    std::fprintf(stderr, "zelsim: %s\n", why.c_str());
    return 2;
}

// "--message-classes": the name of every message class the message factory
// creates, one a line, for tools that publish each of them on port 6.
int listMessageClasses()
{
    ROOT::registerClasses();
    for (const std::string& name : MSGI::IMsgFactory::getInstance().getClassNames())
        std::printf("%s\n", name.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv, char** /*envp*/)
{
    if (argc == 2 && std::string_view(argv[1]) == "--message-classes")
        return listMessageClasses();
    // A screen window or a service port that cannot be had stops the process
    // before anything has started.
    const auto window = platform::window::backendChoiceFromEnvironment();
    if (!window)
        return refuseStart(platform::window::backendChoiceError(std::getenv("ZEL_WINDOW")));
    if (const std::string why = platform::window::checkBackendChoice(*window); !why.empty())
        return refuseStart(why);
    if (std::string why; !platform::os::net::TcpListener::reserveService(why))
        return refuseStart(why);
    ROOT::applyConsoleDisplayFlag();
    const int code = ROOT::runStartUp(argc, argv);
    platform::os::net::TcpListener::releaseReservedService();
    return code;
}
