#include "trace/seri/icomplextype.h"

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

namespace SERI {

void IComplexType::readFrom(IInputStreamer& streamer) { streamAttributes(streamer); }

void IComplexType::writeTo(IOutputStreamer& streamer) { streamAttributes(streamer); }

void IComplexType::streamAttributes(IStreamer& streamer)
{
    ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    streamer.endAttributes();
}

} // namespace SERI
