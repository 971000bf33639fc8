#pragma once

// For the foot's tests: an object written as its stored XML and read back
// from it.

#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace ASL::test {

inline std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

// Whether the whole object was read.
inline bool fromXml(SERI::IComplexType& object, const std::string& xml)
{
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState() == SERI::IStreamer::eGood || streamer.isAtEnd();
}

} // namespace ASL::test
