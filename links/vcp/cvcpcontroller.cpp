#include "links/vcp/cvcpcontroller.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "links/vcp/vcpevents.h"
#include "links/vcp/vcptrace.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMChart.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace VCP {

namespace {
    // The unsigned decimal numbers of the text, in order, up to the first
    // token that is none.
    std::vector<std::uint32_t> numbersOf(const std::string& text)
    {
        std::vector<std::uint32_t> numbers;
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            if (token.find_first_not_of("0123456789") != std::string::npos || token.size() > 10)
                break;
            const unsigned long value = std::strtoul(token.c_str(), nullptr, 10);
            if (value > 0xFFFFFFFFul)
                break;
            numbers.push_back(static_cast<std::uint32_t>(value));
        }
        return numbers;
    }
} // namespace

// ROOT { initialized (initial) }
struct CVCPController::Chart : OMChart<CVCPController, Chart> {
    using OMChart::OMChart;

    class CVCPController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CVCPController_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evPACSerialProtokollConnectionFailed::kId:
                o().listenToAllParameters(false);
                return OMTakeResult::Consumed;
            case evPACSerialProtokollReceived::kId:
                o().handleReceived();
                return OMTakeResult::Consumed;
            case evPACSerialProtokollSent::kId:
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    CVCPController_ROOT root { *this };
    CVCPController_initialized initialized { *this, root, OMInitial };
};

CVCPController::CVCPController(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CVCPController::~CVCPController() = default;

void CVCPController::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CVCPController::onConnectionFailed() { post(new evPACSerialProtokollConnectionFailed()); }

void CVCPController::onReceived() { post(new evPACSerialProtokollReceived()); }

void CVCPController::onSent() { post(new evPACSerialProtokollSent()); }

void CVCPController::handleReceived()
{
    SPDI::IProtokollPort* port = mPort.load();
    if (port == nullptr)
        return;
    for (SPDI::CTypedReaderPtr reader = port->getNextReceived(); !reader.isEmpty(); reader = port->getNextReceived()) {
        // The datagram is text: its raw bytes.
        std::string text;
        char block[256];
        for (std::uint32_t got = reader->readBlock(block, sizeof(block)); got > 0;
             got = reader->readBlock(block, sizeof(block)))
            text.append(block, got);
        handleCommand(text);
    }
}

void CVCPController::handleCommand(const std::string& text)
{
    const std::vector<std::uint32_t> numbers = numbersOf(text);
    if (numbers.empty()) {
        traceText(TCSI::eTraceError, "unknown command " + text);
        return;
    }
    const std::uint32_t code = numbers[0];
    const auto id = static_cast<std::int32_t>(numbers.size() > 1 ? numbers[1] : 0);
    switch (code) {
    case 1:
        if (numbers.size() < 2 || !listenToParameter(id, true))
            return;
        if (PARI::CParameterPtr latest = PARI::getParameter(id); !latest.isNull())
            report(*latest);
        return;
    case 2:
        if (numbers.size() >= 2)
            listenToParameter(id, false);
        return;
    case 3:
        if (numbers.size() >= 3)
            sendInt(id, static_cast<std::int32_t>(numbers[2]));
        return;
    case 5:
        CMsgPARSaveParameterSettingsSender::send();
        return;
    default:
        traceText(TCSI::eTraceError, "unknown command " + std::to_string(code));
        return;
    }
}

void CVCPController::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (PARI::CParameterPtr parameter = message.getParameter(); !parameter.isNull())
        report(*parameter);
}

std::string CVCPController::formatReport(PARI::CParameter& parameter)
{
    const PARI::CVariant* value = parameter.getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr)
        return {};
    const int id = static_cast<int>(parameter.getId());
    char text[64];
    if (value->isInt())
        std::snprintf(text, sizeof(text), "4 %d %d", id, static_cast<int>(value->getInt()));
    else if (value->isBool())
        std::snprintf(text, sizeof(text), "4 %d %d", id, value->getBool() ? 1 : 0);
    else if (value->isFloat())
        std::snprintf(text, sizeof(text), "4 %d %f", id, static_cast<double>(value->getFloat()));
    else if (value->isString())
        return "4 " + std::to_string(id) + " " + value->getString();
    else
        return {};
    return text;
}

void CVCPController::report(PARI::CParameter& parameter)
{
    SPDI::IProtokollPort* port = mPort.load();
    if (port == nullptr)
        return;
    const std::string text = formatReport(parameter);
    if (text.empty())
        return;
    SPDI::CTypedWriterPtr writer = port->createWriter();
    if (writer.isEmpty())
        return;
    writer->writeBlock(text.data(), static_cast<std::uint32_t>(text.size()));
    // Handing the writer back sends the datagram.
}

} // namespace VCP
