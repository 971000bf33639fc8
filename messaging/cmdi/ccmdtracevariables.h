#pragma once

#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <string>
#include <vector>

namespace CMDI {

// Writes a list of variables and texts on the script's trace and sends the
// line as script output. Without apostrophes the list is words: variables
// give "%.4f ", other words themselves and a blank. With apostrophes the
// quoted parts are texts kept as they are, whole values give "%d".
class CCmdTraceVariables : public CTypedCmd<CCmdTraceVariables> {
public:
    ZEL_COMMAND(CCmdTraceVariables)

    static auto attributes()
    {
        return std::make_tuple(attribute("Level", &CCmdTraceVariables::mLevel),
            attribute("FileName", &CCmdTraceVariables::mFileName),
            attribute("Variables", &CCmdTraceVariables::mVariables));
    }

    void doExecute() override;

    // The pieces of a list; quoted tells whether it held an apostrophe. An
    // unmatched apostrophe drops the text after it.
    static std::vector<std::string> split(const std::string& list, bool& quoted);
    // The words of a text between runs of blanks.
    static std::vector<std::string> splitWords(const std::string& text);
    // The variable a piece names (blanks around it do not count).
    static bool lookUp(const CCmdSession::CVariableContext& variables, const std::string& piece, double& value);

    std::string mLevel;
    // Read and written; it has no effect.
    std::string mFileName;
    std::string mVariables;

private:
    CMsgCMDOutput::CMsgCMDOutputSender mOutput;
};

} // namespace CMDI
