#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/pfe/cmsgpfetick.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

class OMOSEventFlag;
class OMThread;

namespace PFE {

class CExpressionNamespace;
class CSimIIcDevice;

// The emulator on its own thread: it loads and links the stored network
// while the start-up waits, registers the emulated EEPROM as
// "IO_IicDevice", and ticks the network once the first item announcement
// has been delivered (that is, once messaging runs).
// running { idle (initial), initialized }.
class CPlatformEmulator : public OMReactive {
public:
    static constexpr const char* kNamespaceClass = "ExpressionNamespace";
    static constexpr const char* kIicDeviceName = "IO_IicDevice";
    static constexpr std::uint32_t kTickPeriodMs = 1;
    // The faults of a network file told at the failed boot step.
    static constexpr std::size_t kFaultsTold = 10;

    // Takes the first announcement, then leaves the channel.
    class CMsgReceiver : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
    public:
        explicit CMsgReceiver(CPlatformEmulator* emulator)
            : mEmulator(emulator)
        {
        }
        void onItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
            const std::string& description, double value, double factor) override;
        void clearEmulator() { mEmulator = nullptr; }

    private:
        CPlatformEmulator* mEmulator;
        bool mFired = false;
    };

    // Sends one tick per message timer period.
    class CTicker : public MSGI::CMsgTimer::CMsgTimerReceiver, public CMsgPFETick::CMsgPFETickSender {
    public:
        CTicker() { startTimerCyclic(kTickPeriodMs); }
        void onMessage(const MSGI::CMsgTimer&) override { send(); }
    };

    explicit CPlatformEmulator(OMThread* thread);
    ~CPlatformEmulator() override;

    // Posts the start-up and waits until the network is loaded.
    void startup();
    // The listener's boot step: the items announce themselves on the
    // caller's thread. A network whose file held faults fails the step.
    void initialize(SYMI::CConfirmationTokenPtr token);
    // Posts the switch to initialized.
    virtual void requestInitialized();

    bool isInitialized() const;
    bool isTicking() const { return mTicking.load(); }
    CExpressionNamespace* getNamespace() const { return mNamespace.get(); }
    CSimIIcDevice* getIicDevice() const { return mIicDevice.get(); }

    // The catalogue path "A\B\Net" gives the folder "V:\A\B" and the file
    // "Net1.xml"; only the last backslash splits. A path without one is
    // the folder below "V:\" and the name alike.
    static void splitNamespacePath(const std::string& path, std::string& folder, std::string& fileName);

private:
    struct Chart;

    void loadNetwork();
    // The catalogue entry's path; empty when the catalogue has none.
    std::string findNamespacePath();
    void enterInitialized();
    void leaveInitialized();

    OMOSEventFlag* mFlag;
    std::unique_ptr<CExpressionNamespace> mNamespace;
    std::unique_ptr<CMsgReceiver> mReceiver;
    std::unique_ptr<CSimIIcDevice> mIicDevice;
    std::unique_ptr<CTicker> mTicker;
    std::atomic<bool> mTicking { false };

    OMChartPtr<Chart> mChart;
};

} // namespace PFE
