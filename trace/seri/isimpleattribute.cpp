/*
 * Passes an attribute back to the streamer that visits it; a null streamer asserts, then nothing
 * is streamed.
 */
#include "trace/seri/isimpleattribute.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/istreamer.h"

namespace SERI {

void ISimpleAttribute::accept(IStreamer* streamer)
{
    ZEL_ASSERT(streamer != nullptr);
    if (streamer != nullptr)
        streamer->streamSimpleAttribute(*this);
}

} // namespace SERI
