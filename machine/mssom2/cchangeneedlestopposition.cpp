#include "machine/mssom2/cchangeneedlestopposition.h"

#include "oxf/OMChart.h"

namespace MSSOM2 {

using Changer = CManualSpeedSensor::CChangeNeedleStopPosition;

// ROOT { idle (initial), pressed (the hold time on the message timer) }
struct Changer::Chart : OMChart<Changer, Chart> {
    using OMChart::OMChart;

    class CChangeNeedleStopPosition_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CChangeNeedleStopPosition_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toButtonPressed)
                return go(chart().pressed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CChangeNeedleStopPosition_pressed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            if (o().mHoldMs > 0)
                o().startTimerOnce(o().mHoldMs);
        }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toButtonReleased)
                return go(chart().idle);
            if (ev.getId() == toToggleStopPosition)
                return go(chart().idle, [this] { o().send(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CChangeNeedleStopPosition_ROOT root { *this };
    CChangeNeedleStopPosition_idle idle { *this, root, OMInitial };
    CChangeNeedleStopPosition_pressed pressed { *this, root };
};

Changer::CChangeNeedleStopPosition(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

Changer::~CChangeNeedleStopPosition() = default;

void Changer::onMessage(const MSGI::CMsgTimer&) { raise(toToggleStopPosition); }

void Changer::raise(std::int16_t id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

} // namespace MSSOM2
