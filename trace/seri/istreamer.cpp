/*
 * Supplies the shared defaults of the streamers: queueing references, keeping the first failure
 * and reporting malformed data.
 */
#include "trace/seri/istreamer.h"

#include "trace/seri/isimpleattribute.h"
#include "trace/seri/seritrace.h"

#include <string>

namespace SERI {

IStreamer::~IStreamer() = default;

void IStreamer::addDeferred(IReference* reference)
{
    // The base class returns no list, so without an override the reference is dropped silently.
    if (TDeferredList* list = getDeferredList())
        list->push_back(reference);
}

void IStreamer::setState(int state)
{
    // The first failure wins: after eIOError (2), reportBadFormat still traces its warning but the
    // state stays 2.
    if (mState == eGood)
        mState = state;
}

void IStreamer::reportBadFormat(const char* name)
{
    setState(eBadFormat);
    std::string text;
    if (name != nullptr) {
        text = name;
        text += " : BadFormat Error during streaming at position ";
    } else {
        text = "BadFormat Error during streaming at position ";
    }
    text += std::to_string(getPosition());
    traceText(TCSI::eTraceWarning, text);
}

} // namespace SERI
