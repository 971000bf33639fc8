/*
 * Carries out the one-shot IO commands in two steps: prepare() looks the point up by name and
 * keeps it, and doExecute() works on the kept pointer, where null means that no fitting point was
 * found. Reads go through readToVariable(), writes through setOutput(), and writes from a variable
 * through variableToOutput(), which ends in setOutput(). A command reports its outcome through
 * notifySuccessful() or notifyFailed() before doExecute() returns, except the digital check, which
 * may first wait through a series of timeouts.
 */
#include "io/iopi/ccmdiopinputoutput.h"

#include "io/iopi/ianaloginput.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/iopicmdhelpers.h"
#include "trace/tcsi/tracetypes.h"

namespace IOPI {

namespace {

    // Binds once: a point of another kind stays unbound.
    template <class T> void bind(T*& slot, const std::string& name, T* (*cast)(IIOPoint*), bool start = true)
    {
        // A bound slot is kept, so preparing again neither looks the point up nor starts it a
        // second time. An unbound slot is looked up afresh.
        if (slot != nullptr)
            return;
        IIOPoint* point = findIOPoint(name);
        if (point == nullptr)
            return;
        slot = cast(point);
        if (start)
            startAndEnable(slot);
    }

    // Gives null for a point without a numeric range, which leaves the slot in bind() unbound.
    INumericIOPoint* asNumeric(IIOPoint* point) { return dynamic_cast<INumericIOPoint*>(point); }

    // The reads of the input-to-variable commands share their steps.
    template <class Read>
    void readToVariable(CMDI::ICmd& command, bool bound, const char* kind, const std::string& name,
        const std::string& variable, Read read)
    {
        // Must come before read() is called: the callers' lambdas use mPoint without testing it.
        if (!bound) {
            command.trace(std::string("Invalid ") + kind + " " + name, TCSI::eTraceWarning);
            command.notifyFailed();
            return;
        }
        std::int32_t value = 0;
        // A failed read leaves the session variable as it was.
        if (!read(value)) {
            command.trace(std::string("Cant read from ") + kind + " " + name, TCSI::eTraceWarning);
            command.notifyFailed();
            return;
        }
        // A double holds every 32-bit integer exactly, so nothing is lost here.
        setSessionVariable(command, variable, static_cast<double>(value));
        command.notifySuccessful();
    }

    template <class Output>
    void setOutput(CMDI::ICmd& command, Output* point, const char* kind, const std::string& name, std::int32_t value,
        std::int32_t level)
    {
        // The caller picks the trace level: the plain analog command passes a warning, while the
        // digital one and both variable commands pass an error.
        if (point == nullptr) {
            command.trace(std::string("Invalid ") + kind + " " + name, level);
            command.notifyFailed();
            return;
        }
        if (point->setValue(value)) {
            command.notifySuccessful();
            return;
        }
        command.trace(std::string("Value could not be set on ") + kind + " " + name, level);
        command.notifyFailed();
    }

    // Through the long view of the variables: truncated toward zero.
    template <class Output>
    void variableToOutput(
        CMDI::ICmd& command, Output* point, const char* kind, const std::string& name, const std::string& variable)
    {
        // Tested ahead of the variable, so that with both missing the trace names the point.
        if (point == nullptr) {
            command.trace(std::string("Invalid ") + kind + " " + name, TCSI::eTraceError);
            command.notifyFailed();
            return;
        }
        CMDI::CCmdSession::CVariableContext* variables = command.getSession()->getVariableContext(false);
        std::int32_t value = 0;
        // A session without a variable context is treated like a missing variable. A variable of
        // 3.9 arrives here as 3, and one of -3.9 as -3.
        if (variables == nullptr || !variables->getVariableAsInt(variable, value)) {
            command.trace("Context contains no variable: " + variable, TCSI::eTraceError);
            command.notifyFailed();
            return;
        }
        setOutput(command, point, kind, name, value, TCSI::eTraceError);
    }

} // namespace

void CCmdIOPAnalogInputToVariable::prepare() { bind(mPoint, mName, &asAnalogInput); }

void CCmdIOPAnalogInputToVariable::doExecute()
{
    readToVariable(*this, mPoint != nullptr, "AnalogInput", mName, mVariable,
        [this](std::int32_t& value) { return mPoint->getValue(value, 1); });
}

void CCmdIOPAnalogOutputSetValue::prepare() { bind(mPoint, mName, &asAnalogOutput); }

void CCmdIOPAnalogOutputSetValue::doExecute()
{
    setOutput(*this, mPoint, "AnalogOutput", mName, mValue, TCSI::eTraceWarning);
}

void CCmdIOPDigitalInputCheckValue::prepare() { bind(mPoint, mName, &asDigitalInput); }

// Needs a bound point. A failed read counts as not showing the value, so while waiting it leads to
// another poll rather than to an immediate failure.
bool CCmdIOPDigitalInputCheckValue::showsValue()
{
    std::int32_t value = 0;
    return mPoint->getValue(value) && value == mValue;
}

void CCmdIOPDigitalInputCheckValue::doExecute()
{
    if (mPoint == nullptr) {
        trace("Invalid DigitalInput " + mName, TCSI::eTraceWarning);
        notifyFailed();
        return;
    }
    if (showsValue()) {
        notifySuccessful();
        return;
    }
    // The single read above has already missed, and no waiting was asked for.
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    // The framework's timeout takes positive times only.
    if (mPollingTimeMs <= 0) {
        trace("Invalid PollingTimeMs " + std::to_string(mPollingTimeMs), TCSI::eTraceWarning);
        notifyFailed();
        return;
    }
    // Cleared for each wait, so that a repeated execution gets its full time again.
    mElapsedMs = 0;
    startTimeout(mPollingTimeMs);
}

// Reached only after doExecute() has found the point bound. The value is tested before the time
// limit, so a match on the last poll still succeeds.
void CCmdIOPDigitalInputCheckValue::onTimeout()
{
    if (showsValue()) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs > 0) {
        // Adds the nominal period, not measured time. With TimeoutMs 100 and PollingTimeMs 30 the
        // sum runs 30, 60, 90, 120, and the fourth miss fails the command. A negative TimeoutMs
        // skips the sum and polls on.
        mElapsedMs += mPollingTimeMs;
        if (mElapsedMs >= mTimeoutMs) {
            notifyFailed();
            return;
        }
    }
    startTimeout(mPollingTimeMs);
}

void CCmdIOPDigitalInputToVariable::prepare() { bind(mPoint, mName, &asDigitalInput); }

void CCmdIOPDigitalInputToVariable::doExecute()
{
    readToVariable(*this, mPoint != nullptr, "DigitalInput", mName, mVariable,
        [this](std::int32_t& value) { return mPoint->getValue(value); });
}

void CCmdIOPDigitalInputToVariableEx::prepare()
{
    // bind() has its own guard, but without this one a second prepare() would run startup() and
    // enable() again.
    if (mPoint != nullptr)
        return;
    // Passes false so that the two flags below, and not bind(), decide about starting and
    // enabling.
    bind(mPoint, mName, &asDigitalInput, false);
    if (mPoint == nullptr)
        return;
    if (mStartup)
        mPoint->startup();
    if (mEnable)
        mPoint->enable();
}

void CCmdIOPDigitalInputToVariableEx::doExecute()
{
    readToVariable(*this, mPoint != nullptr, "DigitalInput", mName, mVariable,
        [this](std::int32_t& value) { return mPoint->getValue(value); });
}

void CCmdIOPDigitalInputToVariableEx::onCancel()
{
    // The pointer is kept, so the command stays bound after being cancelled.
    if (mPoint != nullptr && mDisable)
        mPoint->disable();
}

void CCmdIOPDigitalOutputSetValue::prepare() { bind(mPoint, mName, &asDigitalOutput); }

void CCmdIOPDigitalOutputSetValue::doExecute()
{
    setOutput(*this, mPoint, "DigitalOutput", mName, mValue, TCSI::eTraceError);
}

void CCmdIOPInputOrOutputPointExists::prepare()
{
    // mExists is only ever raised here, so a point found once counts as present from then on; with
    // no registry it stays false.
    IIOPointMGR* registry = IIOPointMGR::getInstance();
    if (registry != nullptr && registry->hasIOPoint(mName))
        mExists = true;
}

// Reports what prepare() found and does not ask the registry again.
void CCmdIOPInputOrOutputPointExists::doExecute()
{
    if (mExists)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdIOPMachinePositionToVariable::prepare() { bind(mPoint, mName, &asMachinePosition); }

void CCmdIOPMachinePositionToVariable::doExecute()
{
    readToVariable(*this, mPoint != nullptr, "MachinePosition", mName, mVariable,
        [this](std::int32_t& value) { return mPoint->getPosition(value); });
}

// Only the range is asked for, so the point is neither started nor enabled.
void CCmdIOPRangesToVariables::prepare() { bind(mPoint, mName, &asNumeric, false); }

void CCmdIOPRangesToVariables::doExecute()
{
    if (mPoint == nullptr) {
        trace("Invalid numeric IOPoint " + mName, TCSI::eTraceWarning);
        notifyFailed();
        return;
    }
    // No step after the binding test can fail, so both variables are written before success is
    // reported.
    setSessionVariable(*this, mVariableMinRange, static_cast<double>(mPoint->getRangeMin()));
    setSessionVariable(*this, mVariableMaxRange, static_cast<double>(mPoint->getRangeMax()));
    notifySuccessful();
}

void CCmdIOPVariableToAnalogOutput::prepare() { bind(mPoint, mName, &asAnalogOutput); }

void CCmdIOPVariableToAnalogOutput::doExecute() { variableToOutput(*this, mPoint, "AnalogOutput", mName, mVariable); }

void CCmdIOPVariableToDigitalOutput::prepare() { bind(mPoint, mName, &asDigitalOutput); }

void CCmdIOPVariableToDigitalOutput::doExecute() { variableToOutput(*this, mPoint, "DigitalOutput", mName, mVariable); }

} // namespace IOPI
