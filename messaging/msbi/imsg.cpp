/*
 * Builds a message's trace text from its name and its details, both fetched through virtual calls.
 */
#include "messaging/msbi/imsg.h"

namespace MSBI {

void IMsg::traceDetails(std::string&) const {}

void IMsg::trace(std::string& text) const { text += getName(); }

void IMsg::describeTo(std::string& text) const
{
    trace(text);
    // Written even when no details follow, so such a text ends in two blanks.
    text += "  ";
    traceDetails(text);
}

std::string IMsg::describe() const
{
    std::string text;
    describeTo(text);
    return text;
}

} // namespace MSBI
