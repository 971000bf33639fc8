#include "machine/mac/cmachineobserver.h"

#include "frame/symi/erunmodes.h"
#include "machine/mac/macevents.h"
#include "machine/mac/mactrace.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

namespace MAC {

namespace {

    // The parameters whose change requests the observer answers.
    constexpr PARI::PARAM_ID kOwned[]
        = { PARI::ZEL_STITCHES_OVER_LUBRICATION, PARI::ZEL_STITCHES_OVER_MAINTENANCE, PARI::ZEL_TIME_POWER_ON,
              PARI::ZEL_TIME_STANDBY, PARI::ZEL_TIME_SEWING, PARI::ZEL_TIME_EMBROIDERY, PARI::ZEL_TIME_VSR,
              PARI::ZEL_STITCHES_TOTAL_SEWING, PARI::ZEL_STITCHES_TOTAL_EMBROIDERY, PARI::ZEL_STITCHES_TOTAL_VSR };

    // Sums as the record keeps them: 32 bits, wrapping.
    std::int32_t wrappingSum(std::int32_t a, std::int32_t b, std::int32_t c)
    {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) + static_cast<std::uint32_t>(c));
    }

    // A counter set from outside may stand at either end of the range.
    std::int32_t wrappingDifference(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }

    void wrappingIncrement(std::int32_t& counter) { counter = wrappingSum(counter, 1, 0); }

    std::int32_t atLeastZero(std::uint32_t stored)
    {
        const auto value = static_cast<std::int32_t>(stored);
        return value < 0 ? 0 : value;
    }

    template <class E> bool is(const OMEvent& ev) { return ev.getId() == E::kId; }

} // namespace

// ROOT { Working (initial) { stopped (initial), running, state_storeCounters,
//   state_powerdown }, Deinitialized }
struct CMachineObserver::Chart : OMChart<CMachineObserver, Chart> {
    using OMChart::OMChart;

    class CMachineObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMachineObserver_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evMACDeInit>(ev)) {
                return go(chart().deinitialized, [this] {
                    CMachineObserver& c = o();
                    c.unregisterWindow(kWindowName);
                    if (c.mPowerDownRegistered) {
                        c.mPowerDownRegistered = false;
                        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
                            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
                                observer->unregisterPowerDownCB(&c);
                    }
                });
            }
            // Whatever the counters are doing: a power failure is not missed.
            if (is<evMACPowerDown>(ev))
                return go(chart().powerdown);
            return OMTakeResult::NotConsumed;
        }
    };

    class CMachineObserver_stopped : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kMinuteMs; }
        OMTakeResult onTimeout() override
        {
            CMachineObserver& c = o();
            const bool settled = c.mMinuteCount < 6;
            c.countMinute();
            ++c.mMinuteCount;
            c.publishCounters();
            return settled ? go(*this) : go(chart().storeCounters);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (is<evMACMotorStart>(ev))
                return go(chart().running, [this] { o().mMotorRunning = true; });
            return OMTakeResult::NotConsumed;
        }
    };

    class CMachineObserver_running : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kMinuteMs; }
        OMTakeResult onTimeout() override
        {
            o().countMinute();
            ++o().mMinuteCount;
            return go(*this);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (!is<evMACMotorStop>(ev))
                return OMTakeResult::NotConsumed;
            CMachineObserver& c = o();
            c.mMotorRunning = false;
            c.publishCounters();
            return c.mMinuteCount <= 0 ? go(chart().stopped) : go(chart().storeCounters);
        }
    };

    class CMachineObserver_state_storeCounters : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kStoreSettleMs; }
        void entryAction() override
        {
            o().storeCounters(true);
            o().mMinuteCount = 0;
        }
        OMTakeResult onTimeout() override { return o().mMotorRunning ? go(chart().running) : go(chart().stopped); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A start or stop meanwhile decides where the store goes on.
            if (is<evMACMotorStart>(ev) || is<evMACMotorStop>(ev)) {
                o().mMotorRunning = is<evMACMotorStart>(ev);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CMachineObserver_state_powerdown : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            if (o().mStoreCountersAtPowerdown)
                o().storeCounters(false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Stays here: a second power failure stores nothing more.
            return is<evMACPowerDown>(ev) ? OMTakeResult::Consumed : OMTakeResult::NotConsumed;
        }
    };

    class CMachineObserver_Deinitialized : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CMachineObserver_ROOT root { *this };
    CMachineObserver_Working working { *this, root, OMInitial };
    CMachineObserver_stopped stopped { *this, working, OMInitial };
    CMachineObserver_running running { *this, working };
    CMachineObserver_state_storeCounters storeCounters { *this, working };
    CMachineObserver_state_powerdown powerdown { *this, working };
    CMachineObserver_Deinitialized deinitialized { *this, root };
};

CMachineObserver::CMachineObserver(OMThread* thread)
    : OMReactive(thread)
{
    if (thread == nullptr)
        TCSI::assertFailed("cmachineobserver", __LINE__);
    // No stitch waits in a queue.
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::setDirectCall(true);
    for (PARI::PARAM_ID id : kOwned)
        listenToParameter(id, true);
    mChart.make(*this);
}

CMachineObserver::~CMachineObserver()
{
    mCurrent.store(nullptr);
    if (mPowerDownRegistered)
        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
                observer->unregisterPowerDownCB(this);
}

bool CMachineObserver::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    if (!FSAI::IEepromDevice::exists())
        return loaded;
    readStoredRecord();
    return true;
}

bool CMachineObserver::resolveRelations()
{
    PDOI::IPowerDownObserverMGR::getInstance();
    return true;
}

void CMachineObserver::initialize(const SYMI::CConfirmationTokenPtr& token)
{
    const bool started = startBehavior();
    registerWindow(kWindowName, 0);
    if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance()) {
        if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver()) {
            observer->registerPowerDownCB(this);
            mPowerDownRegistered = true;
        }
    }
    if (!started && token)
        token->fail();
}

void CMachineObserver::setRunMode(std::int32_t runMode)
{
    using SYMI::ERunModes;
    switch (static_cast<ERunModes>(runMode)) {
    case ERunModes::Sewing:
        mCurrentRecord = eSewing;
        break;
    case ERunModes::Embroidery:
    case ERunModes::Setup:
    case ERunModes::Zumrix:
        mCurrentRecord = eEmbroidery;
        break;
    case ERunModes::StitchRegulator:
        mCurrentRecord = eVsr;
        break;
    default:
        mCurrentRecord = -1;
        break;
    }
    mCurrent.store(mCurrentRecord < 0 ? nullptr : &mStitches[mCurrentRecord]);
}

void CMachineObserver::deinitialize(const SYMI::CConfirmationTokenPtr& token) { post(new evMACDeInit(token)); }

void CMachineObserver::onPowerDown() { post(new evMACPowerDown()); }

void CMachineObserver::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (!message.mInWindow)
        return;
    if (std::atomic<std::int32_t>* current = mCurrent.load())
        current->fetch_add(1);
}

void CMachineObserver::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    if (message.mState == 1) {
        post(new evMACMotorStart());
    } else if (message.mState == 0) {
        post(new evMACMotorStop());
    } else {
        // Anyone may publish a drive state: a bad one is ignored.
        trace(TCSI::eTraceError, "CMsgUMSDriveState with unknown State " + std::to_string(message.mState) + " ignored");
    }
}

void CMachineObserver::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr requested = message.getParameter();
    const PARI::CVariant* value = requested ? requested->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // The request may come from outside: a value that is no number is
    // traced and changes nothing.
    if (value == nullptr || value->isEmpty())
        return;
    if (!value->isInt() && !value->isFloat() && !value->isBool()) {
        trace(TCSI::eTraceError,
            "Change of parameter " + std::to_string(requested->getId()) + " without a number ignored");
        return;
    }
    const std::int32_t v = value->getInt();
    switch (requested->getId()) {
    case PARI::ZEL_STITCHES_OVER_LUBRICATION:
        if (v != 0)
            return;
        mLubricationMark = getWeightedStitches();
        break;
    case PARI::ZEL_STITCHES_OVER_MAINTENANCE:
        if (v != 0)
            return;
        mMaintenanceMark = getWeightedStitches();
        mLubricationMark = mMaintenanceMark;
        break;
    case PARI::ZEL_TIME_POWER_ON:
        mPowerOnMinutes = v;
        break;
    case PARI::ZEL_TIME_SEWING:
        mWorkingMinutes[eSewing] = v;
        break;
    case PARI::ZEL_TIME_EMBROIDERY:
        mWorkingMinutes[eEmbroidery] = v;
        break;
    case PARI::ZEL_TIME_VSR:
        mWorkingMinutes[eVsr] = v;
        break;
    case PARI::ZEL_STITCHES_TOTAL_SEWING:
        mStitches[eSewing].store(v);
        break;
    case PARI::ZEL_STITCHES_TOTAL_EMBROIDERY:
        mStitches[eEmbroidery].store(v);
        break;
    case PARI::ZEL_STITCHES_TOTAL_VSR:
        mStitches[eVsr].store(v);
        break;
    default:
        // ZEL_TIME_STANDBY is computed: a request changes nothing.
        return;
    }
    storeAndPublish();
}

void CMachineObserver::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> store("StoreCountersAtPowerdown", &mStoreCountersAtPowerdown);
    sink.addSimpleAttribute(store);
}

std::int32_t CMachineObserver::getTotalStitches() const
{
    return wrappingSum(mStitches[eVsr].load(), mStitches[eEmbroidery].load(), mStitches[eSewing].load());
}

std::int32_t CMachineObserver::getTotalWorkingMinutes() const
{
    return wrappingSum(mWorkingMinutes[eVsr], mWorkingMinutes[eEmbroidery], mWorkingMinutes[eSewing]);
}

std::int32_t CMachineObserver::getWeightedStitches() const
{
    return wrappingSum(mStitches[eEmbroidery].load() / 2, mStitches[eVsr].load() / 2, mStitches[eSewing].load());
}

bool CMachineObserver::isPowerDown() const { return mChart->powerdown.isActive(); }

bool CMachineObserver::isDeinitialized() const { return mChart->deinitialized.isActive(); }

void CMachineObserver::post(OMEvent* event)
{
    if (!gen(event))
        TCSI::assertFailed("cmachineobserver", __LINE__);
}

void CMachineObserver::readStoredRecord()
{
    FSAI::CStitchCounterAndOperatingTime record;
    {
        FSAI::IEepromDevice::CAcquire hold;
        if (!FSAI::IEepromDevice::getInstance()->readStitchCounterAndOperatingTime(record))
            record = {};
    }
    mStitches[eVsr].store(atLeastZero(record.stitchesVsr));
    mStitches[eEmbroidery].store(atLeastZero(record.stitchesEmbroidery));
    mStitches[eSewing].store(atLeastZero(record.stitchesSewing));
    mLubricationMark = static_cast<std::int32_t>(record.lubricationMark);
    mMaintenanceMark = static_cast<std::int32_t>(record.maintenanceMark);
    mWorkingMinutes[eVsr] = atLeastZero(record.timeVsr);
    mWorkingMinutes[eEmbroidery] = atLeastZero(record.timeEmbroidery);
    mWorkingMinutes[eSewing] = atLeastZero(record.timeSewing);
    mPowerOnMinutes = atLeastZero(record.timePowerOn);
    if (getTotalStitches() < 0) {
        for (auto& stitches : mStitches)
            stitches.store(0);
    }
    const std::int32_t weighted = getWeightedStitches();
    if (mMaintenanceMark > weighted)
        mMaintenanceMark = weighted;
    if (mLubricationMark > weighted)
        mLubricationMark = weighted;
    if (mLubricationMark < mMaintenanceMark)
        mLubricationMark = mMaintenanceMark;
    publishCounters();
}

void CMachineObserver::countMinute()
{
    if (mCurrentRecord >= 0) {
        wrappingIncrement(mPowerOnMinutes);
        if (mMotorRunning)
            wrappingIncrement(mWorkingMinutes[mCurrentRecord]);
    }
    if (FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance())
        publish(PARI::ZEL_FLASH_FREE_SIZE_KB, static_cast<std::int32_t>(files->getFreeSpace(".") / 1024));
}

void CMachineObserver::publishCounters()
{
    const std::int32_t weighted = getWeightedStitches();
    const std::int32_t working = getTotalWorkingMinutes();
    publish(PARI::ZEL_TIME_POWER_ON, mPowerOnMinutes);
    publish(PARI::ZEL_TIME_WORKING, working);
    publish(PARI::ZEL_TIME_STANDBY, wrappingDifference(mPowerOnMinutes, working));
    publish(PARI::ZEL_TIME_SEWING, mWorkingMinutes[eSewing]);
    publish(PARI::ZEL_TIME_EMBROIDERY, mWorkingMinutes[eEmbroidery]);
    publish(PARI::ZEL_TIME_VSR, mWorkingMinutes[eVsr]);
    publish(PARI::ZEL_STITCHES_TOTAL, getTotalStitches());
    publish(PARI::ZEL_STITCHES_TOTAL_SEWING, mStitches[eSewing].load());
    publish(PARI::ZEL_STITCHES_TOTAL_EMBROIDERY, mStitches[eEmbroidery].load());
    publish(PARI::ZEL_STITCHES_TOTAL_VSR, mStitches[eVsr].load());
    publish(PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION, wrappingDifference(weighted, mLubricationMark));
    publish(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE, wrappingDifference(weighted, mMaintenanceMark));
}

void CMachineObserver::publish(std::int32_t id, std::int32_t value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

void CMachineObserver::storeCounters(bool normal)
{
    if (!FSAI::IEepromDevice::exists())
        return;
    FSAI::CStitchCounterAndOperatingTime record;
    record.stitchesVsr = static_cast<std::uint32_t>(mStitches[eVsr].load());
    record.stitchesEmbroidery = static_cast<std::uint32_t>(mStitches[eEmbroidery].load());
    record.lubricationMark = static_cast<std::uint32_t>(mLubricationMark);
    record.maintenanceMark = static_cast<std::uint32_t>(mMaintenanceMark);
    record.stitchesSewing = static_cast<std::uint32_t>(mStitches[eSewing].load());
    record.timeVsr = static_cast<std::uint32_t>(mWorkingMinutes[eVsr]);
    record.timeEmbroidery = static_cast<std::uint32_t>(mWorkingMinutes[eEmbroidery]);
    record.timePowerOn = static_cast<std::uint32_t>(mPowerOnMinutes);
    record.timeSewing = static_cast<std::uint32_t>(mWorkingMinutes[eSewing]);
    FSAI::IEepromDevice::CAcquire hold;
    if (FSAI::IEepromDevice::exists())
        FSAI::IEepromDevice::getInstance()->writeStitchCounterAndOperatingTime(record, normal);
}

void CMachineObserver::storeAndPublish()
{
    storeCounters(true);
    publishCounters();
}

} // namespace MAC
