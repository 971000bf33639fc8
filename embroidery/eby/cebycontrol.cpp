/*
 * Loads the parameter set, runs the connection check script and sends the thread tension. A check
 * runs asynchronously: checkModuleConnection starts an executer, which reports back through
 * onCmdExecuterSuccessful or onCmdExecuterFailed. mExecuter is non-null while a check is under
 * way, and mToken holds the calibration step open until the report.
 */
#include "embroidery/eby/cebycontrol.h"

#include "embroidery/eby/ebytrace.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <utility>

namespace EBY {

namespace {

    constexpr auto kEmbroidery = SYMI::ERunModes::Embroidery;
    constexpr auto kService = SYMI::ERunModes::Service;

    void traceError(std::int32_t level, const char* text) { getTraceArea().traceText(level, text); }

    // A PC may publish these with a value of any type.
    bool floatValue(PARI::PARAM_ID id, float& value)
    {
        return PARI::getFloatParameterValue(id, value, &getTraceArea());
    }

} // namespace

CEbyControl::CEbyControl() = default;

CEbyControl::~CEbyControl()
{
    // A running script would otherwise report to a control that no longer exists.
    if (mExecuter != nullptr)
        mExecuter->terminateScript();
}

bool CEbyControl::loadPublicParamSet()
{
    mParameters = std::make_unique<PARI::CPublicParamSetPacker>("EBY");
    if (!mParameters->loadAndPublish()) {
        traceError(TCSI::eTraceFatalError, "itsCPublicParamSetPacker is null or could not load ParamSet");
        return false;
    }
    return true;
}

void CEbyControl::checkModuleConnection(SYMI::CConfirmationTokenPtr token, const char* script)
{
    auto* executer = new CMDI::CCmdExecuter();
    mExecuter = executer;
    // If loading fails, the token is not stored, so nothing here holds the step open.
    if (!executer->loadScriptFile(script)) {
        traceError(TCSI::eTraceError, "Embroidery is not possible: could not load script _check_module_connection.xml");
        executer->terminateScript();
        mExecuter = nullptr;
        return;
    }
    mToken = token;
    executer->executeScript(this, true);
}

void CEbyControl::onCmdExecuterSuccessful()
{
    CMDI::CCmdExecuter::runContainerScripts(kScripts);
    mScriptsStarted = true;
    mToken = nullptr;
    mExecuter = nullptr;
}

void CEbyControl::onCmdExecuterFailed()
{
    mExecuter = nullptr;
    // Clears the flag as it reads it, so a second failure falls through to the error instead of
    // asking forever. The calibration check leaves the flag unset and is not repeated.
    if (std::exchange(mAskAgain, false)) {
        checkModuleConnection(nullptr, kConnectionCheckAgain);
        return;
    }
    traceError(TCSI::eTraceError, "Embroidery is not possible: embroideryscripts.zip will not be loaded");
    mToken = nullptr;
    mExecuter = nullptr;
}

void CEbyControl::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    std::int32_t lastRunMode = 0;
    std::int32_t lastSubMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(lastRunMode, lastSubMode);
    const bool service = runMode == kService
        && (subMode == SYMI::ESYMISubModes::UserEbyTestPattern || subMode == SYMI::ESYMISubModes::UserEmbroidery);
    // Coming back to Default from another embroidery sub mode does not send the tension again.
    const bool embroidery = runMode == kEmbroidery && subMode == SYMI::ESYMISubModes::Default
        && lastRunMode != static_cast<std::int32_t>(kEmbroidery);
    if (service || embroidery)
        setEmbroideryThreadTension();
    // The null test keeps a check that is still running from being replaced by a second one.
    if (runMode == kEmbroidery && !mScriptsStarted && mExecuter == nullptr) {
        mAskAgain = true;
        checkModuleConnection(nullptr);
    }
}

// Without the base tension nothing is sent; an offset that cannot be read counts as zero. For
// example 3.0 with offsets 0.5 and -0.25 sends 3.25.
void CEbyControl::setEmbroideryThreadTension()
{
    float tension = 0.0F;
    if (!floatValue(PARI::EBY_THREAD_TENSION, tension))
        return;
    float offset = 0.0F;
    if (floatValue(PARI::EBY_THREAD_TENSION_OFFSET, offset))
        tension += offset;
    if (floatValue(PARI::SRC_EBY_THREAD_TENSION_OFFSET, offset))
        tension += offset;
    sendFloat(PARI::ZEL_THREAD_TENSION, tension);
}

} // namespace EBY
