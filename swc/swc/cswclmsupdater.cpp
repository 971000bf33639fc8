/*
 * Turns measured increments into stored lengths for the segment being sewn and requests the
 * segment change when the cutting space is reached. A state chart decides whether a value counts:
 * it must be active and inside a recordable segment, or be the one value that follows the exit. An
 * accepted value runs through updateLMSValue(), which adds it to the recorded segment, tests the
 * cutting space and then lets trackSegment() follow the current position. Activation, deactivation
 * and values are dispatched at once, while entering and leaving a segment are posted, so the queue
 * must run before a value sees the new state.
 */
#include "swc/swc/cswclmsupdater.h"

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <memory>

namespace SWC {

namespace {

    // Used on the controller's thread only.
    CSwcLMSUpdater* gInstance = nullptr;
    // Delays the take-over of a new segment to its second value.
    std::int32_t gSegmentCounter = 1;

    // Answers false for a null, empty or non-numeric value and leaves out as it was, so callers
    // must check the result before using the number.
    bool numberOf(const PARI::CVariant* value, double& out)
    {
        if (value == nullptr || value->isEmpty() || !value->isNumeric())
            return false;
        out = value->getDouble();
        return true;
    }

} // namespace

class toSwcUpdateLMSValue_CSwcLMSUpdater_Event
    : public MMU::CTypedEvent<toSwcUpdateLMSValue_CSwcLMSUpdater_Event, 31002, 0, CSwcLMSUpdater> {
public:
    ZEL_EVENT(toSwcUpdateLMSValue_CSwcLMSUpdater_Event)
    explicit toSwcUpdateLMSValue_CSwcLMSUpdater_Event(PARI::CParameterPtr aLength)
        : length(std::move(aLength))
    {
    }
    // Held as a counted handle, so the parameter lives at least as long as the event.
    PARI::CParameterPtr length;
};

// The three events without data differ in name and id alone. The ids 31000 to 31002 must stay
// distinct, because the states tell events apart by kId.
#define ZEL_SWC_LMS_UPDATER_EVENT(name, id)                                                                            \
    class name##_CSwcLMSUpdater_Event : public MMU::CTypedEvent<name##_CSwcLMSUpdater_Event, id, 0, CSwcLMSUpdater> {  \
    public:                                                                                                            \
        ZEL_EVENT(name##_CSwcLMSUpdater_Event)                                                                         \
    };

ZEL_SWC_LMS_UPDATER_EVENT(toSwcActivateLms, 31000)
ZEL_SWC_LMS_UPDATER_EVENT(toSwcDeactivateLms, 31001)

#undef ZEL_SWC_LMS_UPDATER_EVENT

namespace {

    constexpr OMEventId kValue = toSwcUpdateLMSValue_CSwcLMSUpdater_Event::kId;

} // namespace

// ROOT { inactiveLMS (initial), activeLMS { nonRecordableSegment (initial) { idle (initial),
//        lastLMSValueConsumed }, waitingOnFirstLMSValue, additionalLMSValue } }
struct CSwcLMSUpdater::Chart : OMChart<CSwcLMSUpdater, CSwcLMSUpdater::Chart> {
    using OMChart::OMChart;

    class CSwcLMSUpdater_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Values and segment events are not consumed here, so nothing is stored while the sensor is
    // off.
    class CSwcLMSUpdater_inactiveLMS : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSwcActivateLms_CSwcLMSUpdater_Event::kId)
                return go(chart().activeLMS);
            return OMTakeResult::NotConsumed;
        }
    };

    // Handles what its substates leave unconsumed, so a deactivation works from any of them, in
    // the middle of a recording too.
    class CSwcLMSUpdater_activeLMS : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSwcDeactivateLms_CSwcLMSUpdater_Event::kId)
                return go(chart().inactiveLMS);
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcLMSUpdater_nonRecordableSegment : public Composite {
    public:
        using Composite::Composite;
    };

    class CSwcLMSUpdater_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evSwcEnterRecordableSegment::kId)
                return OMTakeResult::NotConsumed;
            // Coming from idle there is no segment to continue. With both indices at -1 the first
            // two values store nothing: the first lowers the counter, the second takes the current
            // segment over.
            return go(chart().waitingOnFirstLMSValue, [this] {
                o().mRecordedPattern = -1;
                o().mRecordedSegment = -1;
            });
        }
    };

    // A value is written, then the chart moves on.
    class CSwcLMSUpdater_writing : public Leaf {
    public:
        CSwcLMSUpdater_writing(Chart& chart, OMState& parent, Later next, OMInitialMark mark = {})
            : Leaf(chart, parent, mark)
            , mNext(next)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kValue) {
                // The action captures its own handle by value and so does not depend on the event
                // object.
                const PARI::CParameterPtr length
                    = static_cast<const toSwcUpdateLMSValue_CSwcLMSUpdater_Event&>(ev).length;
                return go(mNext(chart()), [this, length] { o().updateLMSValue(length); });
            }
            return OMTakeResult::NotConsumed;
        }

    private:
        // Resolved when a value arrives, which lets a state name a successor that is declared
        // after it.
        Later mNext;
    };

    class CSwcLMSUpdater_lastLMSValueConsumed : public CSwcLMSUpdater_writing {
    public:
        using CSwcLMSUpdater_writing::CSwcLMSUpdater_writing;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The next segment began before the trailing value came. The recorded indices are
            // kept, unlike on the way from idle, so values still go to the old segment until the
            // take-over.
            if (ev.getId() == evSwcEnterRecordableSegment::kId)
                return go(chart().waitingOnFirstLMSValue);
            return CSwcLMSUpdater_writing::handleEvent(ev);
        }
    };

    class CSwcLMSUpdater_additionalLMSValue : public CSwcLMSUpdater_writing {
    public:
        using CSwcLMSUpdater_writing::CSwcLMSUpdater_writing;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The value that belongs to the end of the segment may still be under way, so one more
            // is accepted before the chart goes idle.
            if (ev.getId() == evSwcExitRecordableSegment::kId)
                return go(chart().lastLMSValueConsumed);
            if (ev.getId() == kValue) {
                // Written without a transition; the state stays active for any number of values.
                o().updateLMSValue(static_cast<const toSwcUpdateLMSValue_CSwcLMSUpdater_Event&>(ev).length);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    // The order of these members matters: a state receives its parent by reference, so the parent
    // has to be constructed first.
    CSwcLMSUpdater_ROOT root { *this };
    CSwcLMSUpdater_inactiveLMS inactiveLMS { *this, root, OMInitial };
    CSwcLMSUpdater_activeLMS activeLMS { *this, root };
    CSwcLMSUpdater_nonRecordableSegment nonRecordableSegment { *this, activeLMS, OMInitial };
    CSwcLMSUpdater_idle idle { *this, nonRecordableSegment, OMInitial };
    CSwcLMSUpdater_lastLMSValueConsumed lastLMSValueConsumed { *this, nonRecordableSegment, later<&Chart::idle> };
    CSwcLMSUpdater_writing waitingOnFirstLMSValue { *this, activeLMS, later<&Chart::additionalLMSValue> };
    CSwcLMSUpdater_additionalLMSValue additionalLMSValue { *this, activeLMS, later<&Chart::additionalLMSValue> };
};

CSwcLMSUpdater* CSwcLMSUpdater::createInstance(OMThread* thread)
{
    if (gInstance != nullptr)
        return nullptr;
    // Registered before the chart starts. A failed start is merely traced, and the instance is
    // still returned and stays registered.
    gInstance = new CSwcLMSUpdater(thread);
    if (!gInstance->startBehavior())
        traceText(TCSI::eTraceWarning, " CSwcLMSUpdater::startBehavior() failed !!!");
    return gInstance;
}

CSwcLMSUpdater* CSwcLMSUpdater::getInstance()
{
    if (gInstance == nullptr)
        TCSI::assertFailed("swc/cswclmsupdater", __LINE__);
    return gInstance;
}

bool CSwcLMSUpdater::hasInstance() { return gInstance != nullptr; }

void CSwcLMSUpdater::destroyInstance()
{
    // The destructor already clears the pointer of the registered instance, and deleting null does
    // nothing, so a call without an instance is harmless.
    delete gInstance;
    gInstance = nullptr;
}

void CSwcLMSUpdater::resetSegmentCounter() { gSegmentCounter = 1; }

CSwcLMSUpdater::CSwcLMSUpdater(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CSwcLMSUpdater::~CSwcLMSUpdater()
{
    // The constructor is public, so an updater made without createInstance() may exist; its end
    // must not unregister the other one.
    if (gInstance == this)
        gInstance = nullptr;
}

bool CSwcLMSUpdater::isActive() const { return mChart->activeLMS.isActive(); }

// False also while the trailing value after an exit is awaited, although that value will still be
// written.
bool CSwcLMSUpdater::isRecording() const
{
    return mChart->waitingOnFirstLMSValue.isActive() || mChart->additionalLMSValue.isActive();
}

void CSwcLMSUpdater::toSwcActivateLms()
{
    // The event lives on the stack, so it has to be handled before this method returns and can't
    // be posted.
    toSwcActivateLms_CSwcLMSUpdater_Event trigger;
    dispatchNow(trigger);
}

void CSwcLMSUpdater::toSwcDeactivateLms()
{
    toSwcDeactivateLms_CSwcLMSUpdater_Event trigger;
    dispatchNow(trigger);
}

void CSwcLMSUpdater::toSwcUpdateLMSValue(PARI::CParameterPtr length)
{
    toSwcUpdateLMSValue_CSwcLMSUpdater_Event trigger(std::move(length));
    dispatchNow(trigger);
}

void CSwcLMSUpdater::enterRecordableSegment() { postEvent<evSwcEnterRecordableSegment>(*this); }

void CSwcLMSUpdater::exitRecordableSegment() { postEvent<evSwcExitRecordableSegment>(*this); }

void CSwcLMSUpdater::updateLMSValue(const PARI::CParameterPtr& length)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr || length.isNull())
        return;
    // Either index is -1 until a segment has been taken over. Such a value is not stored, but it
    // still reaches trackSegment() below.
    if (mRecordedPattern >= 0 && mRecordedSegment >= 0) {
        const PARI::CParameterPtr old
            = processor->getControlLinkParameter(length->getId(), mRecordedPattern, mRecordedSegment, -1);
        if (!old.isNull()) {
            PARI::CParameterPtr added;
            // Forms the sum of the stored length and the increment, for example 0.0 and 0.999 to
            // 0.999. If it yields no parameter, nothing is stored or tested.
            CSWCHelper::applyIncrement(added, old, length);
            USPI::CElementPositionRecord position;
            position.mPatternIndex = mRecordedPattern;
            position.mSegmentIndex = mRecordedSegment;
            if (!added.isNull()) {
                processor->setControlLinkValue(added, &position, true, true, false, PARI::LAYER_TEMP);
                testSegmentChange(*processor, *added);
            }
        }
    }
    // Comes last so that the value completing a take-over is still added to the old segment.
    // Called earlier, it would credit that length to the new one.
    trackSegment();
}

// Asked on every value that reaches the cutting space, not once per segment:
// the processor takes each request as the moment to change.
void CSwcLMSUpdater::testSegmentChange(USPI::IUniversalSewingProcessor& processor, PARI::CParameter& length)
{
    double measured = 0.0;
    if (!numberOf(length.getValue(PARI::LAYER_TEMP, true), measured))
        return;
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // The step and the pattern length are read at the current position, not at the recorded one.
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    double step = 0.0;
    if (!CSWCHelper::getLengthStepAt(pattern, segment, action, step))
        return;
    const PARI::CParameterPtr cutting
        = processor.getControlLinkParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, -1, -1, -1);
    double cuttingValue = 0.0;
    double cuttingMaximum = 0.0;
    // A missing link, value or maximum ends the test without a request; a default of 0.0 would
    // give a false limit.
    if (cutting.isNull() || !numberOf(cutting->getValue(PARI::LAYER_TEMP, true), cuttingValue)
        || !numberOf(cutting->getMaxValue(), cuttingMaximum))
        return;
    double patternLength = 0.0;
    if (!CSWCHelper::getPatternLengthAt(pattern, segment, action, patternLength))
        return;
    // With 0.999 measured, pattern length and cutting value both 10.0, a step of 0.3 and no
    // trigger or feed length, reach is 1.399. A maximum of 1.3 is exceeded and the change is
    // requested; with a pattern length of 10.2 reach is 1.199 and it is not.
    const double reach = measured - (patternLength - cuttingValue) + step + CSWCHelper::getLastTriggerLength()
        + CSWCHelper::getLastFabricFeedY() + 0.1;
    if (reach > cuttingMaximum)
        sendBool(PARI::SEW_SEGMENT_CHANGE, true);
}

void CSwcLMSUpdater::trackSegment()
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    CSWCHelper::getCurrentPosition(pattern, segment, action);
    mRecordedPattern = pattern;
    // An unchanged segment leaves the counter alone, so the delay counts just values that arrive
    // at a differing segment.
    if (segment == mRecordedSegment)
        return;
    // Going from segment 1 to 2 with the counter at 1, the first value lowers it to 0 and segment
    // 1 stays recorded. The second value enters this branch, hands segment 1 to the processor,
    // records 2 and sets the counter back to 1 for the next change.
    if (gSegmentCounter < 1) {
        // The segment left behind is finished by the processor.
        if (USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor())
            processor->adjustCuttingSpace(mRecordedPattern, mRecordedSegment);
        mRecordedSegment = segment;
        gSegmentCounter = 1;
    } else {
        --gSegmentCounter;
    }
}

} // namespace SWC
