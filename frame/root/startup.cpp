#include "frame/root/startup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "drive/umsi/umsiregistration.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/btit/btitregistration.h"
#include "frame/btit/cbasictypesandinterfacetestmgr.h"
#include "frame/exm/cexmmgr.h"
#include "frame/exmi/cmsgexmthrowexception.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/sym/csystemmgr.h"
#include "frame/symi/ccmdsymgetsubmodestringtoid.h"
#include "frame/thm/cconfigurationloader.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "io/iop/cstandardiopointloader.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/iopiregistration.h"
#include "io/iopmgr/ciopointmgr.h"
#include "io/pfe/clistenermgr.h"
#include "io/pfe/cplatformemulatormgr.h"
#include "io/pfei/pfeiregistration.h"
#include "io/pfewin32/pfewin32.h"
#include "io/smxi/smxiregistration.h"
#include "links/srci/srciregistration.h"
#include "messaging/cmdi/ccmdtrace.h"
#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/csi/ccommandscriptinterpretermgr.h"
#include "messaging/mgc/cmessagecontrollermgr.h"
#include "messaging/msb/cmsgbusmgr.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "messaging/msgi/cmsgvalue.h"
#include "messaging/msgi/cmytimerfactory.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "messaging/spds/cserialprotokollmgr.h"
#include "messaging/spds/spdsregistration.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXF.h"
#include "parameters/idm/cidmmgr.h"
#include "parameters/idmi/idmiregistration.h"
#include "parameters/pac/cparametercontrollermgr.h"
#include "parameters/pari/pariregistration.h"
#include "parameters/pdu/pduregistration.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/ceepromdevice.h"
#include "persistence/pla/cpersistencemgr.h"
#include "persistence/sdd/cdevicemgr.h"
#include "platform/os/Console.h"
#include "platform/os/Files.h"
#include "platform/os/Net.h"
#include "platform/os/Registry.h"
#include "platform/os/Signals.h"
#include "platform/os/Thread.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcs/ctracecontrolmgr.h"
#include "trace/tcs/tcsregistration.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/uiciregistration.h"
#include "ui/uuii/cuuiwinthreadholder.h"

#ifndef ZEL_DEFAULT_PROGRAM_PATH
#define ZEL_DEFAULT_PROGRAM_PATH "AppData"
#endif

namespace ROOT {

namespace {

std::mutex gProgramPathLock;
// The UI thread's holder the start-up made (none when one was registered
// before, as tests do).
UUII::CUUIWinThreadHolder* gWinThreadHolder = nullptr;
std::string gProgramPath = "V:\\";

// Turns the first SIGINT or SIGTERM into the system's orderly shutdown; a
// second one ends the process at once, for a shutdown that hangs. It listens
// from the start; a request that comes while the system is still being built
// waits until the system runs.
class CTerminationWatch {
public:
    // Once the framework is initialised.
    void start()
    {
        mThread.start([this] { run(); }, platform::os::ThreadOptions{"Signals", 0, 0});
    }

    // Just before the main thread hands over to the system manager.
    void systemRunning() { mRunning.store(true); }

    // After the system has terminated: the thread ends without asking for
    // anything.
    void stop()
    {
        mDone.store(true);
        platform::os::requestTermination();
        mThread.join();
    }

private:
    static void delay(unsigned ms) { OMOSFactory::instance()->delayCurrentThread(ms); }

    void run()
    {
        platform::os::waitForTerminationSignal();
        if (mDone.load())
            return;
        std::puts("zelsim: stopping");
        std::fflush(stdout);
        while (!mRunning.load() && !mDone.load())
            delay(10);
        if (mDone.load())
            return;
        SYM::CSystemMGR::getInstance()->terminate();
        // A request that reached the system manager before it had taken all
        // registrations is dropped there: once more, well before the
        // shutdown's final pause can have ended.
        delay(kRepeatMs);
        if (!mDone.load())
            SYM::CSystemMGR::getInstance()->terminate();
        platform::os::waitForTerminationSignal();
        if (mDone.load())
            return;
        std::fputs("zelsim: stopped at once\n", stderr);
        std::_Exit(1);
    }

    static constexpr unsigned kRepeatMs = 200;
    static_assert(kRepeatMs < SYM::CSystemMGR::kPauseMs);

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mDone{false};
    platform::os::Thread mThread;
};

void createCsi()
{
    auto* manager = new CSI::CCommandScriptInterpreterMGR();
    THM::registerThreadOwner(manager);
    CSI::CCommandScriptInterpreterMGR::registerInstance(manager);
}

void createExm()
{
    auto* manager = new EXM::CExmMGR();
    THM::registerThreadOwner(manager);
    EXMI::IExmMGR::registerInstance(manager);
}

void createMgc()
{
    auto* manager = new MGC::CMessageControllerMGR();
    THM::registerThreadOwner(manager);
    MGC::CMessageControllerMGR::registerInstance(manager);
}

void createMsb()
{
    auto* manager = new MSB::CMsgBusMGR();
    THM::registerThreadOwner(manager);
    MSBI::IMsgBusMGR::registerInstance(manager);
}

void createPfe()
{
    auto* listener = new PFE::CListenerMGR();
    THM::registerThreadOwner(listener);
    PFE::CListenerMGR::setInstance(listener);
}

void createTcs()
{
    auto* manager = new TCS::CTraceControlMGR();
    THM::registerThreadOwner(manager);
    TCS::CTraceControlMGR::setInstance(manager);
}

void createPac()
{
    auto* manager = new PAC::CParameterControllerMGR();
    THM::registerThreadOwner(manager);
    PAC::CParameterControllerMGR::registerInstance(manager);
}

void createIdm()
{
    auto* manager = new IDM::CIdmMGR();
    THM::registerThreadOwner(manager);
    IDMI::IIdmMGR::registerInstance(manager);
}

void createBtit()
{
    auto* manager = new BTIT::CBasicTypesandInterfaceTestMGR();
    THM::registerThreadOwner(manager);
    BTIT::CBasicTypesandInterfaceTestMGR::setInstance(manager);
}

// The basic-types test's stored object comes through persistence.
bool loadThroughPersistence(SERI::IComplexType& object)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    return persistence != nullptr && persistence->loadObject(object);
}

void createPla()
{
    auto* manager = new PLA::CPersistenceMGR();
    THM::registerThreadOwner(manager);
    PLAI::IPersistenceMGR::setInstance(manager);
    BTIT::CBasicTypesandInterfaceTestMGR::setObjectLoader(&loadThroughPersistence);
}

void createSpd()
{
    auto* manager = new SPDS::CSerialProtokollMGR();
    THM::registerThreadOwner(manager);
    SPDI::ISerialProtokollMGR::setInstance(manager);
}

// In the order of the system's manager table; the managers of the modules
// not built yet take their places as they come.
constexpr CManagerEntry kManagers[] = {
    {"CSI", &createCsi},
    {"EXM", &createExm},
    {"IDM", &createIdm},
    {"MGC", &createMgc},
    {"MSB", &createMsb},
    {"PAC", &createPac},
    {"PFE", &createPfe},
    {"TCS", &createTcs},
    {"SPD", &createSpd},
    {"BTIT", &createBtit},
    {"PLA", &createPla},
};

// The parameter messages are built, their script commands not yet.
constexpr CBuiltRegistrations kRegisteredModules[] = {
    {"general"}, {"CMD"}, {"EXM"}, {"SRC"}, {"TCS"}, {"SYM"}, {"BTIT"}, {"SMX"}, {"SPD"}, {"IDM"},
    {"PAR", EFactory::eMessage}, {"PFE", EFactory::eMessage}, {"UIC"},
};

} // namespace

void createServices()
{
    OSSI::setInstance(new OSSWin32::COSServiceMGR());
    IOPI::IIOPointMGR::registerInstance(new IOPMgr::CIOPointMGR());
    FSAI::IAbstractFactory::registerInstance(new FSAWin32::CFileAccessFactory());
    // The UI thread's holder, before the thread manager and any UI manager;
    // the thread itself is made when the first UI manager registers.
    if (!THMI::IWinThread::hasInstance()) {
        gWinThreadHolder = new UUII::CUUIWinThreadHolder();
        THMI::IWinThread::registerInstance(gWinThreadHolder);
    }
    THM::CThreadMGR::setConfigurationReader(&THM::CConfigurationLoader::readConfigurationFile);
    THM::CThreadMGR::createInstance();
    SDDI::IDeviceMGR::setInstance(new SDD::CDeviceMGR());
    // Here follows, with its module: the drive-speed item factory.
    FSAI::IEepromDevice::registerInstance(new PLA::CEepromDevice());
    // Here follow, with their modules: the upper-shaft control manager and
    // the embroidery-module command managers.
    MSGI::CTimerCBMgr::initSlots();
    if (!TCSI::CObservablesAdmin::exists())
        TCSI::CObservablesAdmin::getInstance();
    // Here follow, with their modules: the presser-foot control factory.
    if (UEPI::IUepMGR::getInstance() == nullptr)
        UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
    // Here follow, with their modules: the stitch-pattern processor manager
    // and the four PC storage devices.
    IOP::CStandardIOPointLoader::create();
    CUCSWin32MGR::create();
    registerClasses();
    // Before any component manager: they find the emulated points by name.
    PFEWin32::createPlatformEmulator();
    SYM::CSystemMGR::createInstance();
}

void destroyServices()
{
    CUCSWin32MGR::destroy();
    IOP::CStandardIOPointLoader::destroy();
    // Here go, with their modules: the four PC storage devices.
    UEPI::IUepMGR::deleteInstance();
    if (PFE::CPlatformEmulatorMGR::getInstance() != nullptr)
        PFEWin32::destroyPlatformEmulator();
    if (TCSI::CObservablesAdmin::exists())
        TCSI::CObservablesAdmin::release();
    // Here go, with their modules: the module command manager and the
    // key-code map.
    if (FSAI::IEepromDevice::exists())
        FSAI::IEepromDevice::releaseInstance();
    SDDI::IDeviceMGR::deleteInstance();
    THM::CThreadMGR::destroyInstance();
    THM::CThreadMGR::setConfigurationReader(nullptr);
    if (THMI::IWinThread::hasInstance())
        THMI::IWinThread::releaseInstance();
    // Waits for the UI thread and deletes it.
    delete gWinThreadHolder;
    gWinThreadHolder = nullptr;
    // The IO-point registry goes once nothing can look a point up.
    if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance()) {
        IOPI::IIOPointMGR::clearInstance(points);
        delete points;
    }
    FSAI::IAbstractFactory::releaseInstance();
    OSSI::deleteInstance();
}

void createManagers()
{
    for (const CManagerEntry& entry : kManagers)
        entry.create();
}

bool applyConsoleDisplayFlag(THideConsoleFn hide)
{
    if (hide == nullptr)
        hide = &platform::os::hideOwnConsoleWindow;
    const bool visible = platform::os::readConsoleDisplayFlag();
    if (!visible)
        hide();
    return visible;
}

std::string selectProgramPath(int argc, char** argv)
{
    if (argc > 0 && argv != nullptr && argv[0] != nullptr)
        return argv[0];
    return getDefaultProgramPath();
}

const char* getDefaultProgramPath()
{
    return ZEL_DEFAULT_PROGRAM_PATH;
}

void setProgramPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gProgramPathLock);
    gProgramPath = path;
}

std::string getProgramPath()
{
    std::lock_guard<std::mutex> lock(gProgramPathLock);
    return gProgramPath;
}

void registerClasses()
{
    MSGI::registerMessages();
    CMDI::registerCommands();
    CMDI::registerScriptCommands();
    CMDI::registerMessages();
    EXMI::registerMessages();
    SRCI::registerMessages();
    SRCI::registerCommands();
    CMDI::registerTraceCommands();
    TCS::registerMessages();
    TCS::registerCommands();
    SYMI::CCmdSYMGetSubModeStringToId::registerCreator();
    BTIT::registerMessages();
    BTIT::registerCommands();
    IDMI::registerMessages();
    IDMI::registerCommands();
    IOPI::registerMessages();
    IOPI::registerClasses();
    SMXI::registerMessages();
    SPDS::registerMessages();
    PARI::registerMessages();
    UICI::registerMessages();
    UICI::registerCommands();
    PDU::registerClasses();
    UMSI::registerMessages();
    PFEI::registerMessages();
}

std::span<const CBuiltRegistrations> getRegisteredModules()
{
    return kRegisteredModules;
}

std::span<const CManagerEntry> getManagerTable()
{
    return kManagers;
}

void reportFrameworkAssertion(const char* file, int line, const char* text)
{
    const char* slash = file != nullptr ? std::strrchr(file, '/') : nullptr;
    const char* name = slash != nullptr ? slash + 1 : (file != nullptr ? file : "");
    const std::string report = std::string("ASSERT: ") + (text != nullptr ? text : "") + " (" + name + ":"
                                  + std::to_string(line) + ")";
    oxf::diagnostic(report.c_str());
    TCSI::assertFailed(name, line);
}

int runStartUp(int argc, char** argv)
{
    oxf::setAssertionHook(&reportFrameworkAssertion);
    // The message timers ride on the framework's tick: its timer comes
    // from their factory, whatever the timer mode.
    MSGI::CMyTimerFactory::getInstance();
    if (!OXF::initialize(10, 100, true))
        return 1;
    CTerminationWatch watch;
    watch.start();
    setProgramPath(selectProgramPath(argc, argv));

    createServices();
    createManagers();
    OXF::start(true);

    const std::uint16_t port = platform::os::net::servicePort();
    std::printf("zelsim: running in %s, service port %s on %s; Ctrl+C or SIGTERM ends it\n",
                platform::os::currentDirectory().c_str(),
                port != 0 ? std::to_string(port).c_str() : "chosen by the system",
                platform::os::net::serviceBindAddress().c_str());
    std::fflush(stdout);
    watch.systemRunning();
    SYM::runSystem();
    watch.stop();

    destroyServices();
    OXF::cleanup();
    std::puts("zelsim: stopped");
    std::fflush(stdout);
    return 0;
}

} // namespace ROOT
