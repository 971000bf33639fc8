/*
 * Carries the processor's notices about a key to the sewing controller as changed parameters.
 * Change and entry notices fetch the processor's parameter into the current one and publish it if
 * there is one; exit notices publish a fresh parameter that holds just the id. The current
 * parameter is shared by these steps, so a fetch or publish replaces what an earlier step left
 * there. Control-link entry and exit also switch the key's virtual function on and off.
 */
#include "swc/swc/coutoperation.h"

#include "parameters/pari/cvariant.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

COutOperation::COutOperation(ISewingController& controller)
    : CSwcInOutOperation(controller)
{
}

bool COutOperation::fetched(PARI::PARAM_ID key, PARI::CParameterPtr parameter)
{
    // Stored before the null test, so a failed fetch clears the current parameter and a later
    // publish cannot send a stale one.
    mCurrent = std::move(parameter);
    if (mCurrent.isNull())
        return false;
    if (mCurrent->getId() != key)
        TCSI::assertFailed("swc/coutoperation", __LINE__);
    return true;
}

PARI::CParameterPtr COutOperation::controlLinkOf(
    PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    return processor != nullptr ? processor->getControlLinkParameter(key, pattern, segment, action)
                                : PARI::CParameterPtr();
}

PARI::CParameterPtr COutOperation::stateOutputOf(PARI::PARAM_ID key)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    return processor != nullptr ? processor->getStateOutputParameter(key, -1, -1, -1) : PARI::CParameterPtr();
}

bool COutOperation::fetchControlLink(PARI::PARAM_ID key) { return fetched(key, controlLinkOf(key)); }

bool COutOperation::fetchStateOutput(PARI::PARAM_ID key) { return fetched(key, stateOutputOf(key)); }

void COutOperation::publishCurrentParameter()
{
    if (!mCurrent.isNull())
        getController().addChangedParameter(mCurrent);
}

void COutOperation::sendToProcessor(const PARI::CParameterPtr& parameter)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor != nullptr && !parameter.isNull())
        processor->setControlLinkValue(parameter, nullptr, true, true, false, PARI::LAYER_TEMP);
}

void COutOperation::publish(PARI::PARAM_ID id, PARI::CVariant* value)
{
    // Replaces the current parameter, so one fetched earlier is no longer current after this call.
    mCurrent = PARI::CParameterPtr(new PARI::CParameter(id, value));
    publishCurrentParameter();
}

void COutOperation::refreshCurrentStitch(PARI::PARAM_ID key, bool immediately, std::int32_t pattern)
{
    updateCurrentStitchAndSnapShot(pattern, key, immediately);
}

void COutOperation::leaveScope(PARI::PARAM_ID key)
{
    // Set before onScopeLeft(), so the hook already sees the valueless parameter and may still
    // replace it before it goes out.
    mCurrent = PARI::CParameterPtr(new PARI::CParameter(key));
    onScopeLeft();
    publishCurrentParameter();
}

void COutOperation::onCLChangeRange(PARI::PARAM_ID key)
{
    if (fetchControlLink(key))
        publishCurrentParameter();
}

void COutOperation::onCLChangeScope(PARI::PARAM_ID key)
{
    if (fetchControlLink(key))
        publishCurrentParameter();
}

void COutOperation::onCLChangeValue(PARI::PARAM_ID key)
{
    if (fetchControlLink(key))
        publishCurrentParameter();
}

void COutOperation::onCLEnterScope(PARI::PARAM_ID key)
{
    // Without a control link nothing is published and the virtual function keeps its state.
    if (!fetchControlLink(key))
        return;
    publishCurrentParameter();
    getController().setStateOfVirtualFunction(key, true);
}

void COutOperation::onCLExitScope(PARI::PARAM_ID key)
{
    // The reverse of the entry: the function goes off first, then the key is published. The
    // processor is not asked, so an exit works even when the link is already gone.
    getController().setStateOfVirtualFunction(key, false);
    leaveScope(key);
}

void COutOperation::onSOChangeRange(PARI::PARAM_ID key)
{
    if (fetchStateOutput(key))
        publishCurrentParameter();
}

void COutOperation::onSOChangeScope(PARI::PARAM_ID key)
{
    if (fetchStateOutput(key))
        publishCurrentParameter();
}

void COutOperation::onSOChangeValue(PARI::PARAM_ID key)
{
    if (fetchStateOutput(key))
        publishCurrentParameter();
}

void COutOperation::onSOEnterScope(PARI::PARAM_ID key)
{
    if (fetchStateOutput(key))
        publishCurrentParameter();
}

void COutOperation::onSOExitScope(PARI::PARAM_ID key) { leaveScope(key); }

} // namespace SWC
