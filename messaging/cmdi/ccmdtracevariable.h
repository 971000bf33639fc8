#pragma once

#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace CMDI {

// Writes one variable between two texts on the script's trace and sends the
// line as script output: "Speed 12 rpm", "Speed 12.35 rpm".
class CCmdTraceVariable : public CTypedCmd<CCmdTraceVariable> {
public:
    ZEL_COMMAND(CCmdTraceVariable)

    // The composed text holds at most this many characters.
    static constexpr std::size_t kMaxText = 99;

    static auto attributes()
    {
        return std::make_tuple(attribute("Level", &CCmdTraceVariable::mLevel),
            attribute("Text", &CCmdTraceVariable::mText), attribute("Variable", &CCmdTraceVariable::mVariable),
            attribute("TextAfter", &CCmdTraceVariable::mTextAfter));
    }

    void doExecute() override;

    std::string mLevel;
    std::string mText;
    std::string mVariable;
    std::string mTextAfter;

private:
    CMsgCMDOutput::CMsgCMDOutputSender mOutput;
};

} // namespace CMDI
