#include "links/adx/cparameterdata.h"

#include "links/adx/adxrecord.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"

#include <cstdio>

namespace ADX {

CParameterData::CParameterData(PARI::CRwParamSet& parameters)
{
    for (const auto& [id, parameter] : parameters.getMembers()) {
        CEntry entry;
        entry.id = id;
        entry.minText = valueText(parameter->getMinValue());
        entry.maxText = valueText(parameter->getMaxValue());
        entry.valueText = valueText(parameter->getValue(PARI::LAYER_TEMP, true));
        mEntries.push_back(std::move(entry));
    }
}

std::string CParameterData::valueText(const PARI::CVariant* value)
{
    if (value == nullptr)
        return {};
    char text[64];
    switch (value->getType()) {
    case PARI::BOOL:
        return value->getBool() ? "true" : "false";
    case PARI::STRING:
        return value->getString();
    case PARI::LONG:
        std::snprintf(text, sizeof(text), "%li ", static_cast<long>(value->getInt()));
        return text;
    case PARI::FLOAT:
        std::snprintf(text, sizeof(text), "%e ", static_cast<double>(value->getFloat()));
        return text;
    default:
        return "unsupported";
    }
}

void CParameterData::writeRecord(std::string& out)
{
    out.clear();
    const std::size_t record = openRecord(out, "ParameterData");
    for (const CEntry& entry : mEntries) {
        const std::size_t parameter = openRecord(out, "Parameter");
        appendElementU32(out, "Id", entry.id);
        if (!entry.minText.empty())
            appendElement(out, "Min", entry.minText);
        if (!entry.maxText.empty())
            appendElement(out, "Max", entry.maxText);
        if (!entry.valueText.empty())
            appendElement(out, "Value", entry.valueText);
        closeRecord(out, parameter);
    }
    closeRecord(out, record);
}

} // namespace ADX
