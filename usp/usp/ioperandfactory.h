#pragma once

#include "trace/seri/icomplextypefactory.h"

namespace USP {

class IMachineDefaultFactory;

// Creates element pointers, control links and operand operations by class
// name; the operands it creates know it as their operand factory. It keeps
// the machine default factory that machine control links are given.
class IOperandFactory : public SERI::IComplexTypeFactory {
public:
    explicit IOperandFactory(IMachineDefaultFactory* machineDefaults)
        : mMachineDefaults(machineDefaults)
    {
    }
    ~IOperandFactory() override = default;
    IOperandFactory(const IOperandFactory&) = delete;
    IOperandFactory& operator=(const IOperandFactory&) = delete;

    // Not owned.
    IMachineDefaultFactory* getMachineDefaultFactory() const { return mMachineDefaults; }

private:
    IMachineDefaultFactory* mMachineDefaults;
};

} // namespace USP
