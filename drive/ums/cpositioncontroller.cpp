/*
 * Turns the drive to a requested window and answers each request with results. Requests are queued
 * by onMessage() and announced by an event; the chart moves them to mPending and then to mCurrent,
 * and prepare() decides whether a move is needed. A new move passes two permissions, before-start
 * control and minimum-time manager, until startOrUpdate() sets the speed. Window notices then
 * count mCurrent.rotations down until the stop is allowed. Helpers report back through posted
 * events, and limit changes go through recompute(), which works from mSpeedToGo.
 */
#include "drive/ums/cpositioncontroller.h"

#include "drive/ums/cblockingcontroller.h"
#include "drive/ums/cdisablestartmanager.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/cexceptionconsumer.h"
#include "drive/ums/cimmediatelybeforestartcontrol.h"
#include "drive/ums/cspeeddistancemanager.h"
#include "drive/ums/cusscontrol.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umsevents.h"
#include "drive/ums/umstrace.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace UMS {

namespace {

    // Serves both as "no limit" for speeds and as the rotation count of an endless run.
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

    void traceInfo(const std::string& text)
    {
        TCSI::CTraceArea& area = getPositionControlArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, text);
    }

    // Clamps before the cast: 3000000000 becomes 2147483647 and not a negative speed, which would
    // turn the drive the other way.
    std::int32_t toRpm(std::uint32_t speed)
    {
        return static_cast<std::int32_t>(std::min<std::uint32_t>(speed, kLargest));
    }

} // namespace

// ROOT { waitForCommand (initial), waitForImmediatelyBeforeStart, waitForMinTimeMgr,
//        moving { waitForWindowReached (initial), exception } }
struct CPositionController::Chart : OMChart<CPositionController, Chart> {
    using OMChart::OMChart;

    class CPositionController_ROOT : public Root {
    public:
        using Root::Root;
        void entryAction() override { o().driveState(0); }
    };

    class CPositionController_waitForCommand : public Leaf {
    public:
        using Leaf::Leaf;
        // Exceptions are active in every state but this one: the entry switches them off and the
        // exit on again.
        void entryAction() override
        {
            if (o().mHelpers.disableStart != nullptr)
                o().mHelpers.disableStart->clearStartUnderWay();
            if (o().mHelpers.exceptions != nullptr)
                o().mHelpers.exceptions->setActive(false);
        }
        void exitAction() override
        {
            if (o().mHelpers.exceptions != nullptr)
                o().mHelpers.exceptions->setActive(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toUMSreceivedNewCommand_CPositionController_Event::kId)
                return OMTakeResult::NotConsumed;
            o().takeReceived();
            // On false the request has already been answered and its window released, so the chart
            // just stays here.
            if (!o().acceptRequest())
                return OMTakeResult::Consumed;
            return go(chart().waitForImmediatelyBeforeStart, [this] {
                // Without a before-start control the confirmation is posted at once, so the chart
                // takes the same path through the states either way.
                if (o().mHelpers.beforeStart != nullptr)
                    o().mHelpers.beforeStart->requestStart();
                else
                    o().confirmStart();
            });
        }
    };

    class CPositionController_waitForImmediatelyBeforeStart : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toDenyStart_CPositionController_Event::kId)
                return go(chart().waitForCommand, [this] { o().finish(); });
            if (ev.getId() == toUMSreceivedNewCommand_CPositionController_Event::kId) {
                o().takeReceived();
                // The permission asked for earlier is still pending and now serves the new
                // request, so it is not asked for again.
                if (o().replaceRequest())
                    return OMTakeResult::Consumed;
                return go(chart().waitForCommand, [this] { o().finish(); });
            }
            if (ev.getId() == toConfirmStart_CPositionController_Event::kId) {
                return go(chart().waitForMinTimeMgr, [this] {
                    if (o().mMinTime != nullptr)
                        o().mMinTime->wantStart();
                    else
                        o().onStartAccepted();
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CPositionController_waitForMinTimeMgr : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartRefuse_CPositionController_Event::kId) {
                // The drive has not been given a speed for this request yet, so unlike finish()
                // this path sends none. It only releases the window and the USS request that
                // acceptRequest() made.
                return go(chart().waitForCommand, [this] {
                    o().unregisterWindow();
                    o().result(-1, 4);
                    o().ussWithdrawUnlessHeld();
                });
            }
            if (ev.getId() == toStartAccept_CPositionController_Event::kId) {
                // For a new move this is the first point at which the drive gets a speed; the
                // requester learns of it by state 1.
                return go(chart().moving, [this] {
                    o().startOrUpdate();
                    o().result(1, 0);
                });
            }
            if (ev.getId() == toUMSreceivedNewCommand_CPositionController_Event::kId) {
                o().takeReceived();
                if (o().replaceRequest())
                    return OMTakeResult::Consumed;
                return go(chart().waitForCommand, [this] {
                    o().finish();
                    // The minimum-time manager still holds the start request made on entering this
                    // state, so dropping the move has to cancel it too.
                    if (o().mMinTime != nullptr)
                        o().mMinTime->cancelStart();
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CPositionController_moving : public Composite {
    public:
        using Composite::Composite;
        // Handled in the composite so that the stop works in both inner states, at normal and at
        // exception speed.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toExceptionStop_CPositionController_Event::kId)
                return go(chart().waitForCommand, [this] { o().abort(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CPositionController_waitForWindowReached : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            if (o().mHelpers.blocking != nullptr)
                o().mHelpers.blocking->startWatch();
            o().driveState(1);
        }
        // Runs on the change to the exception state as well as at the end of the move, so the
        // watch started on entry is stopped in both cases.
        void exitAction() override
        {
            if (o().mHelpers.blocking != nullptr)
                o().mHelpers.blocking->stopWatch();
            o().driveState(0);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toUMSwindowReached_CPositionController_Event::kId)
                return go(chart().waitForCommand, [this] { o().finish(); });
            if (ev.getId() == toUMSreceivedNewCommand_CPositionController_Event::kId) {
                o().takeReceived();
                if (o().newRequestWhileMoving())
                    return OMTakeResult::Consumed;
                return go(chart().waitForCommand, [this] { o().finish(); });
            }
            if (ev.getId() == toExceptionStart_CPositionController_Event::kId) {
                return go(chart().exception, [this] {
                    // Both speeds are overwritten. recompute() starts from mSpeedToGo and
                    // startOrUpdate() from mCurrent.speed, so neither a changed limit nor a window
                    // notice during the exception brings the requested speed back.
                    o().mSpeedToGo = o().mExceptionSpeed;
                    o().mCurrent.speed = o().mExceptionSpeed;
                    const std::int32_t speed = toRpm(o().mExceptionSpeed);
                    if (CWindowEncoderManager* windows = o().getWindowEncoderManager())
                        windows->setSpeed(o().mSign * speed);
                    if (o().mHelpers.blocking != nullptr)
                        o().mHelpers.blocking->setSpeed(speed);
                    o().setDriveSpeed(o().mSign * speed, 0);
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CPositionController_exception : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The new request is not prepared or started; it just takes the place of the old one,
            // which is answered as replaced. When the exception stop comes, abort() answers
            // whichever request is then in mCurrent. With the window released, no window notice
            // can apply the new request's speed meanwhile.
            if (ev.getId() == toUMSreceivedNewCommand_CPositionController_Event::kId) {
                o().takeReceived();
                o().unregisterWindow();
                o().result(-1, 3);
                o().mCurrent = o().mPending;
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CPositionController_ROOT root { *this };
    CPositionController_waitForCommand waitForCommand { *this, root, OMInitial };
    CPositionController_waitForImmediatelyBeforeStart waitForImmediatelyBeforeStart { *this, root };
    CPositionController_waitForMinTimeMgr waitForMinTimeMgr { *this, root };
    CPositionController_moving moving { *this, root };
    CPositionController_waitForWindowReached waitForWindowReached { *this, moving, OMInitial };
    CPositionController_exception exception { *this, moving };
};

CPositionController::CPositionController(OMThread* thread)
    : OMReactive(thread)
    , mParameters(std::make_unique<PARI::CPublicParamSetPacker>("UMS"))
    , mMaxSpeedObservable("Speed Max (rpm)", getPositionControlArea(), kLargest)
{
    mDisableStart = std::make_unique<CDisableStartManager>();
    mBeforeStart = std::make_unique<CImmediatelyBeforeStartControl>(*this);
    mSpeedDistance = std::make_unique<CSpeedDistanceManager>();
    mBlocking = std::make_unique<CBlockingController>(thread);
    // mHelpers holds plain pointers to objects owned by the members above. The helpers for
    // exceptions and USS follow in initialize(), so code using them checks for null.
    mHelpers.disableStart = mDisableStart.get();
    mHelpers.beforeStart = mBeforeStart.get();
    mHelpers.speedDistance = mSpeedDistance.get();
    mHelpers.blocking = mBlocking.get();
    mChart.make(*this);
}

// Ends the window registration, so no notice is sent to a destroyed receiver.
CPositionController::~CPositionController() { unregisterWindow(); }

bool CPositionController::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Both results are taken before they are combined: the parameters are loaded and published
    // even if loading the object failed.
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    const bool published = mParameters->loadAndPublish();
    return loaded && published;
}

// Can be repeated: consumer, USS control and behaviors are created or started only if that has not
// happened yet, and a helper already set in mHelpers is kept. The chart starts last, when helpers
// and limits are in place.
void CPositionController::initialize(SYMI::CConfirmationTokenPtr token)
{
    registerLimit("Speed");
    registerLimit("Acceleration");
    mSpeedDistance->setWindowEncoderManager(getWindowEncoderManager());
    if (mExceptionConsumer == nullptr && getWindowEncoderManager() != nullptr) {
        mExceptionConsumer = std::make_unique<CExceptionConsumer>(
            this, mExceptionSpeed, OMReactive::getThread(), getWindowEncoderManager());
        mExceptionConsumer->initialize(token);
        if (mHelpers.exceptions == nullptr)
            mHelpers.exceptions = mExceptionConsumer.get();
    }
    if (mUss == nullptr) {
        mUss = std::make_unique<CUSSControl>();
        if (mHelpers.uss == nullptr)
            mHelpers.uss = mUss.get();
    }
    if (!mBlocking->isBehaviorStarted()) {
        const bool started = mBlocking->startBehavior();
        ZEL_ASSERT(started);
    }
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint("diSpeed2"))
        mSpeed = IOPI::asDigitalInput(points->getIOPoint("diSpeed2"));
    bool ready = mSpeed != nullptr;
    // enable() is called even if startup() failed. A missing or failing input marks the token as
    // failed, but initialization goes on.
    if (ready) {
        const bool started = mSpeed->startup();
        const bool enabled = mSpeed->enable();
        ready = started && enabled;
    }
    if (!ready && token)
        token->fail();
    mSpeedLimit = getLimitInt("Speed", true);
    mAccelerationLimit = getLimitInt("Acceleration", true);
    if (!isBehaviorStarted())
        startBehavior();
}

bool CPositionController::startBehavior()
{
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

// These calls only queue an event, so they never change the chart from inside a caller's stack.
// Whether the event counts depends on the state in which it is taken: a confirmation that arrives
// after a return to waitForCommand, for example, is not consumed.
void CPositionController::confirmStart() { post(new toConfirmStart_CPositionController_Event()); }
void CPositionController::denyStart() { post(new toDenyStart_CPositionController_Event()); }
void CPositionController::exceptionStart() { post(new toExceptionStart_CPositionController_Event()); }
void CPositionController::exceptionStop() { post(new toExceptionStop_CPositionController_Event()); }
void CPositionController::onStartAccepted() { post(new toStartAccept_CPositionController_Event()); }
void CPositionController::onStartRefused() { post(new toStartRefuse_CPositionController_Event()); }

// Caps the value by the parameter if that can be read, then applies it to a running move at once.
// useBrake matters when the speed falls: recompute() picks the ramp step by it.
void CPositionController::setMaxSpeed(std::int32_t rpm, bool useBrake)
{
    std::int32_t limit = kLargest;
    if (PARI::getIntParameterValue(PARI::ZEL_SPEED_LIMIT, limit))
        rpm = std::min(rpm, limit);
    mMaxSpeed = rpm;
    mMaxSpeedObservable.value = rpm;
    mUseBrake = useBrake;
    recompute();
}

void CPositionController::onMessage(const UMSI::CMsgUMSMoveToWindow& message)
{
    // The event carries no data, so queue and events must stay in step: one entry and one event
    // per message. That is why every state handling the event calls takeReceived() first. Several
    // requests arriving together are thus taken one by one, in order.
    CRequest& request = mReceived.emplace_back();
    request.direction = message.mDirection;
    // The sequence number becomes the id in the results, by which a requester recognizes its own
    // move.
    request.id = static_cast<std::int32_t>(message.getSequenceNumber());
    request.rampStep = 0;
    request.speed = message.mSpeed;
    request.rotations = static_cast<std::int32_t>(std::min<std::uint32_t>(message.mRotations, kLargest));
    request.softStop = message.mSoftStop;
    request.windowName = message.mWindowName;
    post(new toUMSreceivedNewCommand_CPositionController_Event());
}

void CPositionController::takeReceived()
{
    if (mReceived.empty())
        return;
    mPending = std::move(mReceived.front());
    mReceived.pop_front();
}

void CPositionController::onMessage(const CCVI::CMsgCCVLimit& message)
{
    // A withdrawn maximum arrives with the new effective maximum as its
    // value: taking it lifts the limit again.
    if (!message.mSet && !message.mMax)
        return;
    if (message.mName == "Speed") {
        mSpeedLimit = message.getValueInt();
        recompute();
    } else if (message.mName == "Acceleration") {
        // Just stored: a ramp already under way is left alone, and rampStepFor() uses the value
        // from the next speed change on.
        mAccelerationLimit = message.getValueInt();
    }
}

// Counts rotations at the exits and decides about the stop at the entries. A request with a
// direction and 3 rotations starts at 2: the first exit makes it 1, the second makes it 0 and
// slows the drive for the stop, and the next entry checks the distance. A count of -1 stops at the
// entry without that check.
void CPositionController::onWindow(
    const std::string&, bool inWindow, std::int32_t, std::int32_t, UMSI::CWindow2ReceiverList*)
{
    std::int32_t& rotations = mCurrent.rotations;
    if (inWindow) {
        if (rotations < 0) {
            post(new toUMSwindowReached_CPositionController_Event());
        } else if (rotations == 0) {
            if (stopDistanceCheck()) {
                post(new toUMSwindowReached_CPositionController_Event());
            } else {
                // Too fast to stop inside the window, so the drive goes round once more at a speed
                // limited for the stop. The count is changed only afterwards, because
                // limitByHelpers() applies the window's limit only while it is 0. With -1 the next
                // entry ends the move in any case.
                startOrUpdate();
                if (mStopAfterOneRotation)
                    rotations = -1;
            }
        }
        return;
    }
    if (rotations > 0 && --rotations == 0)
        startOrUpdate();
}

// Names the active leaf; the composite is not listed because one of its two leaves stands for it.
// The result is empty while no leaf is active.
const char* CPositionController::getStateName() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[] = { { &c.waitForCommand, "waitForCommand" },
        { &c.waitForImmediatelyBeforeStart, "waitForImmediatelyBeforeStart" },
        { &c.waitForMinTimeMgr, "waitForMinTimeMgr" }, { &c.waitForWindowReached, "waitForWindowReached" },
        { &c.exception, "exception" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CPositionController::describe(SERI::ISerContext& sink)
{
    // The attributes refer to the members by address. The two nested objects exist from the
    // constructor on, so this works before initialize().
    SERI::CSimpleAttribute<std::uint32_t> exception("ExceptionSpeed", &mExceptionSpeed, false);
    sink.addSimpleAttribute(exception);
    SERI::CSimpleAttribute<std::uint32_t> timeout("TimeoutMs", &mTimeoutMs, false);
    sink.addSimpleAttribute(timeout);
    SERI::CSimpleAttribute<std::uint32_t> acc("MinTimeAcc", &mMinTimeAcc, false);
    sink.addSimpleAttribute(acc);
    SERI::CSimpleAttribute<bool> stop("StopAfterOneRotation", &mStopAfterOneRotation, false);
    sink.addSimpleAttribute(stop);
    SERI::CComplexAttribute blocking("BlockingController", mBlocking.get());
    sink.addComplexAttribute(blocking);
    SERI::CComplexAttribute speeds("SpeedDistanceManager", mSpeedDistance.get());
    sink.addComplexAttribute(speeds);
}

// Turns mCurrent into its working form and registers at the window. NoMove means that there is
// nothing to drive: a stop was requested or the drive is already in the window. On NoMove and Move
// the registration may remain, and releasing it is up to the caller.
CPositionController::EPrepared CPositionController::prepare()
{
    CRequest& r = mCurrent;
    if (r.windowName == kStopWindow) {
        if (r.direction == 0)
            r.direction = 1;
        return EPrepared::NoMove;
    }
    // No name means an endless run. The rotations field then carries the ramp step: 40 is moved to
    // rampStep and the count becomes kLargest. No window is registered, so no notice ever counts
    // it down, and a soft stop does not apply.
    if (r.windowName.empty()) {
        r.rampStep = r.rotations;
        r.rotations = kLargest;
        r.softStop = false;
        if (r.direction == 0)
            r.direction = 1;
        return EPrepared::Move;
    }
    // Callers release the previous window first; otherwise its registration would be lost when
    // mWindow is overwritten.
    ZEL_ASSERT(mWindow == nullptr);
    // The name comes from the request: unknown is refused, not asserted.
    mWindow = registerAtWindow(r.windowName, true, false);
    if (mWindow == nullptr)
        return EPrepared::UnknownWindow;
    r.rampStep = 0;
    if (r.direction != 0) {
        // 0 rotations means the next entry, or no move at all if the drive is already inside. 1
        // becomes 0 and always moves, even from inside the window, up to the next entry that
        // passes the distance check.
        if (r.rotations == 0) {
            r.rotations = -1;
            return mWindow->isInWindow() ? EPrepared::NoMove : EPrepared::Move;
        }
        --r.rotations;
        return EPrepared::Move;
    }
    if (mWindow->isInWindow())
        return EPrepared::NoMove;
    std::int32_t position = 0;
    CWindowEncoderManager* windows = getWindowEncoderManager();
    // Without a position the direction stays 0, which startOrUpdate() runs as 1.
    if (windows == nullptr || !windows->readEncoderPosition(position))
        return EPrepared::Move;
    const auto size = static_cast<std::int32_t>(windows->getEncoderSize());
    const auto start = static_cast<std::int32_t>(mWindow->getCurrentStart());
    const auto stop = static_cast<std::int32_t>(mWindow->getCurrentStop());
    const std::int32_t ahead = (start - position) % size;
    const std::int32_t behind = (position - stop) % size;
    r.direction = std::abs(behind) >= std::abs(ahead) ? 1 : -1;
    return EPrepared::Move;
}

std::int32_t CPositionController::limitByHelpers(std::int32_t s)
{
    // The window limits the speed only on the last approach, when the count is 0. Earlier passes
    // and endless runs keep their speed.
    if (mWindow != nullptr && mCurrent.rotations == 0 && mHelpers.speedDistance != nullptr)
        s = std::min(s, mHelpers.speedDistance->getAllowedSpeed(*mWindow));
    if (mHelpers.exceptions != nullptr && mHelpers.exceptions->hasException())
        s = std::min(s, toRpm(mExceptionSpeed));
    return s;
}

// Replaces the step only when the drive is to get faster and the acceleration limit is below 100.
// With a limit of 30, steps 0, 1 and 50 become 30, while 20 is kept. When slowing down the step
// passes unchanged.
std::int32_t CPositionController::rampStepFor(std::int32_t s, std::int32_t step)
{
    if (mDrive != nullptr && static_cast<std::int64_t>(mDrive->getCurrentSpeed()) < s && mAccelerationLimit < 100
        && (step <= 1 || step > mAccelerationLimit))
        step = mAccelerationLimit;
    return step;
}

void CPositionController::setDriveSpeed(std::int32_t s, std::int32_t step)
{
    if (mDrive != nullptr)
        mDrive->setSpeed(s, step);
}

// Applies mCurrent to encoder manager, blocking control and drive. The lowest limit wins: a
// request for 800 with mMaxSpeed 600 and mSpeedLimit 700 gives 600, or -600 for direction -1.
// Blocking control gets the value without the sign. A stop takes the same path with speed 0.
void CPositionController::startOrUpdate()
{
    mSign = mCurrent.direction == -1 ? -1 : 1;
    mSpeedToGo = mCurrent.speed;
    std::int32_t s = std::min({ toRpm(mCurrent.speed), mMaxSpeed, mSpeedLimit });
    s = limitByHelpers(s);
    if (CWindowEncoderManager* windows = getWindowEncoderManager())
        windows->setSpeed(mSign * s);
    const std::int32_t step = rampStepFor(s, mCurrent.rampStep);
    if (mHelpers.blocking != nullptr)
        mHelpers.blocking->setSpeed(s);
    setDriveSpeed(mSign * s, step);
}

void CPositionController::recompute()
{
    // finish() and abort() leave 0 here, so a changed limit cannot start a standing drive.
    if (mSpeedToGo == 0)
        return;
    std::int32_t s = limitByHelpers(toRpm(mSpeedToGo));
    s = std::min({ s, mMaxSpeed, mSpeedLimit });
    std::int32_t step = 0;
    // A rising speed uses the configured step, still subject to the acceleration limit. When the
    // speed falls or stays, mUseBrake picks step 0, otherwise it is 1.
    if (mDrive != nullptr && static_cast<std::int64_t>(mDrive->getCurrentSpeed()) < s)
        step = rampStepFor(s, static_cast<std::int32_t>(mMinTimeAcc));
    else
        step = mUseBrake ? 0 : 1;
    setDriveSpeed(mSign * s, step);
    if (mHelpers.blocking != nullptr)
        mHelpers.blocking->setSpeed(s);
    if (CWindowEncoderManager* windows = getWindowEncoderManager())
        windows->setSpeed(mSign * s);
}

// Tells whether the drive can stop before it leaves the window, by comparing the measured speed
// with the speed allowed for the remaining distance. With no window or encoder manager there is
// nothing to compare and the stop is allowed.
bool CPositionController::stopDistanceCheck()
{
    CWindowEncoderManager* windows = getWindowEncoderManager();
    if (mWindow == nullptr || windows == nullptr)
        return true;
    std::uint32_t start = mWindow->getCurrentStart();
    std::uint32_t stop = mWindow->getCurrentStop();
    const std::uint32_t size = windows->getEncoderSize();
    // With no speed input this value remains, so the check fails for any ordinary allowed speed.
    std::int32_t measured = kLargest;
    if (mSpeed != nullptr)
        mSpeed->getValue(measured);
    std::int32_t read = 0;
    windows->readEncoderPosition(read);
    auto position = static_cast<std::uint32_t>(read);
    const std::int32_t dir = windows->getDirection();
    // Unrolls a window across zero: with size 1000, start 950 and stop 50, the stop becomes 1050.
    if (stop < start)
        stop += size;
    std::uint32_t distance = 0;
    // The window covers the whole circle, so a full turn is available wherever the drive is.
    if (stop - start == size - 1) {
        distance = size;
    } else if (dir == -1) {
        // Backwards the window is left at its start. In the window from 950 to 1050, position 20
        // counts as 1020, which leaves a distance of 70.
        if (position < start)
            position += size;
        distance = position - start;
    } else {
        // Inside the part of a window across zero that lies after zero the
        // position counts from the window's start, as its stop does.
        if (stop >= size && position < start && position + size <= stop)
            position += size;
        // The position is past the stop, so the next pass is meant: start 100, stop 120 and
        // position 130 give 1120 - 130 = 990.
        if (stop < position) {
            start += size;
            stop += size;
        }
        distance = stop - position;
    }
    if (distance > size)
        getPositionControlArea().traceText(TCSI::eTraceError, "distance calculation wrong!!!");
    std::uint32_t allowed = mHelpers.speedDistance != nullptr
        ? mHelpers.speedDistance->getAllowedSpeedForDistance(distance)
        : static_cast<std::uint32_t>(kLargest);
    // Grants a tenth more, so 500 allows 550. The sum is unsigned because even kLargest plus its
    // tenth, 2362232011, fits there but not in a signed value.
    allowed += allowed / 10;
    const bool ok = static_cast<std::uint32_t>(measured) <= allowed;
    if (!ok)
        traceInfo("Distance: " + std::to_string(distance) + "Allowed max Speed: " + std::to_string(allowed)
            + ". To fast to stop!");
    traceInfo("testPositionSpeed: start=" + std::to_string(start) + " stop=" + std::to_string(stop)
        + " Position =" + std::to_string(position) + " dir =" + std::to_string(dir));
    traceInfo("testPositionSpeed: distance=" + std::to_string(distance) + " Speed=" + std::to_string(measured)
        + " ret=" + (ok ? "1" : "0"));
    return ok;
}

// Returns true only if a move is to be started; window and USS request are then held. On false the
// request has been answered here. mCurrent is set first because result() takes the id from it.
bool CPositionController::acceptRequest()
{
    mCurrent = mPending;
    if (mHelpers.disableStart != nullptr && mHelpers.disableStart->checkStart()) {
        result(-1, 4);
        mHelpers.disableStart->clearStartUnderWay();
        return false;
    }
    const EPrepared prepared = prepare();
    auto clearUnderWay = [this] {
        if (mHelpers.disableStart != nullptr)
            mHelpers.disableStart->clearStartUnderWay();
    };
    if (prepared == EPrepared::UnknownWindow) {
        result(-1, 4);
        clearUnderWay();
        return false;
    }
    if (prepared == EPrepared::Move) {
        if (mHelpers.uss != nullptr && !mHelpers.uss->request(mCurrent.softStop)) {
            unregisterWindow();
            clearUnderWay();
            result(-1, 5);
            return false;
        }
        // The USS request was granted just above, so this refusal also has to withdraw it.
        // Clearing softStop keeps the refused request from counting as a soft stop.
        if (mHelpers.exceptions != nullptr && !mHelpers.exceptions->allowsStart()) {
            if (mHelpers.blocking != nullptr)
                mHelpers.blocking->raiseBlocking();
            unregisterWindow();
            clearUnderWay();
            result(-1, 6);
            mCurrent.softStop = false;
            if (mHelpers.uss != nullptr)
                mHelpers.uss->withdraw();
            return false;
        }
        return true;
    }
    // Nothing to drive, so the request is finished at once with state 0, and a soft stop still
    // makes its USS request.
    unregisterWindow();
    if (mHelpers.uss != nullptr)
        mHelpers.uss->request(mCurrent.softStop);
    ussWithdrawUnlessHeld();
    result(0, mCurrent.softStop ? 5 : 0);
    clearUnderWay();
    return false;
}

// Replaces a request whose move has not started. The old one is answered before mCurrent is
// overwritten, since the answer needs its id. On false the caller runs finish(), and mAnswered
// keeps it from answering an unknown window a second time.
bool CPositionController::replaceRequest()
{
    unregisterWindow();
    result(-1, 3);
    mCurrent = mPending;
    const EPrepared prepared = prepare();
    if (prepared == EPrepared::UnknownWindow) {
        result(-1, 4);
        mAnswered = true;
        ussWithdrawUnlessHeld();
        return false;
    }
    if (prepared == EPrepared::Move) {
        if (mHelpers.uss != nullptr)
            mHelpers.uss->request(mCurrent.softStop);
        return true;
    }
    ussWithdrawUnlessHeld();
    return false;
}

// Ends a move normally: speed 0, window released, one answer unless it was already given.
// exchange() also resets the flag, so the next request gets its answer.
void CPositionController::finish()
{
    mCurrent.speed = 0;
    startOrUpdate();
    unregisterWindow();
    if (!std::exchange(mAnswered, false))
        result(0, mCurrent.softStop ? 5 : 0);
    ussWithdrawUnlessHeld();
}

void CPositionController::abort()
{
    mCurrent.speed = 0;
    startOrUpdate();
    // An aborted move holds no soft stop, so USS is withdrawn outright here, where finish() leaves
    // a held one in place.
    mCurrent.softStop = false;
    if (mHelpers.uss != nullptr)
        mHelpers.uss->request(false);
    unregisterWindow();
    result(-1, 6);
    if (mHelpers.uss != nullptr)
        mHelpers.uss->withdraw();
}

bool CPositionController::newRequestWhileMoving()
{
    unregisterWindow();
    result(-1, 3);
    mCurrent = mPending;
    const EPrepared prepared = prepare();
    bool goesOn = true;
    if (prepared == EPrepared::UnknownWindow) {
        result(-1, 4);
        goesOn = false;
    } else if (prepared == EPrepared::Move) {
        // The drive is already turning, so the new move takes effect at once, without asking for
        // the start permissions again.
        startOrUpdate();
        result(1, 0);
    } else if (mWindow != nullptr) {
        // Already inside the new target window. If the drive is too fast to stop there, the move
        // goes on and ends at a later entry.
        if (stopDistanceCheck()) {
            unregisterWindow();
            goesOn = false;
        } else {
            result(1, 0);
            startOrUpdate();
        }
    } else {
        // Without a window this was a stop request; the caller brings the drive to rest through
        // finish().
        goesOn = false;
    }
    if (mHelpers.uss != nullptr)
        mHelpers.uss->request(mCurrent.softStop);
    if (!goesOn) {
        ussWithdrawUnlessHeld();
        // An unknown window was answered already.
        mAnswered = prepared == EPrepared::UnknownWindow;
    }
    return goesOn;
}

// May be called when nothing is registered. Resetting the pointer is what lets prepare() register
// again.
void CPositionController::unregisterWindow()
{
    if (mWindow == nullptr)
        return;
    registerAtWindowObject(mWindow, false, false);
    mWindow = nullptr;
}

// Answers for the request in mCurrent, so it has to run before that is replaced. The count goes
// out unsigned: -1 is sent as 4294967295.
void CPositionController::result(std::int32_t state, std::int32_t reason)
{
    UMSI::CMsgUMSResult::CMsgUMSResultSender::send(
        mCurrent.id, state, static_cast<std::uint32_t>(mCurrent.rotations), reason);
}

void CPositionController::driveState(std::int32_t state)
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(state);
}

void CPositionController::ussWithdrawUnlessHeld()
{
    if (mHelpers.uss != nullptr)
        mHelpers.uss->withdrawUnlessHeld();
}

void CPositionController::post(OMEvent* ev)
{
    const bool posted = gen(ev);
    ZEL_ASSERT(posted);
}

} // namespace UMS
