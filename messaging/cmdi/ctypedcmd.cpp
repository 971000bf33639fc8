#include "messaging/cmdi/ctypedcmd.h"

#include "trace/seri/cxmlenv2objstreamer.h"

namespace CMDI::detail {

void requireElement(SERI::ISerContext& sink, const char* name)
{
    auto* reader = dynamic_cast<SERI::CXMLENV2ObjStreamer*>(&sink);
    if (reader != nullptr && reader->isGood() && !reader->hasElement(name))
        reader->reportBadFormat(name);
}

} // namespace CMDI::detail
