/*
 * Runs the thread tension as a chart of two states, Idle and IncreaseThreadTension. Incoming
 * messages and setThreadTension only post events; the chart's handlers then do the work through
 * raise, restore and applySet, which send the result as a parameter change. The hoop and drive
 * receivers are attached only while the tension is raised, because their messages serve just to
 * end that state. mLastTension holds the last normal value and is what a new request is compared
 * with.
 */
#include "embroidery/emmstrategiesng/cadjustthreadtension.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>

namespace EMMStrategiesNG {

namespace {

    // The chart tells its events apart by kId alone, so the four ids from 31000 to 31003 must stay
    // distinct.
    class toEMMDriveStopped : public MMU::CTypedEvent<toEMMDriveStopped, 31000, 0, CAdjustThreadTension> {
    public:
        ZEL_EVENT(toEMMDriveStopped)
    };

    class toEMMIncreaseTension : public MMU::CTypedEvent<toEMMIncreaseTension, 31001, 0, CAdjustThreadTension> {
    public:
        ZEL_EVENT(toEMMIncreaseTension)
    };

    class toEMMRestoreTension : public MMU::CTypedEvent<toEMMRestoreTension, 31002, 0, CAdjustThreadTension> {
    public:
        ZEL_EVENT(toEMMRestoreTension)
    };

    class toEMMSetTension : public MMU::CTypedEvent<toEMMSetTension, 31003, 0, CAdjustThreadTension> {
    public:
        ZEL_EVENT(toEMMSetTension)
        explicit toEMMSetTension(double value)
            : mValue(value)
        {
        }
        double mValue = 0.0;
    };

    // Tensions no further apart than this count as equal in applySet, so a mere rounding
    // difference does not send the parameter again.
    constexpr double kTolerance = 1e-13;

} // namespace

// ROOT { Idle (initial), IncreaseThreadTension }
struct CAdjustThreadTension::Chart : OMChart<CAdjustThreadTension, Chart> {
    using OMChart::OMChart;

    class CAdjustThreadTension_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CAdjustThreadTension_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().setListening(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case toEMMIncreaseTension::kId:
                return go(chart().increaseThreadTension, [this] { o().raise(); });
            case toEMMSetTension::kId:
                // The static_cast relies on the id just matched. A set is handled without leaving
                // Idle.
                o().applySet(static_cast<toEMMSetTension&>(ev).mValue);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CAdjustThreadTension_IncreaseThreadTension : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().setListening(true); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // toEMMSetTension has no case here: a value requested while the tension is raised is
            // neither applied nor kept for later.
            switch (ev.getId()) {
            case toEMMDriveStopped::kId:
            case toEMMRestoreTension::kId:
                // Both events end the raise in the same way. If both were posted, the second one
                // finds the chart in Idle, which does not consume it.
                return go(chart().idle, [this] { o().restore(); });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CAdjustThreadTension_ROOT root { *this };
    CAdjustThreadTension_Idle idle { *this, root, OMInitial };
    CAdjustThreadTension_IncreaseThreadTension increaseThreadTension { *this, root };
};

CAdjustThreadTension::CAdjustThreadTension(OMThread* thread)
    : OMReactive(thread)
{
    // Detached already here, so that no hoop or drive message counts before the chart has entered
    // its first state.
    setListening(false);
    mChart.make(*this);
}

// Defined here because Chart is a complete type only in this file.
CAdjustThreadTension::~CAdjustThreadTension() = default;

void CAdjustThreadTension::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<double> maxOfs("MaxOfs", &mMaxOfs);
    sink.addSimpleAttribute(maxOfs);
    SERI::CSimpleAttribute<std::int32_t> count("ModificationCount", &mModificationCount);
    sink.addSimpleAttribute(count);
    SERI::CSimpleAttribute<double> factor("ModificationFactor", &mModificationFactor);
    sink.addSimpleAttribute(factor);
    SERI::CSimpleAttribute<bool> onStart("ModifyOfsOnStart", &mModifyOfsOnStart);
    sink.addSimpleAttribute(onStart);
}

void CAdjustThreadTension::setListening(bool on)
{
    if (on) {
        EBYI::CMsgEBYHoopStatus::Receiver::attachToChannel();
        UMSI::CMsgUMSDriveState::Receiver::attachToChannel();
    } else {
        EBYI::CMsgEBYHoopStatus::Receiver::detachFromChannel();
        UMSI::CMsgUMSDriveState::Receiver::detachFromChannel();
    }
}

void CAdjustThreadTension::startBehavior(SYMI::CConfirmationTokenPtr token)
{
    // Only a failed start is reported on the token; the reference to it is dropped either way.
    if (!OMReactive::startBehavior() && token)
        token->fail();
    token.reset();
}

bool CAdjustThreadTension::isRaised() const { return mChart->increaseThreadTension.isActive(); }

void CAdjustThreadTension::onMessage(const EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart&)
{
    gen(new toEMMIncreaseTension());
}

void CAdjustThreadTension::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    if (message.mMovingStatus != 0)
        return;
    // With a ModificationCount of 3 the third standstill report posts the restore. Further reports
    // before the event is handled post it again, which Idle ignores; restore sets the count back
    // to 0.
    if (++mHoopReportCount >= mModificationCount)
        gen(new toEMMRestoreTension());
}

void CAdjustThreadTension::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    if (message.mState == 0)
        gen(new toEMMDriveStopped());
}

void CAdjustThreadTension::setThreadTension(double value) { gen(new toEMMSetTension(value)); }

double CAdjustThreadTension::target() const
{
    double tension = 0.0;
    // The read only finds out whether there is a tension parameter at all; the base value comes
    // from getThreadTension. With base 1.4, factor 1.2 and MaxOfs 1.5 the product 1.68 is cut to
    // 1.5.
    if (!EMMCmd::CDriveSpeedParameters::readDouble(PARI::EBY_THREAD_TENSION, tension))
        return 0.0;
    return std::min(mMaxOfs, mCurrentFactor * EMMCmd::CDriveSpeedParameters::getInstance().getThreadTension());
}

void CAdjustThreadTension::publish(double value) { sendFloat(PARI::ZEL_THREAD_TENSION, static_cast<float>(value)); }

// Leaves mLastTension alone, so getLastTension does not show the raised value.
void CAdjustThreadTension::raise()
{
    mCurrentFactor = mModificationFactor;
    publish(target());
}

// Publishes without comparing, since mLastTension knows nothing of the raised value sent before.
// The count must go back to 0 here, or the next raise would end too early.
void CAdjustThreadTension::restore()
{
    mHoopReportCount = 0;
    mCurrentFactor = 1.0;
    mLastTension = target();
    publish(mLastTension);
}

void CAdjustThreadTension::applySet(double value)
{
    // Limited before comparing: with MaxOfs 1.5, a request for 1.8 followed by one for 1.6 sends
    // 1.5 only once.
    const double tension = std::min(mMaxOfs, value);
    if (std::abs(tension - mLastTension) <= kTolerance)
        return;
    mLastTension = tension;
    publish(tension);
}

} // namespace EMMStrategiesNG
