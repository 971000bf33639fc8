#pragma once

#include "parameters/pari/cparameter.h"

#include <cstdint>

namespace UICI {

// The parameter side of an adapter: the map hands it each published change
// of its id.
class CUIParameterCB {
public:
    virtual ~CUIParameterCB() = default;
    virtual std::int32_t getParameterId() const = 0;
    virtual void onParameter(const PARI::CParameterPtr& parameter) = 0;
};

// The same for the generic adapters.
class CUIGenericParameterCB {
public:
    virtual ~CUIGenericParameterCB() = default;
    virtual std::int32_t getParameterId() const = 0;
    virtual void onParameter(const PARI::CParameterPtr& parameter) = 0;
};

} // namespace UICI
