#include "asl/asl/cstopmeasurement.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/ivsrfootcb.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <cstdio>

namespace ASL {

// ROOT { working (initial), terminationPrepared }
struct CStopMeasurement::Chart : OMChart<CStopMeasurement, Chart> {
    using OMChart::OMChart;

    class CStopMeasurement_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CStopMeasurement_working : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLCheckResult::kId:
                o().evaluate();
                return OMTakeResult::Consumed;
            case evASLDoPrepareTerminate::kId:
                return go(chart().terminationPrepared);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CStopMeasurement_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CStopMeasurement_ROOT root { *this };
    CStopMeasurement_working working { *this, root, OMInitial };
    CStopMeasurement_terminationPrepared terminationPrepared { *this, root };
};

CStopMeasurement::CStopMeasurement(OMThread* thread, CVSRReader* reader, CVSRWriter* writer)
    : OMReactive(thread)
    , CVsrSingleCommand(reader, writer, SShape { "CStopMeasurement", 1, kDefaultTimeoutMs, true })
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    setRequest(&mRequestByte, 1);
    mChart.make(*this);
}

CStopMeasurement::~CStopMeasurement() = default;

void CStopMeasurement::onStreamReceived()
{
    const bool posted = gen(new evASLCheckResult());
    ZEL_ASSERT(posted);
}

void CStopMeasurement::evaluate()
{
    const std::uint8_t byte = answer(0);
    if (byte != kAck && byte != 'a' && byte != 'p') {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", byte);
        trace(TCSI::eTraceError, std::string("CStopMeasurement failed. Received Data: ") + text);
        reject();
        return;
    }
    // 'p': the foot restarted into its bootloader.
    if (byte == 'p')
        trace(TCSI::eTraceError, "VSR-FOOT reset.");
    mCallback->commandDone();
    finish();
}

void CStopMeasurement::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    const bool posted = gen(new evASLDoPrepareTerminate(std::move(token)));
    ZEL_ASSERT(posted);
}

bool CStopMeasurement::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL
