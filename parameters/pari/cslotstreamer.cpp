/*
 * Remembers the streamer and direction of the current read or write before streamAttributes()
 * runs, as describe() may ask for both.
 */
#include "parameters/pari/cslotstreamer.h"

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

namespace PARI {

void CSlotStreamer::readFrom(SERI::IInputStreamer& streamer)
{
    mStreamer = &streamer;
    mReading = true;
    streamAttributes(streamer);
}

void CSlotStreamer::writeTo(SERI::IOutputStreamer& streamer)
{
    mStreamer = &streamer;
    mReading = false;
    streamAttributes(streamer);
}

} // namespace PARI
