#include "ui/uicsrc/cuicsrcscriptrunner.h"

#include "frame/symi/erunmodes.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicsrc/uicsrctrace.h"

#include <utility>

namespace UICSrc {

namespace {
    constexpr std::int32_t kLastSubModeWithoutScript = 2;
} // namespace

CUICSrcScriptRunner::CUICSrcScriptRunner()
{
    // Output counts only while a script runs.
    setOutputAttached(false);
}

CUICSrcScriptRunner::~CUICSrcScriptRunner()
{
    if (CMDI::CCmdExecuter* executer = std::exchange(mExecuter, nullptr))
        executer->terminateScript();
    UIF::dropReference(mDisplay);
}

void CUICSrcScriptRunner::setOutputAttached(bool on)
{
    if (on)
        CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver::attachToChannel();
    else
        CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver::detachFromChannel();
}

std::string CUICSrcScriptRunner::scriptPath(std::int32_t subMode)
{
    const char* name = SYMI::getSubModeName(static_cast<SYMI::ESYMISubModes>(subMode));
    if (name == nullptr)
        return {};
    return std::string(kArchive) + "|" + name + ".xml";
}

void CUICSrcScriptRunner::runScript(std::int32_t runMode, std::int32_t subMode, std::int32_t command)
{
    if (command < 0 || command > 2)
        return;
    if (command == 2) {
        abortScript();
        return;
    }
    if (isRunning()) {
        if (runMode == mRunMode && subMode == mSubMode) {
            traceText(TCSI::eTraceWarning, "CICSrcScriptRunner: script is already started!");
            return;
        }
        traceText(TCSI::eTraceWarning, "CICSrcScriptRunner: delete previous running script before starting new one!");
        dropScript();
    }
    if (subMode >= 0 && subMode <= kLastSubModeWithoutScript)
        return;
    const std::string path = scriptPath(subMode);
    if (path.empty()) {
        traceText(TCSI::eTraceError, "CICSrcScriptRunner: no script for sub mode " + std::to_string(subMode));
        return;
    }
    mRunMode = runMode;
    mSubMode = subMode;
    traceText(TCSI::eTraceInfo, "CICSrcScriptRunner: run Script: " + path);
    mExecuter = new CMDI::CCmdExecuter();
    if (!mExecuter->loadScriptFile(path)) {
        mRunMode = kNoRunMode;
        mSubMode = kNoSubMode;
        std::exchange(mExecuter, nullptr)->terminateScript();
        mText = "Failed to Load: " + path;
        notifyListeners();
        return;
    }
    addRef();
    mText = "Running...";
    setOutputAttached(true);
    notifyListeners();
    // Announced before it runs: a script that ends at once reports its
    // result from inside executeScript, and "Running" must not follow it.
    send(SRCI::CMsgSRCTestResponse::eRunning);
    CMDI::CCmdExecuter* executer = mExecuter;
    const std::int32_t session = executer->executeScript(this, false);
    if (mExecuter == executer)
        mScriptId = session;
}

void CUICSrcScriptRunner::clearText()
{
    mText.clear();
    notifyListeners();
}

UIF::IUIFTextProvider* CUICSrcScriptRunner::getTextProvider()
{
    if (mDisplay == nullptr)
        UIF::assignReference(mDisplay, new CDisplayText());
    mDisplay->setText(mText.substr(0, kDisplayLength));
    return mDisplay;
}

void CUICSrcScriptRunner::abortScript()
{
    if (isRunning())
        mExecuter->setVariable("$abort", 1.0);
}

void CUICSrcScriptRunner::dropScript()
{
    setOutputAttached(false);
    std::exchange(mExecuter, nullptr)->terminateScript();
    release();
}

void CUICSrcScriptRunner::endRun(bool successful)
{
    if (!isRunning())
        return;
    mRunMode = kNoRunMode;
    mSubMode = kNoSubMode;
    setOutputAttached(false);
    std::exchange(mExecuter, nullptr)->terminateScript();
    mText = successful ? "Successful!" : "Test failed!";
    send(successful ? SRCI::CMsgSRCTestResponse::ePassed : SRCI::CMsgSRCTestResponse::eFailed);
    notifyListeners();
    // The last reference may go with it.
    release();
}

void CUICSrcScriptRunner::onMessage(const CMDI::CMsgCMDOutput& message)
{
    if (!isRunning() || message.getSessionId() != mScriptId)
        return;
    mText = message.getText();
    notifyListeners();
}

void CUICSrcScriptRunner::onMessage(const SRCI::CMsgSRCTestResponse& message)
{
    if (message.getResponse() == SRCI::CMsgSRCTestResponse::ePassed)
        endRun(true);
    else if (message.getResponse() == SRCI::CMsgSRCTestResponse::eFailed)
        endRun(false);
}

void CUICSrcScriptRunner::onMessage(const SRCI::CMsgSRCTestUserConfirmed&) { abortScript(); }

} // namespace UICSrc
