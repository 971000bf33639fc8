/*
 * Reads the autorun file into three strings, turns the two mode names into ids and starts the
 * named script. The caller loads first; the mode query and the script start then work from the
 * strings alone.
 */
#include "machine/mac/cmacautorunner.h"

#include "frame/symi/erunmodes.h"
#include "machine/mac/mactrace.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/isercontext.h"

namespace MAC {

void CMACAutorunner::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> mainMode("MainMode", &mMainMode);
    sink.addSimpleAttribute(mainMode);
    SERI::CSimpleAttribute<std::string> subMode("SubMode", &mSubMode);
    sink.addSimpleAttribute(subMode);
    SERI::CSimpleAttribute<std::string> script("Script", &mScript);
    sink.addSimpleAttribute(script);
}

bool CMACAutorunner::load()
{
    // Without file access there is no autorun file either.
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
        return false;
    SERI::CTextFileInput input(kFileName);
    if (input.getState() != SERI::IStreamer::eGood)
        return false;
    input.streamObject(*this);
    // The state is asked again, because a file that opened can still fail while the object is
    // read.
    return input.getState() == SERI::IStreamer::eGood;
}

// Both names are looked at even when the first is bad, so that one call traces both errors. The
// outputs count only when the result is true: an empty MainMode leaves runMode untouched, and an
// unknown name leaves a negative id.
bool CMACAutorunner::getMode(std::int32_t& runMode, std::int32_t& subMode) const
{
    bool valid = true;
    if (mMainMode.empty()) {
        valid = false;
    } else {
        runMode = SYMI::findRunModeId(mMainMode);
        if (runMode < 0) {
            trace(TCSI::eTraceError, "autorunner.xml: unknown RunMode: " + mMainMode);
            valid = false;
        }
    }
    if (mSubMode.empty()) {
        subMode = static_cast<std::int32_t>(SYMI::ESYMISubModes::Idle);
    } else {
        subMode = SYMI::findSubModeId(mSubMode);
        if (subMode < 0) {
            trace(TCSI::eTraceError, "autorunner.xml: unknown SubMode: " + mSubMode);
            valid = false;
        }
    }
    return valid;
}

bool CMACAutorunner::runScript() const
{
    if (mScript.empty())
        return false;
    // Made on the heap because the script goes on after this call returns; a local executer would
    // end with it.
    auto* executer = new CMDI::CCmdExecuter();
    if (!executer->loadScriptFile(mScript)) {
        executer->terminateScript();
        return false;
    }
    executer->executeScript(nullptr, true);
    return true;
}

} // namespace MAC
