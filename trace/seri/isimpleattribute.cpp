#include "trace/seri/isimpleattribute.h"

#include "trace/seri/istreamer.h"
#include "trace/tcsi/tcsiassert.h"

namespace SERI {

void ISimpleAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamSimpleAttribute(*this);
}

} // namespace SERI
