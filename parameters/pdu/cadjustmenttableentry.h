#pragma once

#include "parameters/pdu/ctableobject.h"

#include <cstdint>

namespace PDU {

// One row of an adjustment table: its position, an input and an output.
class CAdjustmentTableEntry : public CTableObject {
public:
    static constexpr const char* kClassName = "CAdjustmentTableEntry";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    std::int32_t mIndex = 0;
    std::int32_t mInValue = 0;
    std::int32_t mOutValue = 0;
};

} // namespace PDU
