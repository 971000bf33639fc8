#pragma once

#include "io/iopi/ianaloginput.h"
#include "io/pfe/cemulatedpoint.h"

namespace PFE {

// A sensor that carries one number.
class CAnalogInputPoint : public CEmulatedInputPoint<IOPI::IAnalogInput> {
public:
    const char* getClassName() const override { return "AnalogInputPoint"; }
    using CExpression::getValue;
    // The cached value truncated; the network is not evaluated for it.
    bool getValue(std::int32_t& value, std::uint16_t filterCount) override;
};

} // namespace PFE
