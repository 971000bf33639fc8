#pragma once

#include "swc/swc/cinoperation.h"

namespace SWC {

class CSwcCombinationStarter;

// The length-control and counter inputs: a switch of a way of length
// control becomes the processor's SEW_LENGTH_CONTROL_MODE, and the
// combination starter rewinds to the pattern remembered for that way. A
// request without a bool value is ignored with a Warning.
class CInOpLengthControlSwitch : public CInOperation {
public:
    using CInOperation::CInOperation;

protected:
    // The processor's mode of the combination: false without a link, known
    // false without a value.
    static bool readMode(bool& known, std::int32_t& mode);
    static void handMode(std::int32_t mode, bool forced = false);
    CSwcCombinationStarter* starter() const;
};

// Measured lengths go on to the length-measurement updater.
class CInOpLMSSensor : public CInOperation {
public:
    using CInOperation::CInOperation;
    void onParameterChanged(PARI::CParameterPtr) override {}
    void onParameterIncrement(PARI::CParameterPtr parameter) override;
};

class CInOpActivateLMS : public CInOpLengthControlSwitch {
public:
    using CInOpLengthControlSwitch::CInOpLengthControlSwitch;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpActivateStitchCounter : public CInOpLengthControlSwitch {
public:
    using CInOpLengthControlSwitch::CInOpLengthControlSwitch;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpActivateMmCounter : public CInOpLengthControlSwitch {
public:
    using CInOpLengthControlSwitch::CInOpLengthControlSwitch;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

class CInOpActivateManual : public CInOpLengthControlSwitch {
public:
    using CInOpLengthControlSwitch::CInOpLengthControlSwitch;
    void onParameterChanged(PARI::CParameterPtr parameter) override;
};

} // namespace SWC
