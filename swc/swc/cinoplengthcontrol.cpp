/*
 * Turns requests that switch a way of length control into a numeric SEW_LENGTH_CONTROL_MODE for
 * the processor and rewinds the combination starter to match. A handler reads the mode in force
 * from the processor's control link, decides on the new one, and hands over mode and request in an
 * order that differs from branch to branch. Nothing is remembered here: the current mode comes
 * from the processor, and the mode to return to after manual sewing is kept by the starter.
 * Measured length increments take a separate path to the LMS updater.
 */
#include "swc/swc/cinoplengthcontrol.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclmsupdater.h"
#include "swc/swc/isewingcontroller.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

namespace SWC {

namespace {

    PARI::CParameterPtr modeParameter(std::int32_t mode)
    {
        return PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode)));
    }

    // Works on a clone, so the caller's request keeps its own Temp value and can still be handed
    // on unchanged.
    PARI::CParameterPtr withTemp(const PARI::CParameterPtr& request, bool value)
    {
        PARI::CParameterPtr copy(request->clone());
        copy->setTempBool(value);
        return copy;
    }

} // namespace

// A missing processor gives false just as a missing link does. Only the Temp layer is read, and
// mode is written only when known becomes true, so callers must initialise it.
bool CInOpLengthControlSwitch::readMode(bool& known, std::int32_t& mode)
{
    known = false;
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return false;
    const PARI::CParameterPtr link = processor->getControlLinkParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1);
    if (link.isNull())
        return false;
    const PARI::CVariant* value = link.hasValue() ? link->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value != nullptr && value->isNumeric()) {
        known = true;
        mode = value->getInt();
    }
    return true;
}

void CInOpLengthControlSwitch::handMode(std::int32_t mode, bool forced)
{
    handToProcessor(modeParameter(mode), forced);
}

CSwcCombinationStarter* CInOpLengthControlSwitch::starter() const
{
    // The cast gives null for a missing starter or one of another type, so callers test the
    // pointer before they rewind.
    return dynamic_cast<CSwcCombinationStarter*>(getController().getItsCSwcCombinationStarter());
}

void CInOpLMSSensor::onParameterIncrement(PARI::CParameterPtr parameter)
{
    // An increment that arrives while no updater exists is dropped.
    if (CSwcLMSUpdater::hasInstance())
        CSwcLMSUpdater::getInstance()->toSwcUpdateLMSValue(std::move(parameter));
}

void CInOpActivateLMS::onParameterChanged(PARI::CParameterPtr parameter)
{
    bool on = false;
    bool known = false;
    std::int32_t mode = 0;
    // The bool is read last, so a request is judged only once a mode is known.
    if (getController().getItsIUniversalSewingProcessor() == nullptr || !readMode(known, mode) || !known
        || !readBool(parameter, on, "CInOpActivateLMS::onParameterChanged"))
        return;
    // On wants 5 and off wants 1. If that mode is already in force, nothing is handed over and
    // nothing rewinds: with 5 in force, on ends here, while off goes on and hands over 1.
    const std::int32_t wanted = on ? 5 : 1;
    if (mode == wanted)
        return;
    handToProcessor(parameter, true);
    handMode(wanted);
    if (CSwcCombinationStarter* combination = starter())
        combination->restartLms();
}

void CInOpActivateStitchCounter::onParameterChanged(PARI::CParameterPtr parameter)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    bool on = false;
    if (processor == nullptr || !readBool(parameter, on, "CInOpActivateStitchCounter::onParameterChanged"))
        return;
    // One value among the three links is enough to treat the pattern as counting.
    bool counting = false;
    for (const PARI::PARAM_ID id :
        { PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_IS_ACTIVE }) {
        const PARI::CParameterPtr link = processor->getControlLinkParameter(id, 0, -1, -1);
        counting = counting || (!link.isNull() && link.hasValue());
    }
    bool known = false;
    std::int32_t mode = 0;
    // The result can be ignored: a failed read leaves known false, and then no counter is taken to
    // be in force.
    readMode(known, mode);
    const bool counterInForce = known && (mode == 2 || mode == 3);
    CSwcCombinationStarter* combination = starter();
    const auto rewind = [combination] {
        if (combination != nullptr)
            combination->restartStitchCounter();
    };
    ISewingController& controller = getController();
    // Here the mode goes ahead of the request. Coming from a mode other than 2 or 3, the starter
    // rewinds twice, before and after the change; otherwise only after it.
    if (counting) {
        if (!counterInForce)
            rewind();
        handMode(on ? 2 : 3);
        handToProcessor(parameter, true);
        rewind();
    } else if (counterInForce && on) {
        // On while mode 2 or 3 is in force ends the counting: mode 0 is forced, a mode without a
        // value is published, and the counter is published as false although the processor was
        // handed the request as it came.
        handMode(0, true);
        controller.addChangedParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE)));
        handToProcessor(parameter, true);
        if (combination != nullptr)
            combination->startAtBeginning();
        controller.addChangedParameter(withTemp(parameter, false));
    } else if (counterInForce) {
        handToProcessor(parameter, true);
        handMode(3);
        rewind();
    } else {
        // With no counting link and no counter mode, the request's own value does not matter: even
        // off hands over mode 2 and true, and true is published.
        rewind();
        const PARI::CParameterPtr switched = withTemp(parameter, true);
        handMode(2);
        handToProcessor(switched, true);
        controller.addChangedParameter(switched);
    }
}

void CInOpActivateMmCounter::onParameterChanged(PARI::CParameterPtr parameter)
{
    bool on = false;
    bool known = false;
    std::int32_t mode = 0;
    // The current mode is not compared with the wanted one, so on while 6 is in force hands over 6
    // again and rewinds.
    if (!readMode(known, mode) || !known || !readBool(parameter, on, "CInOpActivateMmCounter::onParameterChanged"))
        return;
    handToProcessor(parameter, true);
    handMode(on ? 6 : 7);
    if (CSwcCombinationStarter* combination = starter())
        combination->restartMmCounter();
}

void CInOpActivateManual::onParameterChanged(PARI::CParameterPtr parameter)
{
    bool on = false;
    bool known = false;
    std::int32_t mode = 0;
    // Unlike the LMS and mm switches, this one does not test known; a link without a mode value is
    // enough.
    if (!readMode(known, mode) || !readBool(parameter, on, "CInOpActivateManual::onParameterChanged"))
        return;
    CSwcCombinationStarter* combination = starter();
    if (on) {
        if (combination != nullptr) {
            // The starter must read the mode before 4 is handed over, because switching manual off
            // applies what was read here. With 6 in force, on gives 4 and off gives 6 again.
            combination->readLengthControlMode();
            combination->restartManual();
        }
        getController().resetStitchSnapShot();
        handMode(4);
    } else {
        // Off hands over the request first, then lets the starter bring the remembered mode back;
        // without a starter no mode is handed over.
        handToProcessor(parameter);
        if (combination != nullptr)
            combination->applyLengthControlMode();
        getController().resetStitchSnapShot();
    }
}

} // namespace SWC
