#include "machine/mssom2/cfootcontrolsensorobserver.h"

#include "io/iopi/ianaloginput.h"
#include "io/uhd/canaloginputpoller.h"
#include "machine/mssom2/mssom2trace.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace MSSOM2 {

using Observer = CManualSpeedSensor::CFootControlSensorObserver;

// ROOT { idle (initial), waitUSS }
struct Observer::Chart : OMChart<Observer, Chart> {
    using OMChart::OMChart;

    class CFootControlSensorObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CFootControlSensorObserver_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toPressFC) {
                if (!USSI::CMsgUSSState::getLastActive())
                    return go(chart().waitUSS);
                o().passOn();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == toReleaseFC)
                return go(*this, [this] { o().passOn(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CFootControlSensorObserver_waitUSS : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toUSSActive) {
                if (!USSI::CMsgUSSState::getLastActive())
                    return OMTakeResult::Consumed;
                return go(chart().idle, [this] { o().passOn(); });
            }
            if (ev.getId() == toReleaseFC)
                return go(chart().idle, [this] { o().passOn(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CFootControlSensorObserver_ROOT root { *this };
    CFootControlSensorObserver_idle idle { *this, root, OMInitial };
    CFootControlSensorObserver_waitUSS waitUSS { *this, root };
};

Observer::CFootControlSensorObserver(CManualSpeedSensor& sensor, OMThread* thread)
    : OMReactive(thread)
    , mSensor(sensor)
{
    mChart.make(*this);
}

Observer::~CFootControlSensorObserver() = default;

void Observer::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> r0("Range0Inactive", &mRange0Inactive, false);
    sink.addSimpleAttribute(r0);
    SERI::CSimpleAttribute<std::uint32_t> r1("Range1Undefined", &mRange1Undefined, false);
    sink.addSimpleAttribute(r1);
    SERI::CSimpleAttribute<std::uint32_t> r2("Range2Backward", &mRange2Backward, false);
    sink.addSimpleAttribute(r2);
    SERI::CSimpleAttribute<std::uint32_t> r3("Range3Undefined", &mRange3Undefined, false);
    sink.addSimpleAttribute(r3);
    SERI::CSimpleAttribute<std::uint32_t> r4("Range4ForwardMin", &mRange4ForwardMin, false);
    sink.addSimpleAttribute(r4);
    SERI::CSimpleAttribute<std::uint32_t> r5("Range5ForwardPercentage", &mRange5ForwardPercentage, false);
    sink.addSimpleAttribute(r5);
    SERI::CSimpleAttribute<std::uint16_t> filter("FilterCount", &mFilterCount, false);
    sink.addSimpleAttribute(filter);
}

void Observer::readFrom(SERI::IInputStreamer& streamer)
{
    IComplexType::readFrom(streamer);
    if (streamer.isGood() && (mFilterCount == 0 || mFilterCount > UHD::CAnalogInputPoller::kMaxFilterCount)) {
        trace(TCSI::eTraceError,
            std::string(kClassName) + ": FilterCount " + std::to_string(mFilterCount) + " outside 1 to 10");
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

Observer::CReading Observer::classify(std::int32_t reading, std::int32_t rangeMin, std::int32_t rangeMax) const
{
    CReading out;
    const std::int64_t r = reading;
    if (r >= mRange3Undefined) {
        // Signed, and clamped to the range: a positive minimum cannot wrap.
        const std::int64_t span = static_cast<std::int64_t>(mRange5ForwardPercentage) - mRange4ForwardMin;
        const std::int64_t above = std::max<std::int64_t>(
            0, std::max<std::int64_t>(r, mRange4ForwardMin) - static_cast<std::int64_t>(mRange4ForwardMin) - rangeMin);
        const std::int64_t width = std::max<std::int64_t>(0, static_cast<std::int64_t>(rangeMax) - rangeMin);
        std::int64_t value = span > 0 ? above * width / span : rangeMax;
        value = std::clamp<std::int64_t>(value, 0, std::max(rangeMax, 0));
        out.zone = eZoneForward;
        out.value = static_cast<std::uint32_t>(value);
        out.publishes = true;
        out.position = rangeMax > 0 ? static_cast<std::int32_t>(value * 100 / rangeMax) : 0;
    } else if (r < mRange0Inactive) {
        out.zone = eZoneInactive;
        out.publishes = true;
    } else if (r < mRange1Undefined) {
        out.value = static_cast<std::uint32_t>(reading);
    } else if (r < mRange2Backward) {
        out.zone = eZoneBackKick;
        out.publishes = true;
        out.position = -1;
    }
    return out;
}

void Observer::start(SYMI::CConfirmationTokenPtr token)
{
    if (mInput == nullptr) {
        TCSI::assertFailed("cfootcontrolsensorobserver", __LINE__);
        return;
    }
    mInput->startup();
    mInput->enable();
    mPoller = std::make_unique<UHD::CAnalogInputPoller>(
        mPollingRateMs, mFilterCount, 0, this, mInput, OMReactive::getThread());
    mPoller->initialize(token);
    startBehavior();
}

void Observer::startPolling()
{
    if (mPoller != nullptr)
        mPoller->start();
}

void Observer::stopPolling()
{
    if (mPoller != nullptr)
        mPoller->stop();
}

void Observer::onInputValue(std::int32_t value)
{
    const CReading reading = classify(value, mInput->getRangeMin(), mInput->getRangeMax());
    if (reading.publishes)
        mPublisher.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SRC_FOOT_CONTROL_POSITION, new PARI::CVariant(reading.position),
                new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 100 }))));
    if (reading.zone == mZone && reading.value == mValue)
        return;
    mZone = reading.zone;
    mValue = reading.value;
    raise(mZone == eZoneInactive ? toReleaseFC : toPressFC);
}

void Observer::onMessage(const USSI::CMsgUSSState& message)
{
    if (message.mActive)
        raise(toUSSActive);
}

void Observer::passOn() { mSensor.onPedalReading(mValue, mZone); }

void Observer::raise(std::int16_t id)
{
    OMEvent ev(id, this);
    dispatchNow(ev);
}

} // namespace MSSOM2
