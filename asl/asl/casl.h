/*
 * Declares the state machine that runs a stitch-regulating foot over a serial line, together with
 * the set of optional parts it can be built with. Control enters from three sides: system and
 * message box messages through onMessage, timer ticks through the same overload set, and results
 * through the callbacks of the foot commands. The behaviour sits in a chart type that is only
 * declared here, while foot presence, forced update, mode lock and sewing use are flags on the one
 * object with getters to read them. Polling periods are in milliseconds, so 1000 means one tick
 * per second and 200 means five.
 */
#pragma once

#include "asl/asl/caslconfigurations.h"
#include "asl/asl/caslparameterhandler.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cuartdevicecb.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrversions.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ifootmodeclient.h"
#include "asl/asl/imodecb.h"
#include "asl/asl/ivsrfootcb.h"
#include "asl/asli/cmsgaslforceupdate.h"
#include "asl/asli/cmsgaslrange.h"
#include "asl/asli/cmsgaslsew.h"
#include "asl/asli/cmsgaslsewresult.h"
#include "asl/asli/cmsgaslupdatefailed.h"
#include "asl/asli/cmsgaslupdatesuccessful.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/iuartdevice.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/cobservablereactive.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxresult.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ASL {

// Declarations are enough for these types because CASL holds them by pointer or unique_ptr.
// Deleting through a unique_ptr needs the complete type, so the constructor and destructor of CASL
// must be defined where the owned classes are fully included; defaulting the destructor in this
// header would fail to compile in files that see only these lines. Types held by value, such as
// the configurations, the parameter handler and the versions, need their full headers instead.
class CDownload;
class CFillBuffer;
class CGetMode;
// One class serves both axes: CASL owns two separate objects of it, mResolutionX and mResolutionY,
// so a change here affects both queries.
class CGetResolution;
class CGetServiceInfo;
class CGetSensorData;
class CGetVersion;
// Members of CASL are destroyed in reverse order of declaration: the chart first, then the
// composite commands from mSewing back to mInit, then the position notifications and single
// commands, later the device callback, writer and reader, and the two runners near the end. Keep
// that order when adding a member, so that an object which refers to another is declared after it
// and goes first.
class CInitVsrFoot;
// Kept as a plain pointer, unlike the commands in unique_ptr, so the member does not free it. The
// object passed to the constructor has to stay valid for as long as CASL uses it.
class CMode;
// Three of these sit in a fixed array whose slots start as null until they are filled.
class CPositionNotification;
class CSewWithVsr;
class CStartApplication;
class CStopMeasurement;
// getSensorTest returns the object CASL owns, not the SParts slot, so it gives null while none has
// been made, even if the caller supplied a test of its own.
class CTestVsrSensor;
// Up to 16 commands are owned through this type. Storing a derived command there requires a
// virtual destructor in this class, since deletion goes through the base pointer.
class CVsrSingleCommand;
// The interfaces from here on type the SParts slots, while the concrete classes above type the
// owned members. A slot can therefore point to a caller's object or to one of the component's own.
class IVsrDownload;
// The general type that runPart accepts, along with a flag for the case of a missing part.
class IVsrPart;
class IVsrSensorData;
class IVsrSensorTest;
class IVsrSewing;

// The foot manager's main machine: brings the UART up, polls the foot
// until it answers, initialises it, announces whether a foot is attached
// and its stitch-length range, runs sewing, the sensor test and the
// firmware update, and switches the system into and out of the update sub
// mode.
class CASL : public IVSRFootCB,
             public IModeCB,
             public ASLI::CMsgASLSew::CMsgASLSewReceiver,
             public ASLI::CMsgASLSewResult::CMsgASLSewResultSender,
             public TCSI::CObservableReactive,
             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
             public MSGI::CMsgTimer::CMsgTimerReceiver,
             public ASLI::CMsgASLRange::CMsgASLRangeSender,
             public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
             public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
             public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender,
             public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender,
             public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
             public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
             public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender,
             public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::CMsgMACUnlockAndChangeToPreviousSystemModeSender,
             public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver,
             public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
             public ASLI::CMsgASLForceUpdate::CMsgASLForceUpdateReceiver,
             public ASLI::CMsgASLUpdateFailed::CMsgASLUpdateFailedSender,
             public ASLI::CMsgASLUpdateSuccessful::CMsgASLUpdateSuccessfulSender,
             public IFootModeClient {
public:
    static constexpr std::uint32_t kAvailabilityPeriodMs = 1000;
    static constexpr std::uint32_t kIdlePeriodMs = 200;
    static constexpr std::int32_t kBaudRate = 19200;
    static constexpr std::int32_t kUpdateSubMode = 121;
    static constexpr float kDefaultResolution = 0.9F;

    // The composite commands of the later stages; each may be missing.
    struct SParts {
        // Plain pointers carry no ownership, so an object supplied by the caller must outlive its
        // use by CASL. mParts is a separate struct, not a reference, so later edits to the
        // caller's SParts have no effect. For example, with sewing set, sensorData null and
        // withSewing true, the caller's sewing stays and only the sensor data comes from the
        // component.
        IVsrSewing* sewing = nullptr;
        // Without a caller's object this slot, like download and serviceInfo, stays null until
        // makeServiceParts has run, which is a separate call after construction.
        IVsrSensorTest* sensorTest = nullptr;
        IVsrDownload* download = nullptr;
        // Typed as the general part, so it can go straight to runPart without a conversion.
        IVsrPart* serviceInfo = nullptr;
        IVsrSensorData* sensorData = nullptr;
        // Empty sewing and sensor-data slots get the component's own.
        bool withSewing = false;
    };

    CASL(OMThread* thread, CMode* mode, const SParts& parts);
    ~CASL() override;
    // The service information, the firmware download and the sensor test on
    // this machine's link and commands, in their slots.
    void makeServiceParts();

    // Boot steps and run-mode hooks of the manager.
    bool resolveRelations();
    bool readConfiguration();
    void initialize(SYMI::CConfirmationTokenPtr token);
    void activate();
    void start();
    void prepareModeChange(SYMI::CConfirmationTokenPtr token);
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);
    void enterRunMode(std::int32_t runMode, std::int32_t subMode, SYMI::CConfirmationTokenPtr token);
    void enterProductionTest();

    void startSewing(bool switchOffEnabled);
    void stopSewingWithVsr();
    void sendRange() override;
    void requestSensorTestStart() override;

    // As the callback of its commands.
    void applicationStarted() override;
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void downloadIsNecessary() override;
    void modeIs(char mode) override;
    void pageSizeIs(std::uint8_t size) override;

    void modeIsNone() override {}
    void modeIsStitchRegulator() override;
    void modeIsSensorTest() override;

    void onMessage(const ASLI::CMsgASLSew& message) override;
    void onMessage(const ASLI::CMsgASLForceUpdate& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const MACI::CMsgMACRequestedSystemModeNotSet& message) override;
    void onMessage(const UICI::CMsgUICMessageBoxResult& message) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    // The active state's name, for tests and traces.
    const char* getActiveState() const;
    bool isActive() const { return mActive; }
    bool isFootAvailable() const { return mFootAvailable; }
    bool isUpdateForced() const { return mUpdateForced; }
    bool isModeLocked() const { return mModeLocked; }
    bool isSewingUse() const { return mSewingUse; }
    std::uint32_t getPollingPeriod() const { return mPollingPeriodMs; }

    CAslConfigurations& getConfigurations() { return mConfigurations; }
    CTestVsrSensor* getSensorTest() { return mSensorTest.get(); }
    CVsrVersions& getVersions() { return mVersions; }
    CASLParameterHandler& getParameterHandler() { return mParameterHandler; }
    CVSRReader& getReader() { return *mReader; }
    // The UART device instead of the registry's (tests).
    void useDevice(IOPI::IUartDevice* device) { mDevice = device; }

private:
    struct Chart;
    void post(OMEvent* event);
    void run(CVsrCommand* command);
    void runPart(IVsrPart* part, bool missingIsDone);
    void runInit();
    void runGetMode();
    void runSewing();
    void runDownload();
    void startPolling(std::uint32_t periodMs);
    void stopPolling();
    void bringUpUart();
    void releaseUart();
    bool isFootConnected();
    void setFootAvailable(bool available);
    void sendSewResult();
    void lockModeChanges();
    void unlockModeChanges();
    void showCheckFoot();
    void showRemoveFoot();
    void showUpdateFailed();
    void requestUpdateMode();
    void leaveUpdateMode();
    void terminateParts(const SYMI::CConfirmationTokenPtr& token);
    void watchPositions(bool on);

    CMode* mMode;
    SParts mParts;
    bool mActive = false;
    bool mFootAvailable = false;
    bool mSewingUse = false;
    bool mServiceUse = false;
    bool mFootInUse = false;
    bool mUpdateForced = false;
    bool mModeLocked = false;
    bool mModeChangePending = false;
    std::int32_t mRunMode = 0;
    std::int32_t mMessageBoxId = 0;
    std::int32_t mSewId = 0;
    bool mDirectUpdateAllowed = true;
    bool mUpdateModeFlag = false;
    bool mAutoUpdateSubMode = false;
    bool mUartInitialised = false;
    std::uint32_t mPollingPeriodMs = 0;

    std::unique_ptr<CCommandRunner> mRunnerA;
    std::unique_ptr<CCommandRunner> mRunnerB;
    CAslConfigurations mConfigurations;
    CASLParameterHandler mParameterHandler;
    IOPI::SUartSettings mSettings;
    std::unique_ptr<CVSRReader> mReader;
    std::unique_ptr<CVSRWriter> mWriter;
    std::unique_ptr<CUartDeviceCB> mDeviceCB;
    CVsrVersions mVersions;
    std::unique_ptr<CGetMode> mGetMode;
    std::unique_ptr<CStopMeasurement> mStopMeasurement;
    std::unique_ptr<CGetVersion> mGetVersion;
    std::unique_ptr<CGetResolution> mResolutionX;
    std::unique_ptr<CGetResolution> mResolutionY;
    std::unique_ptr<CStartApplication> mStartApplication;
    // The other single commands, kept for the composite commands.
    std::array<std::unique_ptr<CVsrSingleCommand>, 16> mSingles;
    std::array<std::unique_ptr<CPositionNotification>, 3> mPositions;
    std::unique_ptr<CInitVsrFoot> mInit;
    std::unique_ptr<CFillBuffer> mFillBuffer;
    std::unique_ptr<CGetServiceInfo> mServiceInfo;
    std::unique_ptr<CDownload> mDownload;
    std::unique_ptr<CTestVsrSensor> mSensorTest;
    std::unique_ptr<CGetSensorData> mSensorData;
    std::unique_ptr<CSewWithVsr> mSewing;
    IOPI::IUartDevice* mDevice = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
