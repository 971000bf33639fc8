#pragma once

#include "frame/bti/cmodulovalue.h"
#include "io/iopi/imachineposition.h"
#include "io/pfe/cemulatedpoint.h"

#include <vector>

namespace PFE {

// The main-shaft encoder "IO_MachinePosition": its operand "Value" gives the
// shaft position in increments (RangeMax + 1 a revolution). Every change is
// walked increment by increment the shorter way round (half a revolution
// forward), and each armed position passed is reported in order with the
// direction, once the update is over.
class CMachinePositionInputPoint : public COutputExpression,
                                   public CEmulatedPoint<IOPI::IMachinePosition, IOPI::INumericIOPoint> {
public:
    static constexpr const char* kPointId = "IO_MachinePosition";

    CMachinePositionInputPoint();

    const char* getClassName() const override { return "MachinePositionInputPoint"; }
    void resolveOperands() override;
    void registerIOPoints() override;
    // Sets the modulus and the position from the initial value.
    void resetValue() override;
    void onValueChanged(double value) override;

    bool getPosition(std::int32_t& position) override;
    bool isPositionValid(bool& valid) override;
    // Out of range: an assertion report, nothing changes.
    bool enablePosition(std::int32_t position) override;
    bool setPositionCB(IPositionCB* callback) override;
    bool reportPosition(IPositionCB* callback) override;
    void resetPositions() override {}
    bool disablePosition(std::int32_t position) override;
    // Sizes the armed positions to a revolution (kept bits stay).
    bool startup() override;

private:
    bool inRange(std::int32_t position);
    void sizeArmed();
    std::int32_t wrapped(double value);

    std::vector<bool> mArmed;
    BTI::CModuloValue mPosition;
    bool mInitialised = false;
    IPositionCB* mCallback = nullptr;
};

} // namespace PFE
