/*
 * Answers speed, tension and correction settings from the latest published parameters. The getters
 * pair a parameter id with a fallback and hand both to the read helpers, which ask PARI on every
 * call, so a changed parameter counts from the next call on. The only state kept here is the
 * pointer to the single instance, which is made without a lock.
 */
#include "embroidery/emmcmd/cdrivespeedparameters.h"

#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "embroidery/emmcmd/emmcmdtrace.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <atomic>

namespace EMMCmd {

namespace {
    // Initialised at compile time, so getInstance() also works during the start-up of other static
    // objects.
    constinit std::atomic<CDriveSpeedParameters*> gInstance { nullptr };
} // namespace

CDriveSpeedParameters& CDriveSpeedParameters::getInstance()
{
    CDriveSpeedParameters* instance = gInstance.load();
    if (instance != nullptr)
        return *instance;
    auto* made = new CDriveSpeedParameters();
    // Two threads may both get here with an object of their own. Only one exchange succeeds; the
    // failed one loads the winner's pointer into instance, so the loser deletes its own object and
    // returns the shared one.
    if (gInstance.compare_exchange_strong(instance, made))
        return *made;
    delete made;
    return *instance;
}

// Taking the pointer out first lets concurrent callers delete the object only once. References
// handed out earlier end here; the next getInstance() makes a new object.
void CDriveSpeedParameters::deleteInstance() { delete gInstance.exchange(nullptr); }

std::int32_t CDriveSpeedParameters::readInt(PARI::PARAM_ID id, std::int32_t fallback)
{
    std::int32_t value = fallback;
    // The result of the read decides, not the variable, so a failed read gives the fallback
    // whatever it left in value.
    return PARI::getIntParameterValue(id, value, &getTraceArea()) ? value : fallback;
}

bool CDriveSpeedParameters::readBool(PARI::PARAM_ID id, bool fallback)
{
    bool value = fallback;
    return PARI::getBoolParameterValue(id, value, &getTraceArea()) ? value : fallback;
}

bool CDriveSpeedParameters::readDouble(PARI::PARAM_ID id, double& value)
{
    return PARI::getDoubleParameterValue(id, value, &getTraceArea());
}

std::int32_t CDriveSpeedParameters::readMin(PARI::PARAM_ID id, std::int32_t fallback)
{
    const PARI::CParameterPtr parameter = PARI::getParameter(id);
    std::int32_t limit = fallback;
    // An unknown parameter ends the condition before its minimum is touched, and an unreadable
    // minimum gives the fallback as well.
    return parameter && PARI::readIntValue(parameter->getMinValue(), id, limit, &getTraceArea()) ? limit : fallback;
}

std::int32_t CDriveSpeedParameters::readMax(PARI::PARAM_ID id, std::int32_t fallback)
{
    const PARI::CParameterPtr parameter = PARI::getParameter(id);
    std::int32_t limit = fallback;
    return parameter && PARI::readIntValue(parameter->getMaxValue(), id, limit, &getTraceArea()) ? limit : fallback;
}

bool CDriveSpeedParameters::isBastingLayerActive() const
{
    if (readInt(PARI::EBY_INSERT_BASTING_STITCHES, 0) < 1)
        return false;
    // Without any status so far the layer is unknown, which counts as not active.
    const auto status = EBYI::CMsgEBYStitchingStatus::getLastMessage();
    return status && status->getLayerIndex() == 0;
}

std::int32_t CDriveSpeedParameters::getSpeedLimit() const { return readInt(PARI::EBY_SPEED_LIMIT, 1000); }

std::int32_t CDriveSpeedParameters::getSpeedLimitMax() const { return readMax(PARI::EBY_SPEED_LIMIT, 1000); }

std::int32_t CDriveSpeedParameters::getSpeedLimitMin() const { return readMin(PARI::EBY_SPEED_LIMIT, 100); }

bool CDriveSpeedParameters::isDraftMode() const { return readBool(PARI::EBY_ENABLE_DRAFT_MODE, true); }

bool CDriveSpeedParameters::isEnduranceTestActive() const
{
    return readBool(PARI::EBY_ENDURANCE_TEST_IS_ACTIVE, false);
}

double CDriveSpeedParameters::getThreadTension() const
{
    double tension = 0.0;
    // Offsets alone make no tension, so they are not even read.
    if (!readDouble(PARI::EBY_THREAD_TENSION, tension))
        return 0.0;
    double offset = 0.0;
    if (readDouble(PARI::SRC_EBY_THREAD_TENSION_OFFSET, offset))
        tension += offset;
    // Reuses offset, but adds it only after a successful read, so the first offset is never
    // counted twice.
    if (readDouble(PARI::EBY_THREAD_TENSION_OFFSET, offset))
        tension += offset;
    return tension;
}

std::int32_t CDriveSpeedParameters::getSliderPosition() const { return readInt(PARI::ZEL_SSU_SLIDER_POS, 100); }

std::int32_t CDriveSpeedParameters::getSliderPositionMax() const { return readMax(PARI::ZEL_SSU_SLIDER_POS, 100); }

std::int32_t CDriveSpeedParameters::getModuleCorrectionOffsetX() const
{
    return readInt(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 0);
}

std::int32_t CDriveSpeedParameters::getModuleCorrectionOffsetY() const
{
    return readInt(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, 0);
}

bool CDriveSpeedParameters::isStopForManualCut() const { return readBool(PARI::EBY_STOP_FOR_MANUAL_CUT, false); }

bool CDriveSpeedParameters::isThreadlessStitching() const { return readBool(PARI::ZEL_THREADLESS_STITCHING, false); }

} // namespace EMMCmd
