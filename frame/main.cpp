// Process entry of the simulator.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "frame/root/datafolder.h"
#include "frame/root/startup.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/mgc/cxmltext.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgfactory.h"
#include "platform/os/Net.h"
#include "platform/os/Registry.h"
#include "platform/os/Signals.h"
#include "platform/window/BackendChoice.h"

namespace {

// A start that cannot have what it was asked for says why in one line.
int refuseStart(const std::string& why)
{
    std::fprintf(stderr, "zelsim: %s\n", why.c_str());
    return 2;
}

// "--message-classes": every message class the message factory creates,
// one a line: its name, a tab and the attribute text of a new instance (line
// breaks left out), for tools that publish each of them on port 6.
int listMessageClasses()
{
    ROOT::registerClasses();
    MSGI::IMsgFactory& factory = MSGI::IMsgFactory::getInstance();
    for (const std::string& name : factory.getClassNames()) {
        std::string text;
        if (MSGI::IMessage* message = factory.findCreator(name.c_str())(false)) {
            MGC::CXmlText::write(*message, text);
            message->destroy();
        }
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        std::printf("%s\t%s\n", name.c_str(), text.c_str());
    }
    return 0;
}

// "--command-classes": the same for every command class the command
// factory creates, for tools that run each of them in a script on port 2.
int listCommandClasses()
{
    ROOT::registerClasses();
    CMDI::ICmdFactory& factory = CMDI::ICmdFactory::getInstance();
    for (const std::string& name : factory.getClassNames()) {
        std::string text;
        if (CMDI::ICmd* command = factory.findCreator(name)()) {
            MGC::CXmlText::write(*command, text);
            delete command;
        }
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        std::printf("%s\t%s\n", name.c_str(), text.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv, char** /*envp*/)
{
    if (argc == 2 && std::string_view(argv[1]) == "--message-classes")
        return listMessageClasses();
    if (argc == 2 && std::string_view(argv[1]) == "--command-classes")
        return listCommandClasses();
    // A screen window, a data folder, a registry store or a service port
    // that cannot be had stops the process before anything has started.
    const auto window = platform::window::backendChoiceFromEnvironment();
    if (!window)
        return refuseStart(platform::window::backendChoiceError(std::getenv("ZEL_WINDOW")));
    if (const std::string why = platform::window::checkBackendChoice(*window); !why.empty())
        return refuseStart(why);
    std::string why;
    // Held until the process ends.
    const std::optional<ROOT::CDataFolderClaim> data
        = ROOT::claimDataFolder(FSAWin32::CFileAccessFactory::programFolders(), why);
    if (!data)
        return refuseStart(why);
    if (const std::string store = platform::os::reg::unusableStoreFile(); !store.empty())
        return refuseStart(store);
    if (!platform::os::net::TcpListener::reserveService(why))
        return refuseStart(why);
    // From the line on, SIGINT and SIGTERM ask for the orderly shutdown.
    platform::os::catchTerminationSignals();
    std::printf("zelsim: running in %s, service port %u on %s; Ctrl+C or SIGTERM ends it\n",
        data->workingDirectory.c_str(), static_cast<unsigned>(platform::os::net::TcpListener::reservedServicePort()),
        platform::os::net::serviceBindAddress().c_str());
    std::fflush(stdout);
    ROOT::applyConsoleDisplayFlag();
    const int code = ROOT::runStartUp(argc, argv);
    platform::os::net::TcpListener::releaseReservedService();
    return code;
}
