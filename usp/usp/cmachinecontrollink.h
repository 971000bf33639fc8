#pragma once

#include "usp/usp/ccontrollink.h"

namespace USP {

class IMachineDefaultFactory;

// A control link to a machine default parameter: a setting of the machine
// that element properties may be bound to. Rebuilt from the machine
// defaults at run time; it has no stored form either.
class CMachineControlLink : public CControlLink {
public:
    CMachineControlLink() = default;
    explicit CMachineControlLink(const PARI::CParameterPtr& parameter);

    const char* getClassName() const override;
    std::int32_t getType() const override;
    const std::string& getDescription() override;
    // Writing a machine control link is a fault of the program.
    void describe(SERI::ISerContext& sink) override;
    // A new link sharing the parameter, without the factory.
    RcOperandPtr clone() const override;

    // The machine default factory the operand factory gives the link; not
    // owned and not used otherwise.
    IMachineDefaultFactory* getMachineDefaultFactory() const { return mFactory; }
    void setMachineDefaultFactory(IMachineDefaultFactory* factory) { mFactory = factory; }

private:
    IMachineDefaultFactory* mFactory = nullptr;
};

} // namespace USP
