#include "messaging/mgc/cxmltext.h"

#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/icomplextype.h"

namespace MGC {

bool CXmlText::read(const std::string& text, SERI::IComplexType& object)
{
    if (text.empty())
        return false;
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamInPlace(object);
    return streamer.getState() == SERI::IStreamer::eGood && !reader.hasFailed();
}

bool CXmlText::write(SERI::IComplexType& object, std::string& text)
{
    int state = SERI::IStreamer::eGood;
    {
        SERI::CStringBufferWriter writer(text);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamInPlace(object);
        streamer.flush();
        state = streamer.getState();
    }
    return state == SERI::IStreamer::eGood;
}

} // namespace MGC
