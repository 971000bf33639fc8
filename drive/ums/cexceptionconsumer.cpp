/*
 * Turns exceptions of the system into start and stop calls on the position controller. The
 * exception callbacks call the controller directly and post an event to the chart, which tracks
 * whether an exception run is under way. In waitPosition the consumer is registered at the stop
 * window, and onWindow or stopIfInWindow stops the controller there. The entry and exit actions of
 * that state maintain mWaitingForPosition and mWindow. initialize has to come first, since it
 * registers the handler and starts the chart.
 */
#include "drive/ums/cexceptionconsumer.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cpositioncontroller.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umsevents.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <utility>

namespace UMS {

// ROOT { inActive (initial), active { init (initial), waitPosition } }
struct CExceptionConsumer::Chart : OMChart<CExceptionConsumer, Chart> {
    using OMChart::OMChart;

    class CExceptionConsumer_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CExceptionConsumer_inActive : public Leaf {
    public:
        using Leaf::Leaf;
        // Runs at the start of the chart and at each deactivation. The answer comes back through
        // onMessage and decides what allowsStart returns.
        void entryAction() override { o().send(std::string(kConditionSet), false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toActivate_CExceptionConsumer_Event::kId)
                return go(chart().active);
            return OMTakeResult::NotConsumed;
        }
    };

    class CExceptionConsumer_active : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled here for both inner states; from waitPosition the way out runs its
            // exitAction, which gives up the window.
            if (ev.getId() == toDeactivate_CExceptionConsumer_Event::kId)
                return go(chart().inActive);
            return OMTakeResult::NotConsumed;
        }
    };

    class CExceptionConsumer_init : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartException_CExceptionConsumer_Event::kId)
                return go(chart().waitPosition);
            return OMTakeResult::NotConsumed;
        }
    };

    class CExceptionConsumer_waitPosition : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().mWaitingForPosition = true;
            // The shaft may already stand in the window, so the position is tested once right
            // after registering. mWindow has to be set first, as stopIfInWindow reads it.
            o().mWindow = o().registerAtWindow(kStopWindow, true, false);
            o().stopIfInWindow();
        }
        void exitAction() override
        {
            o().mWaitingForPosition = false;
            if (o().mWindow != nullptr)
                o().registerAtWindowObject(o().mWindow, false, false);
            o().mWindow = nullptr;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A further exception while waiting keeps the registration and tests the position
            // again. Stopping the controller does not leave this state; a stop or deactivate event
            // does.
            if (ev.getId() == toStartException_CExceptionConsumer_Event::kId) {
                o().stopIfInWindow();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == toStopException_CExceptionConsumer_Event::kId)
                return go(chart().init);
            return OMTakeResult::NotConsumed;
        }
    };

    CExceptionConsumer_ROOT root { *this };
    CExceptionConsumer_inActive inActive { *this, root, OMInitial };
    CExceptionConsumer_active active { *this, root };
    CExceptionConsumer_init init { *this, active, OMInitial };
    CExceptionConsumer_waitPosition waitPosition { *this, active };
};

CExceptionConsumer::CExceptionConsumer(
    CPositionController* controller, std::uint32_t exceptionSpeed, OMThread* thread, CWindowEncoderManager* windows)
    : OMReactive(thread)
    , EXMI::CExceptionHandler(thread)
    , mArea(getExceptionConsumerArea())
    , mController(controller)
    , mExceptionSpeed(exceptionSpeed)
{
    ZEL_ASSERT(windows != nullptr);
    setWindowEncoderManager(windows);
    mChart.make(*this);
}

CExceptionConsumer::~CExceptionConsumer()
{
    // The handler is unregistered first, and a window still held must drop this object, or it
    // would call a deleted receiver.
    setRegistered(false);
    if (mWindow != nullptr)
        registerAtWindowObject(mWindow, false, false);
}

void CExceptionConsumer::initialize(SYMI::CConfirmationTokenPtr token)
{
    setRegistered(true);
    // A failed registration is reported but does not end the boot: the handler and the chart are
    // still started. The token may be empty.
    if (!isRegistered() && token)
        token->fail();
    EXMI::CExceptionHandler::start();
    if (!startBehavior() && token)
        token->fail();
}

bool CExceptionConsumer::startBehavior()
{
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

void CExceptionConsumer::setActive(bool on)
{
    if (on)
        postToChart(*this, new toActivate_CExceptionConsumer_Event());
    else
        postToChart(*this, new toDeactivate_CExceptionConsumer_Event());
}

void CExceptionConsumer::onZELMainDriveBlocked(const EXMI::CZEL_MainDriveBlocked&)
{
    ZEL_ASSERT(OMThread::current() == OMReactive::getThread());
    // Stops in any chart state, without waiting for the window; the event then ends a wait in
    // progress.
    if (mController != nullptr)
        mController->exceptionStop();
    postToChart(*this, new toStopException_CExceptionConsumer_Event());
}

void CExceptionConsumer::onException(const EXMI::IException& exception)
{
    ZEL_ASSERT(OMThread::current() == OMReactive::getThread());
    const std::int32_t severity = exception.getSeverity();
    if (severity != 1 && severity != 2)
        return;
    postToChart(*this, new toStartException_CExceptionConsumer_Event());
    if (mController != nullptr)
        mController->exceptionStart();
}

void CExceptionConsumer::onMessage(const CCVI::CMsgCCVConditionSetResult& message)
{
    // Results of other condition sets are ignored. Until the first answer mConditionSetOk is true,
    // so a start is allowed.
    if (message.mConditionName == kConditionSet)
        mConditionSetOk = message.mOk;
}

void CExceptionConsumer::onWindow(const std::string&, bool, std::int32_t, std::int32_t, UMSI::CWindow2ReceiverList*)
{
    // Without a diSpeed2 input the exception speed itself is taken, which passes the test below.
    // With an exception speed of 100 a measured 150 still stops the drive; at 151 it runs on until
    // a later call.
    auto speed = static_cast<std::int32_t>(mExceptionSpeed);
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint("diSpeed2"))
        if (IOPI::IDigitalInput* input = IOPI::asDigitalInput(points->getIOPoint("diSpeed2")))
            input->getValue(speed);
    if (mController != nullptr && static_cast<std::uint32_t>(speed) <= mExceptionSpeed + 50)
        mController->exceptionStop();
}

const char* CExceptionConsumer::getStateName() const
{
    const Chart& c = *mChart;
    // active is left out, as one of its inner states is active with it.
    const std::pair<const OMState*, const char*> states[]
        = { { &c.inActive, "inActive" }, { &c.init, "init" }, { &c.waitPosition, "waitPosition" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CExceptionConsumer::stopIfInWindow()
{
    if (mWindow != nullptr && mWindow->isInWindow() && mController != nullptr)
        mController->exceptionStop();
}

} // namespace UMS
