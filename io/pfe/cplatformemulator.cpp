#include "io/pfe/cplatformemulator.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/csimiicdevice.h"
#include "io/pfe/pfeevents.h"
#include "io/pfe/pfetrace.h"
#include "oxf/OMChart.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "persistence/pla/cclasscatalog.h"

#include <mutex>
#include <string>

namespace PFE {

// ROOT { running { idle (initial), initialized } }
struct CPlatformEmulator::Chart : OMChart<CPlatformEmulator, Chart> {
    using OMChart::OMChart;

    class CPlatformEmulator_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CPlatformEmulator_running : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPFEStartup::kId) {
                o().loadNetwork();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CPlatformEmulator_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPFEDoInitialize::kId)
                return go(chart().initialized);
            return OMTakeResult::NotConsumed;
        }
    };

    class CPlatformEmulator_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().enterInitialized(); }
        void exitAction() override { o().leaveInitialized(); }
    };

    CPlatformEmulator_ROOT root { *this };
    CPlatformEmulator_running running { *this, root, OMInitial };
    CPlatformEmulator_idle idle { *this, running, OMInitial };
    CPlatformEmulator_initialized initialized { *this, running };
};

void CPlatformEmulator::CMsgReceiver::onItemInitialized(
    const std::string&, std::uint32_t, bool, const std::string&, double, double)
{
    // Announcements queued before the receiver left find it done.
    if (mFired)
        return;
    mFired = true;
    detachFromChannel();
    ZEL_ASSERT(mEmulator != nullptr);
    if (mEmulator != nullptr)
        mEmulator->requestInitialized();
}

CPlatformEmulator::CPlatformEmulator(OMThread* thread)
    : OMReactive(thread)
    , mFlag(OMOSFactory::instance()->createEventFlag())
{
    ZEL_ASSERT(mFlag != nullptr);
    mChart.make(*this);
}

CPlatformEmulator::~CPlatformEmulator()
{
    // Destroyed off its thread while that thread still runs: no step (a tick
    // being handled, the switch to initialized) may run meanwhile, and the
    // ticks still queued go with the ticker.
    const auto step = leaveQueue();
    mTicker.reset();
    mTicking.store(false);
    if (mReceiver)
        mReceiver->clearEmulator();
    mReceiver.reset();
    if (mIicDevice) {
        if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance())
            points->unregisterIOPoint(kIicDeviceName);
        mIicDevice.reset();
    }
    mNamespace.reset();
    delete mFlag;
}

void CPlatformEmulator::startup()
{
    const bool posted = gen(new evPFEStartup());
    ZEL_ASSERT(posted);
    if (posted && mFlag != nullptr)
        mFlag->wait();
}

void CPlatformEmulator::initialize(SYMI::CConfirmationTokenPtr token)
{
    // A network file with faults emulates a machine that is not there: the
    // boot stops here, through the step's own failure.
    if (mNamespace && mNamespace->getFaultCount() != 0) {
        // Found while linking, before the trace was up: told again here.
        const std::vector<std::string>& faults = mNamespace->getFaults();
        for (std::size_t i = 0; i < faults.size() && i < kFaultsTold; ++i)
            traceText(TCSI::eTraceError, "expression network: " + faults[i]);
        traceText(TCSI::eTraceError,
            "the expression network file holds " + std::to_string(faults.size())
                + " fault(s): the platform emulator's initialisation fails");
        if (token)
            token->fail();
        return;
    }
    if (mNamespace)
        mNamespace->initialize(std::move(token));
}

void CPlatformEmulator::requestInitialized()
{
    const bool posted = gen(new evPFEDoInitialize());
    ZEL_ASSERT(posted);
}

bool CPlatformEmulator::isInitialized() const { return mChart->initialized.isActive(); }

void CPlatformEmulator::splitNamespacePath(const std::string& path, std::string& folder, std::string& fileName)
{
    const std::size_t backslash = path.rfind('\\');
    if (backslash == std::string::npos) {
        folder = "V:\\" + path;
        fileName = path + "1.xml";
        return;
    }
    folder = "V:\\" + path.substr(0, backslash);
    fileName = path.substr(backslash + 1) + "1.xml";
}

std::string CPlatformEmulator::findNamespacePath()
{
    PLA::CClassCatalog catalogue;
    const PLA::IClassClass* entry = catalogue.findClass(kNamespaceClass);
    if (entry == nullptr) {
        traceText(TCSI::eTraceError,
            "the class catalogue has no entry ExpressionNamespace: the emulator runs without a network");
        return std::string();
    }
    return entry->getImportFileName();
}

void CPlatformEmulator::loadNetwork()
{
    if (!mReceiver)
        mReceiver = std::make_unique<CMsgReceiver>(this);
    ZEL_ASSERT(!mNamespace);
    if (!mNamespace) {
        mNamespace = std::make_unique<CExpressionNamespace>();
        const std::string path = findNamespacePath();
        if (!path.empty()) {
            std::string folder;
            std::string fileName;
            splitNamespacePath(path, folder, fileName);
            // A network that cannot be read leaves the emulator empty: the
            // boot goes on and look-ups of its points are refused.
            mNamespace->load(fileName, folder);
        }
        mNamespace->link();
    }
    ZEL_ASSERT(!mIicDevice);
    if (!mIicDevice) {
        mIicDevice = std::make_unique<CSimIIcDevice>();
        if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance())
            points->registerIOPoint(kIicDeviceName, mIicDevice.get(), false);
    }
    if (mFlag != nullptr)
        mFlag->signal();
}

void CPlatformEmulator::enterInitialized()
{
    mTicker = std::make_unique<CTicker>();
    mTicking.store(true);
}

void CPlatformEmulator::leaveInitialized()
{
    mTicking.store(false);
    mTicker.reset();
}

} // namespace PFE
