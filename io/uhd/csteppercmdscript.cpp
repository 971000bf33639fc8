/*
 * Decides by comparison alone whether a newer command repeats this one. On true the runner deletes
 * the newer command, so nothing may keep a pointer to it.
 */
#include "io/uhd/csteppercmdscript.h"

namespace UHD {

CStepperCmdScript::CStepperCmdScript(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
    const std::string& scriptName, const std::int32_t* currentPosition)
    : IStepperCmd(trigger, executor)
    , mScriptName(scriptName)
    , mCurrentPosition(currentPosition)
{
}

bool CStepperCmdScript::mergeFrom(UHDI::IStepperCmd* newer)
{
    // Null for a command of another class, which is then refused.
    auto* script = dynamic_cast<CStepperCmdScript*>(newer);
    return script != nullptr && script->mScriptName == mScriptName && script->getTrigger() == getTrigger()
        && script->getExecutor() == getExecutor();
}

} // namespace UHD
