/*
 * Declares one class per script command, each describing itself through attributes(), which pairs
 * the attribute names used in scripts with the public members that hold their values. prepare()
 * turns mName into a private pointer to the point's interface, and doExecute() then uses that
 * pointer together with the other members. The names therefore have to be filled in before
 * prepare() runs. Two of the commands go beyond these steps: the digital check continues in
 * onTimeout(), and the extended digital read acts on onCancel().
 */
#pragma once

// The IO script commands that read inputs into session variables, set
// outputs, wait for an input value, test whether a point exists and read a
// point's range. Each binds its point when it is prepared (a missing point
// or one of another kind leaves it unbound) and keeps it for its life.

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace IOPI {

// Declarations are enough here, since the commands hold only pointers to these interfaces; the
// casts and calls are in the source file.
class IAnalogInput;
class IAnalogOutput;
class IDigitalInput;
class IDigitalOutput;
class IMachinePosition;
class INumericIOPoint;

// Reads once per execution; the variable does not follow the input afterwards.
class CCmdIOPAnalogInputToVariable : public CMDI::CTypedCmd<CCmdIOPAnalogInputToVariable> {
public:
    ZEL_COMMAND(CCmdIOPAnalogInputToVariable)

    static auto attributes()
    {
        // The quoted names are what a script refers to, so renaming a member leaves scripts
        // working while changing a string does not.
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPAnalogInputToVariable::mName),
            CMDI::attribute("Variable", &CCmdIOPAnalogInputToVariable::mVariable));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;

private:
    // Null until prepare() finds an analog input under mName, and doExecute() fails while it is
    // null. The command does not delete the point.
    IAnalogInput* mPoint = nullptr;
};

// Writes the fixed number given in the script; CCmdIOPVariableToAnalogOutput takes it from a
// session variable instead.
class CCmdIOPAnalogOutputSetValue : public CMDI::CTypedCmd<CCmdIOPAnalogOutputSetValue> {
public:
    ZEL_COMMAND(CCmdIOPAnalogOutputSetValue)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPAnalogOutputSetValue::mName),
            CMDI::attribute("Value", &CCmdIOPAnalogOutputSetValue::mValue));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::int32_t mValue = 0;

private:
    IAnalogOutput* mPoint = nullptr;
};

// Polls the input every PollingTimeMs until it shows Value; a TimeoutMs of 0
// reads once, a negative one waits without end.
class CCmdIOPDigitalInputCheckValue : public CMDI::CTypedCmd<CCmdIOPDigitalInputCheckValue> {
public:
    ZEL_COMMAND(CCmdIOPDigitalInputCheckValue)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdIOPDigitalInputCheckValue::mTimeoutMs),
            CMDI::attribute("Name", &CCmdIOPDigitalInputCheckValue::mName),
            CMDI::attribute("Value", &CCmdIOPDigitalInputCheckValue::mValue),
            CMDI::attribute("PollingTimeMs", &CCmdIOPDigitalInputCheckValue::mPollingTimeMs));
    }

    void prepare() override;
    void doExecute() override;
    // One poll of a wait that doExecute() began; it either ends the command or starts the next
    // timeout.
    void onTimeout() override;

    // A positive limit is noticed only at a poll, so the wait effectively rounds up to a multiple
    // of mPollingTimeMs: 100 with a period of 30 ends at 120.
    std::int32_t mTimeoutMs = 0;
    std::string mName;
    std::int32_t mValue = 0;
    // Must be positive once the command has to wait, so the default of 0 then fails it. It is not
    // looked at when the first read matches or mTimeoutMs is 0.
    std::int32_t mPollingTimeMs = 0;

private:
    // Uses mPoint untested, so callers must make sure that it is bound.
    bool showsValue();

    IDigitalInput* mPoint = nullptr;
    // Wider than the script's times, so that their sum cannot wrap.
    std::int64_t mElapsedMs = 0;
};

// Binding also starts and enables the input, with no say for the script.
class CCmdIOPDigitalInputToVariable : public CMDI::CTypedCmd<CCmdIOPDigitalInputToVariable> {
public:
    ZEL_COMMAND(CCmdIOPDigitalInputToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPDigitalInputToVariable::mName),
            CMDI::attribute("Variable", &CCmdIOPDigitalInputToVariable::mVariable));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;

private:
    IDigitalInput* mPoint = nullptr;
};

// As above; the script chooses whether the point is started up and enabled,
// and whether cancelling disables it.
class CCmdIOPDigitalInputToVariableEx : public CMDI::CTypedCmd<CCmdIOPDigitalInputToVariableEx> {
public:
    ZEL_COMMAND(CCmdIOPDigitalInputToVariableEx)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPDigitalInputToVariableEx::mName),
            CMDI::attribute("Variable", &CCmdIOPDigitalInputToVariableEx::mVariable),
            CMDI::attribute("Enable", &CCmdIOPDigitalInputToVariableEx::mEnable),
            CMDI::attribute("Startup", &CCmdIOPDigitalInputToVariableEx::mStartup),
            CMDI::attribute("Disable", &CCmdIOPDigitalInputToVariableEx::mDisable));
    }

    void prepare() override;
    void doExecute() override;
    // Disables the point only if it is bound and mDisable is set, whether or not this command
    // enabled it.
    void onCancel() override;

    std::string mName;
    std::string mVariable;
    // The three flags are independent and off by default, in which case the point is read in
    // whatever state it is found.
    bool mEnable = false;
    bool mStartup = false;
    bool mDisable = false;

private:
    IDigitalInput* mPoint = nullptr;
};

// Differs from the analog command in its point kind and in tracing failures as errors rather than
// warnings.
class CCmdIOPDigitalOutputSetValue : public CMDI::CTypedCmd<CCmdIOPDigitalOutputSetValue> {
public:
    ZEL_COMMAND(CCmdIOPDigitalOutputSetValue)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPDigitalOutputSetValue::mName),
            CMDI::attribute("Value", &CCmdIOPDigitalOutputSetValue::mValue));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::int32_t mValue = 0;

private:
    IDigitalOutput* mPoint = nullptr;
};

// Succeeds when the point was registered when the script was prepared.
class CCmdIOPInputOrOutputPointExists : public CMDI::CTypedCmd<CCmdIOPInputOrOutputPointExists> {
public:
    ZEL_COMMAND(CCmdIOPInputOrOutputPointExists)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPInputOrOutputPointExists::mName));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;

private:
    // Holds the answer between prepare() and doExecute(), so a point registered in between is
    // still reported as missing.
    bool mExists = false;
};

// Reads through getPosition() rather than getValue(), but fails and stores like the other reading
// commands.
class CCmdIOPMachinePositionToVariable : public CMDI::CTypedCmd<CCmdIOPMachinePositionToVariable> {
public:
    ZEL_COMMAND(CCmdIOPMachinePositionToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPMachinePositionToVariable::mName),
            CMDI::attribute("Variable", &CCmdIOPMachinePositionToVariable::mVariable));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;

private:
    IMachinePosition* mPoint = nullptr;
};

// Works for any point that offers INumericIOPoint, input or output, and reads its limits, not its
// value.
class CCmdIOPRangesToVariables : public CMDI::CTypedCmd<CCmdIOPRangesToVariables> {
public:
    ZEL_COMMAND(CCmdIOPRangesToVariables)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPRangesToVariables::mName),
            CMDI::attribute("VariableMinRange", &CCmdIOPRangesToVariables::mVariableMinRange),
            CMDI::attribute("VariableMaxRange", &CCmdIOPRangesToVariables::mVariableMaxRange));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    // If both names are the same, the maximum remains, as it is written last.
    std::string mVariableMinRange;
    std::string mVariableMaxRange;

private:
    INumericIOPoint* mPoint = nullptr;
};

// The variable truncated toward zero.
class CCmdIOPVariableToAnalogOutput : public CMDI::CTypedCmd<CCmdIOPVariableToAnalogOutput> {
public:
    ZEL_COMMAND(CCmdIOPVariableToAnalogOutput)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPVariableToAnalogOutput::mName),
            CMDI::attribute("Variable", &CCmdIOPVariableToAnalogOutput::mVariable));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::string mVariable;

private:
    IAnalogOutput* mPoint = nullptr;
};

// Fails without touching the output when the variable is missing.
class CCmdIOPVariableToDigitalOutput : public CMDI::CTypedCmd<CCmdIOPVariableToDigitalOutput> {
public:
    ZEL_COMMAND(CCmdIOPVariableToDigitalOutput)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPVariableToDigitalOutput::mName),
            CMDI::attribute("Variable", &CCmdIOPVariableToDigitalOutput::mVariable));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    // Looked up at each execution, unlike the point, so the current value is what gets written.
    std::string mVariable;

private:
    IDigitalOutput* mPoint = nullptr;
};

} // namespace IOPI
