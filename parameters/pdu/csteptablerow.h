#pragma once

#include "parameters/pdu/ctableobject.h"

#include <cstdint>

namespace PDU {

// A stepper step and the position it stands for, in millimetres.
class CStepTableRow : public CTableObject {
public:
    static constexpr const char* kClassName = "CStepTableRow";

    CStepTableRow() = default;
    CStepTableRow(std::int32_t step, double positionMm)
        : mStep(step)
        , mPositionMm(positionMm)
    {
    }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    std::int32_t mStep = 0;
    double mPositionMm = 0;
};

} // namespace PDU
