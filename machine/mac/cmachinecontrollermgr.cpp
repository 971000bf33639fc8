/*
 * Builds the parts that control the machine's run modes, passes the boot, mode change and shutdown
 * steps on to them, and publishes version, memory and flash figures as parameters once the system
 * is initialized. The parts are made in the create step. Later steps check them for null, since
 * the startup investigator is dropped when its work is done and the others at termination.
 * Calibration and mode change preparation go out as messages that carry the confirmation token.
 */
#include "machine/mac/cmachinecontrollermgr.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ver/cversioninfo.h"
#include "machine/mac/cchangerunmodecb.h"
#include "machine/mac/cmachineobserver.h"
#include "machine/mac/cmaintenancewatchdog.h"
#include "machine/mac/cmodecontroller.h"
#include "machine/mac/crotaryhookconfiguration.h"
#include "machine/mac/cstartupmodeinvestigator.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/msgi/imsgchannel.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"

#include <cstdio>

namespace MAC {

CMachineControllerMGR::CMachineControllerMGR() = default;

CMachineControllerMGR::~CMachineControllerMGR()
{
    // Covers a manager destroyed without termination; after one, the resets find null.
    doTerminate();
    clearInstance(this);
}

void CMachineControllerMGR::doCreateSubSystem()
{
    OMThread* thread = getThread();
    // The controller comes first: the investigator takes it and its parameter set, and the
    // callback enters itself in it while being built.
    mModeController = std::make_unique<CModeController>(kName, thread);
    mInvestigator = std::make_unique<CStartupModeInvestigator>(
        mModeController.get(), mModeController->getManagerParamSet(), thread);
    mMachineObserver = std::make_unique<CMachineObserver>(thread);
    mChangeRunModeCB = std::make_unique<CChangeRunModeCB>(mModeController.get());
    mMaintenanceWatchDog = std::make_unique<CMaintenanceWatchDog>();
    mChangeRunModeCB->setInvestigator(mInvestigator.get());
}

bool CMachineControllerMGR::doResolveRelations()
{
    // The results are gathered before they are combined, so that a failure in one part does not
    // keep the others from resolving. A missing investigator counts as resolved, a missing
    // controller or observer as failed.
    const bool investigator = mInvestigator == nullptr || mInvestigator->resolveRelations();
    const bool modeController = mModeController != nullptr && mModeController->resolveRelations();
    const bool observer = mMachineObserver != nullptr && mMachineObserver->resolveRelations();
    return investigator && modeController && observer;
}

bool CMachineControllerMGR::doReadConfiguration()
{
    const bool modeController = mModeController != nullptr && mModeController->readConfiguration();
    const bool observer = mMachineObserver != nullptr && mMachineObserver->readConfiguration();
    const bool watchDog = mMaintenanceWatchDog != nullptr && mMaintenanceWatchDog->readConfiguration();
    const bool investigator = mInvestigator != nullptr && mInvestigator->readConfiguration();
    // Its result does not count.
    CRotaryHookConfiguration rotaryHook;
    rotaryHook.loadAndApply();
    return modeController && observer && watchDog && investigator;
}

void CMachineControllerMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mModeController != nullptr)
        mModeController->initialize(token);
    if (mInvestigator != nullptr)
        mInvestigator->initialize(token);
    if (mMachineObserver != nullptr)
        mMachineObserver->initialize(token);
}

void CMachineControllerMGR::doCalibrate(SYMI::CConfirmationTokenPtr token)
{
    // The flag tells the two calibration steps apart: false here, true in the step after
    // calibration.
    MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender::send(std::move(token), false);
}

void CMachineControllerMGR::doPostCalibrate(SYMI::CConfirmationTokenPtr token)
{
    MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender::send(std::move(token), true);
}

void CMachineControllerMGR::onSystemInitialized()
{
    const VER::Cversioninfo version;
    publish(PARI::ZEL_SW_VERSION, versionNumber(version));
    publish(PARI::ZEL_SW_VERSION_TEXT, versionText(version));
    // Without file access the bootloader and flash parameters are not published at all, rather
    // than published as 0.
    if (FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance()) {
        publish(PARI::ZEL_BOOTLOADER_VERSION, files->getBootloaderVersion());
        publish(PARI::ZEL_FLASH_SIZE_KB, kilobytes(files->getTotalSpace(".")));
        publish(PARI::ZEL_FLASH_FREE_SIZE_KB, kilobytes(files->getFreeSpace(".")));
    }
    publish(PARI::ZEL_RAM_SIZE_KB, kilobytes(getMemorySize()));
    publish(PARI::ZEL_SIMULATION, true);
    MSGI::startMessaging();
    // The startup scripts come last, so the parameters have been sent and messaging has been
    // started before they run.
    CMDI::CCmdExecuter::runContainerScripts(kStartupScripts);
}

void CMachineControllerMGR::doPrepareModeChange(
    SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender::send(
        static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode), std::move(token));
}

void CMachineControllerMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes, SYMI::CConfirmationTokenPtr)
{
    if (mMachineObserver != nullptr)
        mMachineObserver->setRunMode(static_cast<std::int32_t>(runMode));
}

void CMachineControllerMGR::doStart()
{
    // The keep-alive flag alone would let the welcome screen go with it.
    if (mInvestigator != nullptr && !mInvestigator->isKeptAlive() && mInvestigator->isInvestigationDone()) {
        // The callback must let go of the investigator before it is destroyed, or a later
        // onInitializationDone would call into a deleted object.
        if (mChangeRunModeCB != nullptr)
            mChangeRunModeCB->setInvestigator(nullptr);
        mInvestigator.reset();
    }
    if (mMaintenanceWatchDog != nullptr)
        mMaintenanceWatchDog->checkMaintenance();
}

void CMachineControllerMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    // The investigator may already have gone in doStart.
    if (mInvestigator != nullptr)
        mInvestigator->deinitialize(token);
    if (mMachineObserver != nullptr)
        mMachineObserver->deinitialize(token);
}

// The callback goes before the controller, because its destructor still calls the controller to
// take itself out. Each reset leaves null, so a second run, from the destructor, does nothing.
void CMachineControllerMGR::doTerminate()
{
    if (mChangeRunModeCB != nullptr)
        mChangeRunModeCB->setInvestigator(nullptr);
    mMachineObserver.reset();
    mChangeRunModeCB.reset();
    mModeController.reset();
    mMaintenanceWatchDog.reset();
    mInvestigator.reset();
}

// Two decimal digits each for minor and patch: 3.12.5 gives 30000 + 1200 + 5 = 31205. Both must
// stay below 100 to keep numbers distinct, since 1.100.0 would give 20000, the same as 2.0.0.
std::int32_t CMachineControllerMGR::versionNumber(const VER::Cversioninfo& version)
{
    return version.getMajor() * 10000 + version.getMinor() * 100 + version.getPatch();
}

// For 3.12.5, a release named X gives "X_V03.12.05", and a beta with build number 7 gives
// "V03.12.05-beta-7". The name appears in releases only, the build number in the others only. Text
// beyond 127 characters is cut off by snprintf.
std::string CMachineControllerMGR::versionText(const VER::Cversioninfo& version)
{
    char text[128];
    const unsigned major = version.getMajor();
    const unsigned minor = version.getMinor();
    const unsigned patch = version.getPatch();
    if (version.getReleaseType() == VER::Cversioninfo::Release) {
        std::snprintf(text, sizeof text, "%s_V%02u.%02u.%02u", version.getName().c_str(), major, minor, patch);
    } else {
        const char* state = version.getReleaseType() == VER::Cversioninfo::Alpha ? "alpha"
            : version.getReleaseType() == VER::Cversioninfo::Beta                ? "beta"
                                                                                 : "unknown";
        std::snprintf(text, sizeof text, "V%02u.%02u.%02u-%s-%d", major, minor, patch, state,
            static_cast<int>(version.getBuildNumber()));
    }
    return text;
}

// Whole kilobytes, rounded down: 2047 gives 1, and a size below 1024, zero included, gives 0. The
// result fits its type for sizes below 2 TiB.
std::int32_t CMachineControllerMGR::kilobytes(std::uint64_t bytes)
{
    return static_cast<std::int32_t>((bytes == 0 ? 1 : bytes) / 1024);
}

// This is the heap size the operating system service reports, or 0 without that service. The used
// amount is fetched only because the call delivers both.
std::uint64_t CMachineControllerMGR::getMemorySize()
{
    if (!OSSI::hasInstance())
        return 0;
    std::uint32_t size = 0;
    std::uint32_t used = 0;
    OSSI::getInstance()->getHeapUsageOfSystem(size, used);
    return size;
}

void CMachineControllerMGR::publish(std::int32_t id, std::int32_t value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

// The argument's type picks the overload and with it the type of the variant. A string literal
// would land here and not in the string overload, because a pointer converts to bool by a standard
// conversion; pass a std::string for text.
void CMachineControllerMGR::publish(std::int32_t id, bool value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CMachineControllerMGR::publish(std::int32_t id, const std::string& value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

} // namespace MAC
