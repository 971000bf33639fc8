#include "messaging/cmdi/ccmdtracevariables.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ccmdtrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace CMDI {

namespace {

    // The numbers are formatted to their full length, never into a field they
    // could overrun.
    template <class T> std::string format(const char* pattern, T value)
    {
        const int n = std::snprintf(nullptr, 0, pattern, value);
        if (n <= 0)
            return {};
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), pattern, value);
        text.resize(static_cast<std::size_t>(n));
        return text;
    }

} // namespace

std::vector<std::string> CCmdTraceVariables::splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    return words;
}

std::vector<std::string> CCmdTraceVariables::split(const std::string& list, bool& quoted)
{
    quoted = list.find('\'') != std::string::npos;
    if (!quoted)
        return splitWords(list);
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = list.find('\'', at);
        if (open == std::string::npos) {
            pieces.push_back(list.substr(at));
            return pieces;
        }
        if (open > at)
            pieces.push_back(list.substr(at, open - at));
        const std::size_t close = list.find('\'', open + 1);
        if (close == std::string::npos)
            return pieces;
        pieces.push_back(list.substr(open + 1, close - open - 1));
        at = close + 1;
    }
}

bool CCmdTraceVariables::lookUp(const CCmdSession::CVariableContext& variables, const std::string& piece, double& value)
{
    const std::size_t start = piece.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    const std::size_t end = piece.find_last_not_of(' ');
    return variables.getVariable(piece.substr(start, end - start + 1), value);
}

void CCmdTraceVariables::doExecute()
{
    bool quoted = false;
    const std::vector<std::string> pieces = split(mVariables, quoted);
    CCmdSession* session = getSession();
    CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    if (variables == nullptr) {
        trace("error context", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    std::string text;
    for (const std::string& piece : pieces) {
        double value = 0.0;
        if (lookUp(*variables, piece, value)) {
            if (quoted && CCmdTrace::isWholeNumber(value))
                text += format("%d", static_cast<int>(value));
            else
                text += format("%.4f ", value);
        } else {
            text += piece;
            if (!quoted)
                text += ' ';
        }
    }
    trace(text, CCmdTrace::levelOf(mLevel));
    mOutput.send(session->getId(), text);
    notifySuccessful();
}

} // namespace CMDI
