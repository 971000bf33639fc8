/*
 * Carries machine-state notices and tool or tension requests into the sewing controller and the
 * processor. Handlers that need a value check it first and drop what they cannot use; others react
 * to the mere arrival of a notice. Results leave either as parameters handed to the processor or
 * as calls on the controller, such as restarting the command supply. No handler stores anything,
 * so each call works from the request and from what processor and controller report at that
 * moment.
 */
#include "swc/swc/cinopmachinestate.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <string>

namespace SWC {

namespace {

    // The processor, or null with a line that names the operation.
    USPI::IUniversalSewingProcessor* processorFor(const char* operation)
    {
        USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
        if (processor == nullptr)
            traceText(TCSI::eTraceInfo, std::string(operation) + "  no sewing processor, ignored");
        return processor;
    }

    // Supplies the range limits of a correction: a limit that is missing or not numeric becomes
    // the fallback, so a request without a range gives 0 to 1.
    float floatOf(const PARI::CVariant* value, float fallback)
    {
        return value != nullptr && value->isNumeric() ? value->getFloat() : fallback;
    }

} // namespace

void CInOpThreadTension::onParameterChanged(PARI::CParameterPtr parameter)
{
    if (parameter.isNull())
        return;
    // The base class gets a clone, so the strategies below still see the request as it arrived.
    // The null test must come first because clone is called through the pointer.
    CInOperation::onParameterChanged(PARI::CParameterPtr(parameter->clone()));
    getController().applyThreadTensionStrategies(parameter);
}

void CInOpThreadTensionCorrection::onParameterChanged(PARI::CParameterPtr parameter)
{
    static constexpr const char* kOperation = "CInOpThreadTensionCorrection::onParameterChanged";
    if (!isUsableRequest(parameter, kOperation))
        return;
    USPI::IUniversalSewingProcessor* processor = processorFor(kOperation);
    if (processor == nullptr)
        return;
    // Using the effective value without a null test relies on isUsableRequest having passed above.
    const float correction = effectiveValue(parameter)->getFloat();
    const PARI::CParameterPtr tension = processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION, -1, -1, -1);
    if (!tension.hasValue())
        return;
    // The correction is always applied to the Default value.
    const PARI::CVariant* base = tension->getValue(PARI::LAYER_DEFAULT, false);
    // A Temp value is no substitute for the base: a tension that has only Temp 0.7 ends here with
    // an error line.
    if (base == nullptr || base->isEmpty() || !base->isNumeric()) {
        traceText(TCSI::eTraceError, std::string(kOperation) + "  the tension has no Default value, ignored");
        return;
    }
    const float minimum = floatOf(parameter->getMinValue(), 0.0F);
    const float maximum = floatOf(parameter->getMaxValue(), 1.0F);
    // Default 0.5 with correction 0.1 gives 0.6, whatever Temp holds. A repeated correction starts
    // from the Default again instead of adding to the previous sum.
    handToProcessor(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_THREAD_TENSION,
        new PARI::CVariant(base->getFloat() + correction), new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
}

void CInOpPresserFootChangeObserver::onParameterChanged(PARI::CParameterPtr parameter)
{
    // Only the presence of a value counts; which foot it names is not examined.
    if (effectiveValue(parameter) != nullptr)
        getController().restartCommandSupply();
}

void CInOpPresserFootPressure::onParameterChanged(PARI::CParameterPtr parameter)
{
    static constexpr const char* kOperation = "CInOpPresserFootPressure::onParameterChanged";
    if (!isUsableRequest(parameter, kOperation))
        return;
    USPI::IUniversalSewingProcessor* processor = processorFor(kOperation);
    if (processor == nullptr)
        return;
    const PARI::CParameterPtr dedicated
        = processor->getControlLinkParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, -1, -1, -1);
    // Without a dedicated pressure there is nothing to keep in step, so the general request is the
    // only one handed over.
    if (dedicated.isNull()) {
        handToProcessor(parameter);
        return;
    }
    double user = 0.0;
    // Only whether a User value exists matters; the number read is not used. Without one, both
    // pressures are handed over, the general one first.
    if (!readLayerValue(dedicated, PARI::LAYER_USER, user))
        handToProcessor(parameter);
    handToProcessor(PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, new PARI::CVariant(effectiveValue(parameter)->getFloat()))));
}

void CInOpHeadFrameButtonMode::onParameterChanged(PARI::CParameterPtr parameter)
{
    const PARI::CVariant* value = effectiveValue(parameter);
    if (value == nullptr || !value->isNumeric())
        return;
    bool result = true;
    getController().setHeadFrameButtonMode(value->getInt(), result);
}

// The notice is only a trigger: its parameter is not looked at, so one without a value also
// updates the upper feed.
void CInOpMachineUpperFeedYFactorChanged::onParameterChanged(PARI::CParameterPtr)
{
    getController().doUpdateUpperFeedY();
}

void CInOpThreadTensionOffsetChanged::onParameterChanged(PARI::CParameterPtr)
{
    getController().doUpdateThreadTension();
}

void CInOpThreadlessStitching::onParameterChanged(PARI::CParameterPtr parameter)
{
    const PARI::CVariant* value = effectiveValue(parameter);
    // Anything but a real bool neither sets nor revokes the conditions, so an empty notice does
    // not count as off.
    if (value == nullptr || value->getType() != PARI::BOOL)
        return;
    if (value->getBool())
        getController().doSetConditionsForThreadlessStitchingMode();
    else
        getController().doRevokeConditionsForThreadlessSitchingMode();
}

void CInOpPresserFootPositionObserver::onParameterChanged(PARI::CParameterPtr parameter)
{
    ISewingController& controller = getController();
    // A notice inside the trigger window is dropped, not kept for later.
    if (CSWCHelper::getProcessor() == nullptr || controller.isInTriggerWindow())
        return;
    const PARI::CVariant* value = effectiveValue(parameter);
    if (value == nullptr)
        return;
    // A true foot-is-up notice counts, and so does a nominal position of exactly 5. False,
    // position 4 or another id leaves the supply alone.
    bool counts = false;
    if (parameter->getId() == PARI::ZEL_PRESSER_FOOT_IS_UP)
        counts = value->getType() == PARI::BOOL && value->getBool();
    else if (parameter->getId() == PARI::ZEL_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION)
        counts = value->isNumeric() && value->getInt() == 5;
    if (!counts)
        return;
    // The supply restarts first and is then told to resume at the current position; the tests
    // expect the calls in this order.
    controller.restartCommandSupply();
    controller.setMyRestartAtCurrentPosition(true);
}

void CInOpUpperFeedIsActivatedObserver::onParameterChanged(PARI::CParameterPtr)
{
    // Without a processor the recommendation is left as it is.
    if (CSWCHelper::getProcessor() != nullptr)
        updatePresserFootRecommendation();
}

void CInOpSewingToolNeedleName::onParameterChanged(PARI::CParameterPtr parameter)
{
    // A null parameter is reported as a failed assertion and stops here. Otherwise the name is not
    // read; the notice only prompts a new presser foot recommendation.
    if (parameter.isNull()) {
        TCSI::assertFailed("pari/cparameter", 616);
        return;
    }
    updatePresserFootRecommendation();
}

void CInOpSewingToolStitchPlateName::onParameterChanged(PARI::CParameterPtr parameter)
{
    // Same rule as for the needle name: null is reported, and any other parameter only triggers
    // the recommendation.
    if (parameter.isNull()) {
        TCSI::assertFailed("pari/cparameter", 616);
        return;
    }
    updatePresserFootRecommendation();
}

} // namespace SWC
