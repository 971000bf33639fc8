#pragma once

#include "parameters/pari/paramid.h"

#include <string>

namespace USP {

// The help text of a property: which processor feature it switches on, at
// which level, and what the processor binds and reports for it.
class IPropertyDescriptionTable {
public:
    virtual const std::string& getDescription(PARI::PARAM_ID id) const = 0;
    virtual ~IPropertyDescriptionTable() = default;
};

} // namespace USP
