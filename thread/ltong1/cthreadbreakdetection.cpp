/*
 * Watches the bobbin stitch by stitch and reports when the lower thread seems to be gone. Needle,
 * hoop and feed messages leave the movement in mDX, mDY and mStitchFeed; the position-window
 * message then runs checkStitch() through the state chart, which uses up that movement and asks
 * the configured detectors in turn. The chart checks stitches in Observing alone, which is reached
 * through reset after evLTOStart. The detectors are made by create() while the stored object is
 * read, and this class deletes them.
 */
#include "thread/ltong1/cthreadbreakdetection.h"

#include "axes/nbci/cmsgnbcstatechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ltong1/cbobbin.h"
#include "thread/ltong1/ctbdmarsk.h"
#include "thread/ltong1/ctbdquarnholde.h"
#include "thread/ltong1/ctbdsimple.h"
#include "thread/ltong1/ctbdtirv.h"
#include "thread/ltong1/ltong1events.h"
#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/seritrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"

#include <cstring>
#include <string>
#include <utility>

namespace LTONG1 {

namespace {

    class toUMSPositionChanged_CThreadBreakDetection_Event
        : public MMU::CTypedEvent<toUMSPositionChanged_CThreadBreakDetection_Event, 31000, 0, CThreadBreakDetection> {
    public:
        ZEL_EVENT(toUMSPositionChanged_CThreadBreakDetection_Event)
    };
    using evPositionChanged = toUMSPositionChanged_CThreadBreakDetection_Event;

    // Stands for an element of a class the factory does not know: it reads
    // nothing and is no detector, so the collection reader drops it and the
    // rest of the list still reads.
    class CUnknownDetector : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CUnknownDetector"; }
        void describe(SERI::ISerContext&) override {}
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}
    };

    constexpr std::int32_t kLowerThreadInserted = 36;
    constexpr std::int32_t kLowerThreadNotInserted = 37;
    constexpr std::int32_t kLowerBobbinThreadedCorrectly = 39;
    constexpr float kMinThreadTension = 0.05F;

    // One value each for the whole process, as the needle and hoop report
    // absolute positions.
    float gPreviousNeedleMm = 0.0F;
    // The first report is measured from 0 and later ones from the last position stored, whichever
    // detection object stored it.
    std::int32_t gPreviousHoopX = 0;
    std::int32_t gPreviousHoopY = 0;

} // namespace

// ROOT { Working (initial) { WaitOnStart (initial), reset, Observing }, Deinitialized }
struct CThreadBreakDetection::Chart : OMChart<CThreadBreakDetection, Chart> {
    using OMChart::OMChart;

    class CThreadBreakDetection_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CThreadBreakDetection_Working : public NamedComposite {
    public:
        using NamedComposite::NamedComposite;
        // The leaves do not take evLTODeInit themselves, so this one transition ends the chart
        // from each of them.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The event's token goes with the event.
            if (ev.getId() == evLTODeInit::kId)
                return go(chart().deinitialized);
            return OMTakeResult::NotConsumed;
        }
    };

    class CThreadBreakDetection_WaitOnStart : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        // Before the start, resets, ignore requests and stitches find no transition here or in
        // Working and have no effect.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evLTOStart::kId)
                return go(chart().reset);
            return OMTakeResult::NotConsumed;
        }
    };

    class CThreadBreakDetection_reset : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().onResetEntry(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A passing state: the entry does the work and the null event leads straight on, so
            // observing begins with detectors freshly reset.
            if (ev.getId() == OMNullEventId)
                return go(chart().observing);
            return OMTakeResult::NotConsumed;
        }
    };

    class CThreadBreakDetection_Observing : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
        void entryAction() override { o().onObservingEntry(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evLTOReset::kId:
                return go(chart().reset);
            case evLTOIgnoreStitches::kId:
                // Entering the same state again reruns its entry, which restarts the ignored
                // stitches without clearing the detectors.
                return go(*this);
            case evPositionChanged::kId:
                o().checkStitch();
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // An end state without transitions; the destructor asserts that a started chart has got here.
    class CThreadBreakDetection_Deinitialized : public NamedLeaf {
    public:
        using NamedLeaf::NamedLeaf;
    };

    // Declared parents first, since members are built in this order and each state takes a
    // reference to its parent.
    CThreadBreakDetection_ROOT root { *this };
    CThreadBreakDetection_Working working { *this, root, "Working", OMInitial };
    CThreadBreakDetection_WaitOnStart waitOnStart { *this, working, "WaitOnStart", OMInitial };
    CThreadBreakDetection_reset reset { *this, working, "reset" };
    CThreadBreakDetection_Observing observing { *this, working, "Observing" };
    CThreadBreakDetection_Deinitialized deinitialized { *this, root, "Deinitialized" };
};

CThreadBreakDetection::CThreadBreakDetection(OMThread* thread)
    : OMReactive(thread)
    , mBobbin(std::make_unique<CBobbin>())
{
    ZEL_ASSERT(thread != nullptr);
    mChart.make(*this);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(
        PARI::ZEL_THREADLESS_STITCHING, true);
}

CThreadBreakDetection::~CThreadBreakDetection()
{
    // Before this the observer has ended the chart.
    ZEL_ASSERT(!isBehaviorStarted() || mChart->deinitialized.isActive());
    // Held in a local until the destructor's end, so it lasts through the deletion of the
    // detectors.
    const auto step = leaveQueue();
    for (IThreadBreakDetector* detector : mDetectors)
        delete detector;
    mDetectors.clear();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToAllParameters(false);
}

void CThreadBreakDetection::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> sewing("SewingIgnoreStitches", &mSewingIgnoreStitches, false);
    sink.addSimpleAttribute(sewing);
    SERI::CSimpleAttribute<std::uint32_t> embroidery("EmbroideryIgnoreStitches", &mEmbroideryIgnoreStitches, false);
    sink.addSimpleAttribute(embroidery);
    SERI::CSimpleAttribute<std::uint32_t> vsr("VsrIgnoreStitches", &mVsrIgnoreStitches, false);
    sink.addSimpleAttribute(vsr);
    // Passing this makes create() the source of the listed elements; the list then owns them
    // through raw pointers.
    SERI::CComplexCollection<std::vector<IThreadBreakDetector*>> detectors(kDetectors, &mDetectors, this);
    sink.addCollection(detectors);
}

SERI::IComplexType* CThreadBreakDetection::create(const char* className)
{
    // A null name becomes an empty one, as std::string cannot be built from null.
    const std::string name = className != nullptr ? className : "";
    if (name == CTBDMarsk::kClassName)
        return new CTBDMarsk();
    if (name == CTBDQuarnholde::kClassName)
        return new CTBDQuarnholde();
    if (name == CTBDSimple::kClassName)
        return new CTBDSimple();
    if (name == CTBDTirv::kClassName)
        return new CTBDTirv();
    trace(TCSI::eTraceError, "Unknown thread-break detector \"" + name + "\" skipped");
    return new CUnknownDetector;
}

void CThreadBreakDetection::readFrom(SERI::IInputStreamer& streamer)
{
    // A detector's settings are known only after the read, so the check has to follow it.
    IComplexType::readFrom(streamer);
    checkDetectors();
}

void CThreadBreakDetection::checkDetectors()
{
    // The loop header does not advance, because erase() already gives the next element.
    for (auto it = mDetectors.begin(); it != mDetectors.end();) {
        const auto* simple = dynamic_cast<const CTBDSimple*>(*it);
        if (simple == nullptr || simple->mObservingStitches >= 1) {
            ++it;
            continue;
        }
        // The ring needs at least one place: the element counts as not read.
        trace(TCSI::eTraceError,
            "ObservingStitches " + std::to_string(simple->mObservingStitches) + " refused: " + CTBDSimple::kClassName
                + " needs at least one stitch");
        SERI::traceText(TCSI::eTraceError, std::string("Failed to read a ComplexCollection-Item of ") + kDetectors);
        delete *it;
        it = mDetectors.erase(it);
    }
}

void CThreadBreakDetection::initialize(SYMI::CConfirmationTokenPtr token)
{
    // Copied, not moved, because the checks below still need the token.
    mBobbin->initialize(token);
    // The list comes from the stored object: an Error line and a failed step.
    if (mDetectors.empty()) {
        trace(TCSI::eTraceError, std::string("No thread-break detector configured in ") + kDetectors);
        if (token)
            token->fail();
    }
    if (!startBehavior() && token)
        token->fail();
}

void CThreadBreakDetection::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CThreadBreakDetection::start()
{
    // A further call after the chart has left WaitOnStart does nothing.
    if (mChart->waitOnStart.isActive())
        post(new evLTOStart);
}

// Restarts the ignored stitches and keeps what the detectors have gathered; takes effect in
// Observing alone.
void CThreadBreakDetection::ignoreStitches() { post(new evLTOIgnoreStitches); }

// Goes further than ignoreStitches(): the condition items return to true, the balance to 0, and
// the detectors are reset.
void CThreadBreakDetection::reset() { post(new evLTOReset); }

// Without the window no message triggers checkStitch(), so switching it off pauses the checks
// while the chart keeps its state.
void CThreadBreakDetection::setObservingTrigger(bool on)
{
    if (on)
        registerWindow(kWindow, 0);
    else
        unregisterWindow(kWindow);
}

void CThreadBreakDetection::deInit(SYMI::CConfirmationTokenPtr token) { post(new evLTODeInit(std::move(token))); }

void CThreadBreakDetection::sendItem(std::int32_t item, bool fulFilled)
{
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item, fulFilled, false);
}

void CThreadBreakDetection::onResetEntry()
{
    mBobbin->latchCounter();
    mBobbinBalance = 0;
    sendItem(kLowerBobbinThreadedCorrectly, true);
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportBudget(kLowerBobbinThreadedCorrectly, 1);
    sendItem(kLowerThreadInserted, true);
    sendItem(kLowerThreadNotInserted, true);
    for (IThreadBreakDetector* detector : mDetectors)
        detector->reset();
}

void CThreadBreakDetection::onObservingEntry()
{
    mStitchCount = 0;
    // Latched again because evLTOIgnoreStitches enters here without passing through reset.
    mBobbin->latchCounter();
}

void CThreadBreakDetection::checkStitch()
{
    // Taken before the count goes up: a limit of 3 covers counts 0, 1 and 2, and the fourth stitch
    // can report. Detectors are still asked on ignored stitches, so their history has no gap.
    const bool ignore = mStitchCount < mIgnoreLimit;
    ++mStitchCount;
    std::int32_t inc = mBobbin->getIncrements();
    if (inc < 0)
        ++mBobbinBalance;
    else if (inc > 0)
        --mBobbinBalance;
    // Equality reports on reaching 10, not on each stitch beyond it. From 10 up inc changes sign,
    // so -4 goes to the detectors as 4.
    if (mBobbinBalance == 10)
        sendItem(kLowerBobbinThreadedCorrectly, false);
    if (mBobbinBalance == 10 || mBobbinBalance == -10)
        sendItem(kLowerThreadNotInserted, false);
    // A bobbin that keeps turning backwards counts as turning forwards.
    if (mBobbinBalance >= 10)
        inc = -inc;
    const MMU::CRcPtr<const NBCI::CMsgNBCStateChanged> clutch = NBCI::CMsgNBCStateChanged::getLastState();
    // With no clutch state received yet the needle bar counts as clutched.
    const bool declutched = clutch.get() != nullptr && !clutch->mNeedleBarClutchStateClutched;
    // The feed stays from stitch to stitch, unlike mDX and mDY, and joins any hoop movement
    // already in mDY.
    mDY += mStitchFeed;
    // Values of another kind (a PC may publish any) count as none.
    const PARI::CParameterPtr tensionParameter = PARI::getParameter(PARI::ZEL_THREAD_TENSION);
    if (PARI::CVariant* tension = PARI::definedValue(tensionParameter);
        tension != nullptr && tension->isNumeric() && tension->getFloat() < kMinThreadTension)
        mDX = 0.0F;
    bool broken = false;
    for (IThreadBreakDetector* detector : mDetectors)
        if (detector->detect(inc, mDX, mDY, declutched, ignore)) {
            // Detectors after the first that reports do not see this stitch, so the order of the
            // list matters.
            broken = true;
            break;
        }
    // Cleared after declutched stitches too; a detector that needs that movement adds it up
    // itself.
    mDX = 0.0F;
    mDY = 0.0F;
    if (!broken || ignore)
        return;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
        PARI::ZEL_TIED_ON, new PARI::CVariant(false), new PARI::CVariant(false), new PARI::CVariant(true))));
    sendItem(kLowerThreadInserted, false);
    sendItem(kLowerThreadNotInserted, true);
    // The items above are sent in threadless stitching as well; just the detectors'
    // onThreadBreak() is held back. A missing or non-flag value counts as off.
    const PARI::CParameterPtr threadlessParameter = PARI::getParameter(PARI::ZEL_THREADLESS_STITCHING);
    PARI::CVariant* threadless = PARI::definedValue(threadlessParameter);
    if (threadless == nullptr || !threadless->convertsTo(PARI::BOOL) || !threadless->getBool())
        for (IThreadBreakDetector* detector : mDetectors)
            detector->onThreadBreak();
}

void CThreadBreakDetection::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (!message.mInWindow || message.mDirection != 1)
        return;
    // A local event is enough, as it is dispatched at once and not queued; while the behaviour has
    // not started the position is ignored.
    evPositionChanged ev;
    if (isBehaviorStarted())
        dispatchNow(ev);
}

// A length of 2500 gives a feed of 2, and 999 gives 0.
void CThreadBreakDetection::onMessage(const ASLI::CMsgASLSetStitchLength& message)
{
    // Whole millimetres: the division is in integers.
    mStitchFeed = static_cast<float>(message.mStitchLength / 1000U);
}

void CThreadBreakDetection::onMessage(const FFYI::CMsgFFYWorkFeedStateChanged& message)
{
    // Without a value the last feed stays in force.
    if (const std::optional<double> mm = message.getWorkFeedMm())
        mStitchFeed = static_cast<float>(*mm);
}

void CThreadBreakDetection::onMessage(const NPXI::CMsgNPXStateChanged& message)
{
    // A report without steps leaves both mDX and the stored position alone, so the next valid one
    // spans the gap.
    const std::optional<std::int32_t> steps = message.getPositionSteps();
    if (!steps)
        return;
    if (const std::optional<float> mm = NPXI::CMsgNPXStateChanged::stepsToMm(*steps)) {
        mDX = *mm - gPreviousNeedleMm;
        gPreviousNeedleMm = *mm;
    }
}

void CThreadBreakDetection::onMessage(const EBYI::CMsgEBYHoopStatus& message)
{
    // Reports with another status are skipped without storing them, so the next accepted one
    // covers the whole move: 120 to 70 gives 5.0.
    if (message.getMovingStatus() != 0)
        return;
    // In 64 bits: the positions may be of any size.
    mDX = static_cast<float>(std::int64_t { gPreviousHoopX } - message.getPosInHoopX()) / 10.0F;
    mDY = static_cast<float>(std::int64_t { gPreviousHoopY } - message.getPosInHoopY()) / 10.0F;
    gPreviousHoopX = message.getPosInHoopX();
    gPreviousHoopY = message.getPosInHoopY();
}

// Reacts to a request to switch threadless stitching off; one to switch it on changes nothing
// here.
void CThreadBreakDetection::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    PARI::CVariant* requested = PARI::definedValue(message.getParameter());
    if (message.getParameter() && message.getParameter()->getId() == PARI::ZEL_THREADLESS_STITCHING
        && requested != nullptr && requested->convertsTo(PARI::BOOL) && !requested->getBool())
        post(new evLTOReset);
}

const char* CThreadBreakDetection::getStateName() const
{
    const Chart& c = *mChart;
    for (const Chart::NamedLeaf* state : { static_cast<const Chart::NamedLeaf*>(&c.waitOnStart),
             static_cast<const Chart::NamedLeaf*>(&c.reset), static_cast<const Chart::NamedLeaf*>(&c.observing),
             static_cast<const Chart::NamedLeaf*>(&c.deinitialized) })
        if (state->isActive())
            return state->mName;
    return "";
}

} // namespace LTONG1
