#include "machine/mssom2/cvfmobserver.h"

#include "machine/vfm/ckeycodehandler.h"
#include "oxf/OMChart.h"

namespace MSSOM2 {

using Observer = CManualSpeedSensor::CVFMObserver;

// ROOT { idle (initial), waitUss }
struct Observer::Chart : OMChart<Observer, Chart> {
    using OMChart::OMChart;

    class CVFMObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CVFMObserver_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toButtonReleased)
                return go(*this, [this] { o().mSensor.onVirtualFunction(o().mReleaseCode); });
            if (ev.getId() == toButtonPressed) {
                if (!USSI::CMsgUSSState::getLastActive())
                    return go(chart().waitUss);
                o().mSensor.onVirtualFunction(o().mPressCode);
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CVFMObserver_waitUss : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toButtonReleased)
                return go(chart().idle, [this] { o().mSensor.onVirtualFunction(o().mReleaseCode); });
            if (ev.getId() == toUSSActivated) {
                if (!USSI::CMsgUSSState::getLastActive())
                    return OMTakeResult::Consumed;
                return go(chart().idle, [this] { o().mSensor.onVirtualFunction(o().mPressCode); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CVFMObserver_ROOT root { *this };
    CVFMObserver_idle idle { *this, root, OMInitial };
    CVFMObserver_waitUss waitUss { *this, root };
};

Observer::CVFMObserver(CManualSpeedSensor& sensor, std::uint16_t pressCode, std::uint16_t releaseCode, OMThread* thread)
    : OMReactive(thread)
    , mSensor(sensor)
    , mPressCode(pressCode)
    , mReleaseCode(releaseCode)
    , mHandler(std::make_unique<VFM::CKeyCodeHandler>())
{
    mChart.make(*this);
}

Observer::~CVFMObserver() { mHandler->unregisterStateObserver(this); }

void Observer::start()
{
    if (!mHandler->isBehaviorStarted())
        mHandler->startBehavior();
    mHandler->registerStateObserver(this, mPressCode, mReleaseCode);
    if (!isBehaviorStarted())
        startBehavior();
}

void Observer::stop() { mHandler->unregisterStateObserver(this); }

void Observer::onStateEntered(std::uint16_t) { raise(toButtonPressed); }

void Observer::onStateExited(std::uint16_t) { raise(toButtonReleased); }

void Observer::onMessage(const USSI::CMsgUSSState& message)
{
    if (message.mActive)
        raise(toUSSActivated);
}

void Observer::raise(std::int16_t id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

} // namespace MSSOM2
