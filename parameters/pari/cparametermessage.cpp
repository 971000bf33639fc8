/*
 * Refuses parameter ids that have no slot in the per-id tables, and builds the one-line trace of a
 * parameter message. The trace text grows from sender to name to value, then the limits if asked
 * for, and goes out as a single line behind the sequence number.
 */
#include "parameters/pari/cparametermessage.h"

#include "messaging/msgi/imsgsender.h"
#include "parameters/pari/paritrace.h"

namespace PARI {

namespace {

    // The text form of a variant for a trace, "***" for a secret.
    void appendValue(std::string& line, const CVariant* value, bool secret)
    {
        // A secret is masked before the value is touched; otherwise the value must not be null,
        // which the caller makes sure of with isPresent.
        if (secret)
            line += "***";
        else
            value->toText(line);
    }

    bool isPresent(const CVariant* value) { return value != nullptr && !value->isEmpty(); }

} // namespace

bool checkParameterSlot(std::int32_t id, const char* where)
{
    if (hasParameterSlot(id))
        return true;
    traceError(std::string(where) + ": parameter id " + std::to_string(id) + " outside 0 to "
        + std::to_string(kHighestParameterId) + " refused");
    return false;
}

void traceParameterMessage(
    MSGI::IMessage& message, CParameter* parameter, TCSI::CTraceArea& area, std::int32_t kind, bool withLimits)
{
    // Leaves before any text is built, so a disabled trace costs only this check.
    if (!area.isEnabled(TCSI::eTraceInfo))
        return;
    const MSGI::IMsgSender* sender = message.getSender();
    std::string text = " >>> ";
    text += sender != nullptr ? sender->getName() : std::string("???");
    text += ": ";
    if (parameter == nullptr) {
        text += "NULL";
    } else {
        const bool secret = isSecretParameter(parameter->getId());
        text += getParameterName(parameter->getId());
        text += "=";
        if (isPresent(parameter->getValue(LAYER_TEMP, true)))
            parameter->toText(text);
        else
            text += "NULL";
        if (withLimits) {
            const std::pair<const char*, const CVariant*> extras[] = {
                { " Default=", parameter->getValue(LAYER_DEFAULT, false) },
                { " Min=", parameter->getMinValue() },
                { " Max=", parameter->getMaxValue() },
            };
            for (const auto& [label, value] : extras) {
                // A missing limit is left out together with its label, unlike a missing main
                // value, which reads "NULL".
                if (!isPresent(value))
                    continue;
                text += label;
                appendValue(text, value, secret);
            }
        }
    }
    auto line = area.openLine(TCSI::eTraceInfo, kind);
    line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber())).writeString(text);
}

} // namespace PARI
