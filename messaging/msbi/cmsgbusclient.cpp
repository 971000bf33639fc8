#include "messaging/msbi/cmsgbusclient.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "messaging/msbi/msbievents.h"
#include "messaging/msbi/msbitrace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/tcsiassert.h"

namespace MSBI {

// ROOT { Listening }
struct CMsgBusClient::Chart : OMChart<CMsgBusClient, Chart> {
    using OMChart::OMChart;

    class CMsgBusClient_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CMsgBusClient_Listening : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evDispatchMsg::kId)
                return OMTakeResult::NotConsumed;
            // The event lets go of its reference when it ends.
            static_cast<evDispatchMsg&>(ev).getMessage().dispatchTo(o());
            return OMTakeResult::Consumed;
        }
    };

    CMsgBusClient_ROOT root { *this };
    CMsgBusClient_Listening listening { *this, root, OMInitial };
};

CMsgBusClient::CMsgBusClient(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CMsgBusClient::~CMsgBusClient()
{
    // Before the client's own part goes: the bus may be handing it a
    // message right now.
    leaveBusOnDestruction();
}

bool CMsgBusClient::startBehavior()
{
    OMThread* thread = getThread();
    if (thread == nullptr || thread == OMThread::defaultThread())
        TCSI::assertFailed("cmsgbusclient", 125);
    return OMReactive::startBehavior();
}

void CMsgBusClient::onBusMessage(IMsg& message) { queueMessage(message); }

void CMsgBusClient::queueMessage(IMsg& message)
{
    // A refused event has already been disposed of, and with it the
    // reference it took.
    if (gen(new evDispatchMsg(message)))
        return;
    const std::string name = getName();
    TCSI::CTraceArea& area = getTraceArea();
    if (area.isEnabled(TCSI::eTraceError)) {
        std::string text = "EventQueue is FULL: CMsgBusClient::dispatchMsg ";
        message.describeTo(text);
        text += " to ";
        text += name;
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
        line->writeText(text.c_str());
    }
    if (EXMI::IExmMGR* exm = EXMI::IExmMGR::getInstance())
        exm->raiseException(new EXMI::CZEL_Abort(0, name, "EventQueue is Full!"));
}

} // namespace MSBI
