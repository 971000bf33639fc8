#pragma once

#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace CMDI {

// Writes a fixed text on the script's trace and sends it as script output.
class CCmdTrace : public CTypedCmd<CCmdTrace> {
public:
    ZEL_COMMAND(CCmdTrace)

    static auto attributes()
    {
        return std::make_tuple(attribute("Level", &CCmdTrace::mLevel), attribute("Text", &CCmdTrace::mText));
    }

    void doExecute() override;

    // "Info" 4, "Warning" 3, "Error" 2, exactly so written; any other text 4.
    static std::int32_t levelOf(const std::string& level);
    // A whole number within the 32-bit range.
    static bool isWholeNumber(double value);

    std::string mLevel;
    std::string mText;

private:
    CMsgCMDOutput::CMsgCMDOutputSender mOutput;
};

} // namespace CMDI
