/*
 * Checks parameter requests and hands them to the sewing processor's control links; an increment
 * is first applied to the value the processor holds. Around this lie helpers for operations built
 * on the class: typed reading of a request, the rule for moving the X offset and the start of the
 * securing chain. Unusable requests are traced and dropped, while a missing processor ends the
 * work without a trace.
 */
#include "swc/swc/cinoperation.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/pari/iparameterset.h"
#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>
#include <typeinfo>

namespace SWC {

namespace {

    // The parameter may be null here, in which case it is traced as "none".
    void ignored(const char* operation, const PARI::CParameterPtr& parameter, const char* why)
    {
        const std::string name = parameter.isNull() ? "none" : PARI::getParameterName(parameter->getId());
        traceText(TCSI::eTraceError, std::string(operation) + "( " + name + " )  " + why + ", ignored");
    }

} // namespace

CInOperation::CInOperation(ISewingController& controller)
    : CSwcInOutOperation(controller)
{
}

void CInOperation::handToProcessor(const PARI::CParameterPtr& parameter, bool forced)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    // A null parameter is dropped here too, so onParameterIncrement can pass on its result
    // unchecked.
    if (processor != nullptr && !parameter.isNull())
        processor->setControlLinkValue(parameter, nullptr, true, true, forced, PARI::LAYER_TEMP);
}

// A request passes if it has a value that fits the type defined for its id. LONG and FLOAT stand
// in for each other, so a float 2.5 for a LONG parameter is accepted, but a number for a BOOL one
// is not. An id defined as EMPTY takes any type.
bool CInOperation::isUsableRequest(const PARI::CParameterPtr& parameter, const char* operation)
{
    const PARI::CVariant* value = effectiveValue(parameter);
    if (value == nullptr) {
        ignored(operation, parameter, "request without a value");
        return false;
    }
    const std::int32_t defined = PARI::getParameterType(parameter->getId());
    const bool numeric = (defined == PARI::LONG || defined == PARI::FLOAT) && value->isNumeric();
    if (defined != PARI::EMPTY && defined != value->getType() && !numeric) {
        ignored(operation, parameter, "value of the wrong type");
        return false;
    }
    // This also catches a float that fits by type but cannot be read as a finite number.
    if (double number = 0.0; value->isFloat() && !value->readDouble(number)) {
        ignored(operation, parameter, "value that is no finite number");
        return false;
    }
    return true;
}

bool CInOperation::readBool(const PARI::CParameterPtr& parameter, bool& value, const char* operation)
{
    if (!isUsableRequest(parameter, operation))
        return false;
    const PARI::CVariant* held = effectiveValue(parameter);
    // Needed besides the check above, which passes any type for an id defined as EMPTY and a
    // matching non-bool for others. On failure the caller's value stays as it was.
    if (held->getType() != PARI::BOOL) {
        ignored(operation, parameter, "value of the wrong type");
        return false;
    }
    value = held->getBool();
    return true;
}

bool CInOperation::readInt(const PARI::CParameterPtr& parameter, std::int32_t& value, const char* operation)
{
    if (!isUsableRequest(parameter, operation))
        return false;
    const PARI::CVariant* held = effectiveValue(parameter);
    // A string for a string parameter passes the first check and is stopped here, before getInt is
    // called.
    if (!held->isNumeric()) {
        ignored(operation, parameter, "value of the wrong type");
        return false;
    }
    value = held->getInt();
    return true;
}

void CInOperation::onParameterChanged(PARI::CParameterPtr parameter)
{
    // The processor is asked for first, so without one the request is not even traced as unusable.
    if (CSWCHelper::getProcessor() == nullptr || !isUsableRequest(parameter, "CInOperation::onParameterChanged"))
        return;
    handToProcessor(parameter);
}

void CInOperation::onParameterIncrement(PARI::CParameterPtr parameter)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr || parameter.isNull())
        return;
    // The width's own operation, bound before the plain one, steps it on
    // the resolution's grid; a second, unfitted step would add it twice.
    if (parameter->getId() == PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH && typeid(*this) == typeid(CInOperation))
        return;
    // The request carries a step, not a new value, so the present value has to come from the
    // processor. If it has none for this id, nothing is changed.
    const PARI::CParameterPtr current = processor->getControlLinkParameter(parameter->getId(), -1, -1, -1);
    if (current.isNull())
        return;
    if (current->getId() != parameter->getId()) {
        TCSI::assertFailed("swc/cinoperation", 93);
        return;
    }
    PARI::CParameterPtr incremented;
    CSWCHelper::applyIncrement(incremented, current, parameter);
    handToProcessor(incremented);
}

// With the main drive stopped the offset may change. While it runs, combination mode forbids it;
// otherwise the published needle-bar range decides. A missing value or one that is no double
// vector allows the change, as do one or two entries, whereas an empty vector or three entries
// forbid it.
bool CInOperation::isXOffsetChangeAllowed() const
{
    ISewingController& controller = getController();
    if (!controller.isMainDriveRunning())
        return true;
    if (controller.isCombinationMode())
        return false;
    const PARI::CParameterPtr range = PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE);
    const PARI::CVariant* value = effectiveValue(range);
    if (value == nullptr)
        return true;
    if (!value->isDoubleVector())
        return true;
    const std::size_t entries = value->getDoubleVector().size();
    return entries != 0 && entries <= 2;
}

void CInOperation::clearDistributorMarkWhenStopped()
{
    // While the drive runs the mark is left as it is.
    if (!getController().isMainDriveRunning())
        getController().setDistributorMark(false);
}

CSwcFunctionChainSecuring* CInOperation::securingChain() const
{
    // The cast yields null for a chain of another type as well as for none;
    // startSecuringFunctionChain accepts null and returns false.
    return dynamic_cast<CSwcFunctionChainSecuring*>(getController().getItsFunctionChainSecuring());
}

// The return value tells whether the link could be read, and value holds its state. Callers must
// keep "unknown" apart from "off", since the chain start treats them differently.
bool CInOperation::readSecuringLink(bool& value)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return false;
    const PARI::CParameterPtr link = processor->getControlLinkParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1);
    const PARI::CVariant* held = effectiveValue(link);
    if (held == nullptr || held->getType() != PARI::BOOL)
        return false;
    value = held->getBool();
    return true;
}

// Acts as a toggle: if the securing link is already on, the chains are reset, this one is
// cancelled and the result is false. Otherwise the chain is primed and then started at the current
// pattern index. The parameter set reaches the chain in both cases.
bool CInOperation::startSecuringFunctionChain(
    CSwcFunctionChainSecuring* chain, PARI::IParameterSet& set, std::int32_t trigger)
{
    ISewingController& controller = getController();
    if (CSWCHelper::getProcessor() == nullptr || !controller.isInSewingMode() || chain == nullptr)
        return false;
    chain->setSecuringParameterSet(set);
    bool securing = false;
    const bool known = readSecuringLink(securing);
    if (known && securing) {
        controller.resetFunctionChains();
        chain->receiveEvSwcCancelFunctionChainSecuring();
        return false;
    }
    // Stays 0 if no numeric mode is published.
    std::int32_t mode = 0;
    const PARI::CParameterPtr published = PARI::getParameter(PARI::SEW_SECURING_STITCH_MODE);
    const PARI::CVariant* held = effectiveValue(published);
    if (held != nullptr && held->isNumeric())
        mode = held->getInt();
    // The link is off or unknown by now. The release is skipped in one case: the link is known to
    // be off and the mode is 0.
    if (!known || mode != 0)
        controller.releaseInsertSecuringStitchesInSingleMode();
    chain->receiveEvSWCPrimeFunctionChain(2, trigger != 0);
    chain->receiveEvSwcStartFunctionChainSecuring(CSWCHelper::getCurrentPatternIndex());
    return true;
}

} // namespace SWC
