/*
 * Reads, writes and traces the one design a message carries. Reading and writing both hand the
 * streamer a local pointer and a factory under the name "StitchData".
 */
#include "embroidery/ebyi/cmsgebystitchdata.h"

#include "embroidery/ebyi/ebyimessagetrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <string>

namespace EBYI {

void CMsgEBYStitchData::readFrom(SERI::IInputStreamer& streamer)
{
    CEBYStitchFactory factory;
    // Stays null if no design is read, and the message then drops the one it held. The attribute
    // points at this variable and the factory, so both must live until endAttributes.
    CEBYStitches* read = nullptr;
    SERI::ISerContext& sink = streamer.beginAttributes();
    SERI::CComplexAttribute attribute("StitchData", &read, &factory);
    sink.addComplexAttribute(attribute);
    streamer.endAttributes();
    // The reference is taken before the old one goes, so reading the same
    // object twice never frees it.
    mStitches = read;
}

void CMsgEBYStitchData::writeTo(SERI::IOutputStreamer& streamer)
{
    CEBYStitchFactory factory;
    // A plain pointer is enough here, because mStitches keeps the design alive during the call.
    CEBYStitches* held = mStitches.get();
    SERI::ISerContext& sink = streamer.beginAttributes();
    SERI::CComplexAttribute attribute("StitchData", &held, &factory);
    sink.addComplexAttribute(attribute);
    streamer.endAttributes();
}

void CMsgEBYStitchData::traceSend(TCSI::CTraceArea& area)
{
    // A message without a design traces 0 and 0, just like one with an empty design.
    const std::uint32_t stitches = mStitches ? mStitches->getStitchCount() : 0;
    const std::uint32_t layers = mStitches ? mStitches->getLayerCount() : 0;
    traceSendLine(*this, area, "Stitches: " + std::to_string(stitches) + " Layers: " + std::to_string(layers));
}

} // namespace EBYI
