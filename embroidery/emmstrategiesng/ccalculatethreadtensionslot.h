#pragma once

#include "trace/seri/icomplextypefactory.h"

namespace SERI {
class ISerContext;
}
namespace EMMCmd {
class ICalculateThreadTension;
}

namespace EMMStrategiesNG {

// A design driver's stored thread-tension calculator, the attribute
// "CalculateThreadTension": made on reading, and only of the one class a
// stored driver may name (any other is reported and left out); owned.
class CCalculateThreadTensionSlot : public SERI::IComplexTypeFactory {
public:
    CCalculateThreadTensionSlot() = default;
    ~CCalculateThreadTensionSlot() override;
    CCalculateThreadTensionSlot(const CCalculateThreadTensionSlot&) = delete;
    CCalculateThreadTensionSlot& operator=(const CCalculateThreadTensionSlot&) = delete;

    SERI::IComplexType* create(const char* className) override;
    void describe(SERI::ISerContext& sink);

    // None before a read.
    EMMCmd::ICalculateThreadTension* get() const { return mCalculator; }
    // Takes the calculator over; the one it held goes.
    void set(EMMCmd::ICalculateThreadTension* calculator);

private:
    EMMCmd::ICalculateThreadTension* mCalculator = nullptr;
};

} // namespace EMMStrategiesNG
