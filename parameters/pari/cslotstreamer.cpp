#include "parameters/pari/cslotstreamer.h"

#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"

namespace PARI {

void CSlotStreamer::readFrom(SERI::IInputStreamer& streamer)
{
    m_streamer = &streamer;
    m_reading = true;
    streamAttributes(streamer);
}

void CSlotStreamer::writeTo(SERI::IOutputStreamer& streamer)
{
    m_streamer = &streamer;
    m_reading = false;
    streamAttributes(streamer);
}

} // namespace PARI
