#include "parameters/pac/cparametercontroller.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "messaging/spdi/cportevent.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMChart.h"
#include "parameters/pac/pacevents.h"
#include "parameters/pac/pactrace.h"
#include "parameters/pari/cparaminfo.h"
#include "trace/tcsi/tcsiassert.h"

namespace PAC {

namespace {
    // The length field of a datagram's text.
    constexpr std::size_t kMaxText = 65535;
} // namespace

// ROOT { initialized }
struct CParameterController::Chart : OMChart<CParameterController, Chart> {
    using OMChart::OMChart;

    class CParameterController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CParameterController_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evPACSerialProtokollReceived>(
                o(), o().mReceivedPending, { &o().mSentPending, &o().mFailedPending }, "cparametercontroller", 170);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evPACSerialProtokollReceived::kId:
                o().mReceivedPending.store(false);
                o().processReceived();
                return OMTakeResult::Consumed;
            case evPACSerialProtokollConnectionFailed::kId:
                o().mFailedPending.store(false);
                o().stopListening();
                return OMTakeResult::Consumed;
            case evPACSerialProtokollSent::kId:
                o().mSentPending.store(false);
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CParameterController_ROOT root { *this };
    CParameterController_initialized initialized { *this, root, OMInitial };
};

CParameterController::CParameterController(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CParameterController::~CParameterController() { mPort.reset(); }

bool CParameterController::openPort()
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol == nullptr)
        return false;
    mPort = protocol->openPort(kPortId, this);
    return mPort != nullptr;
}

bool CParameterController::closePort()
{
    if (!mPort)
        return false;
    if (SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance())
        protocol->closePort(*mPort);
    mPort.reset();
    return true;
}

void CParameterController::onConnectionFailed()
{
    SPDI::postPortEvent<evPACSerialProtokollConnectionFailed>(*this, mFailedPending, "cparametercontroller", 164);
}

void CParameterController::onLinkDown()
{
    SPDI::postPortEvent<evPACSerialProtokollConnectionFailed>(*this, mFailedPending, "cparametercontroller", 164);
}

void CParameterController::onReceived()
{
    SPDI::postPortEvent<evPACSerialProtokollReceived>(*this, mReceivedPending, "cparametercontroller", 170);
}

void CParameterController::onSent()
{
    SPDI::postPortEvent<evPACSerialProtokollSent>(*this, mSentPending, "cparametercontroller", 176);
}

void CParameterController::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    sendValue(message.getParameter());
}

void CParameterController::processReceived()
{
    if (!mPort) {
        TCSI::assertFailed("cparametercontroller", 261);
        return;
    }
    for (SPDI::CTypedReaderPtr datagram = mPort->getNextReceived(); !datagram.isEmpty();
         datagram = mPort->getNextReceived())
        handleCommand(*datagram);
}

void CParameterController::handleCommand(BTI::ITypedReader& datagram)
{
    // What the payload does not hold reads as 0. Only the fields the command
    // carries are read, so that a whole request traces no short read.
    std::uint32_t code = 0;
    std::int32_t id = 0;
    std::int32_t value = 0;
    datagram.readULong(code);
    if (code == eStartListen || code == eStopListen || code == eChange || code == eSave)
        datagram.readLong(id);
    if (code == eChange)
        datagram.readLong(value);
    const std::string idText = std::to_string(id);

    switch (code) {
    case eStartListen:
        trace(TCSI::eTraceInfo, "Start listen Parameter " + idText);
        // The id comes from the PC: one without a slot is refused there.
        if (listenToParameter(id, true)) {
            const PARI::CParameterPtr latest = PARI::getParameter(id);
            if (!latest.isNull())
                sendValue(latest);
        } else {
            trace(TCSI::eTraceError, "Parameter " + idText + " cannot be listened to");
        }
        break;
    case eStopListen:
        trace(TCSI::eTraceInfo, "Stop listen Parameter " + idText);
        if (!listenToParameter(id, false))
            trace(TCSI::eTraceError, "Parameter " + idText + " cannot be listened to");
        break;
    case eChange:
        trace(TCSI::eTraceInfo, "Change Parameter " + idText + " to Value " + std::to_string(value));
        if (!PARI::hasParameterSlot(id))
            trace(TCSI::eTraceError, "Parameter " + idText + " cannot be changed");
        else
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(id, value);
        break;
    case eSave:
        trace(TCSI::eTraceInfo, "Save Parameter " + idText);
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
        break;
    default:
        trace(TCSI::eTraceError, "unknown command " + std::to_string(code));
        break;
    }
}

void CParameterController::sendValue(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return;
    const std::int32_t id = parameter->getId();
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    const std::int32_t type = value != nullptr ? value->getType() : PARI::EMPTY;
    std::string shown;
    switch (type) {
    case PARI::LONG:
        shown = std::to_string(value->getInt());
        break;
    case PARI::BOOL:
        shown = value->getBool() ? "1" : "0";
        break;
    case PARI::FLOAT:
        // Six decimals, as "%f" gives them.
        shown = std::to_string(static_cast<double>(value->getFloat()));
        break;
    case PARI::STRING:
        shown = value->getString();
        break;
    case PARI::EMPTY:
        trace(TCSI::eTraceWarning, "Parameter " + std::to_string(id) + " is Null -> not sent!");
        trace(TCSI::eTraceError, "Parameter Type is not supported!");
        return;
    default:
        trace(TCSI::eTraceError, "Parameter Type is not supported!");
        return;
    }
    // A secret is never shown to the PC.
    const std::string text = "4 " + std::to_string(id) + " " + (PARI::isSecretParameter(id) ? "***" : shown);
    sendText(text);
}

void CParameterController::sendText(const std::string& text)
{
    if (!mPort) {
        TCSI::assertFailed("cparametercontroller", 189);
        return;
    }
    // The datagram's text carries a 16-bit length.
    if (text.size() > kMaxText) {
        trace(TCSI::eTraceError, "Parameter text too long to send: " + text.substr(0, 64));
        return;
    }
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty()) {
        TCSI::assertFailed("cparametercontroller", 191);
        return;
    }
    writer->writeString(text);
    trace(TCSI::eTraceInfo, "Send " + text);
}

void CParameterController::stopListening() { listenToAllParameters(false); }

} // namespace PAC
