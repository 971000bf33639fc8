#pragma once

#include "links/adx/ccmdbase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PARI {
class CRwParamSet;
class CVariant;
} // namespace PARI

namespace ADX {

// "ParameterData": one "Parameter" record per member of a parameter set,
// in ascending id, each with "Id" and the present texts of "Min", "Max"
// and "Value".
class CParameterData : public CProxyCommand {
public:
    struct CEntry {
        std::uint32_t id = 0;
        std::string maxText;
        std::string minText;
        std::string valueText;
    };

    explicit CParameterData(PARI::CRwParamSet& parameters);
    void writeRecord(std::string& out) override;
    const std::vector<CEntry>& getEntries() const { return mEntries; }
    // The text of a value; empty without one.
    static std::string valueText(const PARI::CVariant* value);

private:
    std::vector<CEntry> mEntries;
};

} // namespace ADX
