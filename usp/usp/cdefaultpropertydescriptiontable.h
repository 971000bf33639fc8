#pragma once

#include "usp/usp/ipropertydescriptiontable.h"

#include <cstdint>
#include <map>
#include <string>

namespace USP {

// The help texts by parameter id, one per id, returned as they were
// stored. Empty when constructed; the element default factory fills it.
class CDefaultPropertyDescriptionTable : public IPropertyDescriptionTable {
public:
    static constexpr const char* kNoDescription = "(no description available for this property)";

    // The stored text, or "(no description available for this property)".
    const std::string& getDescription(PARI::PARAM_ID id) const override;
    // Replaces a text already stored under the id.
    void setDescription(PARI::PARAM_ID id, const std::string& text);

private:
    std::map<std::int32_t, std::string> mTexts;
    const std::string mFallback { kNoDescription };
};

// The text of one block, every line ended by CR LF: the rule of 50 "=",
// "code: title (on level L)", then "  Activation:", "  Control links:" and
// "  State outputs:" with their property lines, each part between empty
// lines (the parts a block's form leaves out are missing).
struct CHelpBlockRow;
std::string formatHelpBlock(const CHelpBlockRow& block);

} // namespace USP
