#include "frame/root/startup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drive/usc/cuppershaftcontrolmgr.h"
#include "drive/usci/iuppershaftcontrolmgr.h"
#include "embroidery/ebyi/idrivespeeditem.h"
#include "embroidery/emmcmd/cdrivespeeditem.h"
#include "embroidery/emmcmdng/cmodulecmdmgrng.h"
#include "embroidery/emmcmdtansel/cmodulecmdmgrtansel.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/btit/cbasictypesandinterfacetestmgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/root/startupmodules_gen.h"
#include "frame/sym/csystemmgr.h"
#include "frame/thm/cconfigurationloader.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "io/iop/cstandardiopointloader.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "io/pfe/cplatformemulatormgr.h"
#include "io/pfewin32/pfewin32.h"
#include "machine/vfm/ckeycodemap.h"
#include "messaging/msgi/cmytimerfactory.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXF.h"
#include "persistence/fsacmd/fsacmdregistration.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/ceepromdevice.h"
#include "persistence/plai/ipersistencemgr.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddwin32/cwin32fsdevice.h"
#include "platform/os/Console.h"
#include "platform/os/Registry.h"
#include "platform/os/Signals.h"
#include "platform/os/Thread.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uuii/cuuiwinthreadholder.h"
#include "usp/uspi/iuniversalsewingprocessormgr.h"

#ifndef ZEL_DEFAULT_PROGRAM_PATH
#define ZEL_DEFAULT_PROGRAM_PATH "AppData"
#endif

namespace ROOT {

namespace {

    // The UI thread's holder the start-up made (none when one was registered
    // before, as tests do).
    UUII::CUUIWinThreadHolder* gWinThreadHolder = nullptr;

    // Turns the first SIGINT or SIGTERM into the system's orderly shutdown; a
    // second one ends the process at once, for a shutdown that hangs. It listens
    // from the start; a request that comes while the system is still being built
    // waits until the system runs.
    class CTerminationWatch {
    public:
        // Once the framework is initialised.
        void start()
        {
            mThread.start([this] { run(); }, platform::os::ThreadOptions { "Signals", 0, 0 });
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

        std::atomic<bool> mRunning { false };
        std::atomic<bool> mDone { false };
        platform::os::Thread mThread;
    };

    // The basic-types test's stored object comes through persistence.
    bool loadThroughPersistence(SERI::IComplexType& object)
    {
        PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
        return persistence != nullptr && persistence->loadObject(object);
    }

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
    EMMCmd::CDriveSpeedItemFactory::install();
    FSAI::IEepromDevice::registerInstance(new PLA::CEepromDevice());
    USCI::IUpperShaftControlMGR::registerInstance(new USC::CUpperShaftControlMGR());
    // The first generation's manager is the one installed: the next
    // generation's installs itself only when there is none.
    EMMCmdTansel::installModuleCmdMgrTansel();
    EMMCmdNG::installModuleCmdMgrNG();
    MSGI::CTimerCBMgr::initSlots();
    if (!TCSI::CObservablesAdmin::exists())
        TCSI::CObservablesAdmin::getInstance();
    // Here follow, with their modules: the presser-foot control factory.
    if (UEPI::IUepMGR::getInstance() == nullptr)
        UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
    // Here follows, with its module: the stitch-pattern processor manager.
    SDDWin32::CWin32FsDevice::registerDevices();
    IOP::CStandardIOPointLoader::create();
    CUCSWin32MGR::create();
    registerClasses();
    // Before any component manager: they find the emulated points by name.
    PFEWin32::createPlatformEmulator();
    SYM::CSystemMGR::createInstance();
}

void destroyServices()
{
    // The shared processor facade goes with its manager once the sewing
    // controller is gone; its elements live in pools that end with the
    // process.
    if (USPI::IUniversalSewingProcessorMGR* processors = USPI::IUniversalSewingProcessorMGR::getInstance()) {
        USPI::IUniversalSewingProcessorMGR::clearInstance(processors);
        delete processors;
    }
    CUCSWin32MGR::destroy();
    IOP::CStandardIOPointLoader::destroy();
    SDDWin32::CWin32FsDevice::unregisterDevices();
    UEPI::IUepMGR::deleteInstance();
    if (PFE::CPlatformEmulatorMGR::getInstance() != nullptr)
        PFEWin32::destroyPlatformEmulator();
    // The module command managers, before the observables' register: the
    // first generation's driver and creator hold observables.
    EMMCmdNG::removeModuleCmdMgrNG();
    EMMCmdTansel::removeModuleCmdMgrTansel();
    if (TCSI::CObservablesAdmin::exists())
        TCSI::CObservablesAdmin::release();
    EBYI::IDriveSpeedItemFactory::deleteInstance();
    if (USCI::IUpperShaftControlMGR* upperShaft = USCI::IUpperShaftControlMGR::getInstance()) {
        USCI::IUpperShaftControlMGR::unregisterInstance(upperShaft);
        delete upperShaft;
    }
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
    // Messages published while messaging never started (the emulator's
    // item announcements wait for the machine controller) go back.
    MSGI::IMsgChannel::resetMessaging();
    // The IO-point registry goes once nothing can look a point up.
    if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance()) {
        IOPI::IIOPointMGR::clearInstance(points);
        delete points;
    }
    // Last of the machine's objects: the key handlers of the components and
    // the screens look key functions up in it until they are gone.
    if (VFM::CKeyCodeMap::exists())
        VFM::CKeyCodeMap::release();
    FSAI::IAbstractFactory::releaseInstance();
    OSSI::deleteInstance();
}

void createManagers()
{
    for (const CManagerEntry& entry : generated::kManagers)
        entry.create();
    BTIT::CBasicTypesandInterfaceTestMGR::setObjectLoader(&loadThroughPersistence);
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

const char* getDefaultProgramPath() { return ZEL_DEFAULT_PROGRAM_PATH; }

void registerClasses() { generated::registerModuleClasses(); }

std::span<const CBuiltRegistrations> getRegisteredModules() { return generated::kRegisteredModules; }

std::span<const CManagerEntry> getManagerTable() { return generated::kManagers; }

void reportFrameworkAssertion(const char* file, int line, const char* text)
{
    const char* slash = file != nullptr ? std::strrchr(file, '/') : nullptr;
    const char* name = slash != nullptr ? slash + 1 : (file != nullptr ? file : "");
    const std::string report
        = std::string("ASSERT: ") + (text != nullptr ? text : "") + " (" + name + ":" + std::to_string(line) + ")";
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
    FSACmd::setProgramPath(selectProgramPath(argc, argv));

    createServices();
    createManagers();
    OXF::start(true);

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
