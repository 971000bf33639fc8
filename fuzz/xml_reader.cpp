// The XML form: whole objects, and the attributes of an object without its
// element as the PC's records carry them.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/icomplextype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    const std::string text = FUZZ::text(data, size);
    const auto length = static_cast<std::int32_t>(text.size());
    FUZZ::readEveryFormClass([&](SERI::IComplexType& object) {
        SERI::CStringBufferReader reader(text.data(), length);
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
    });
    FUZZ::readEveryFormClass([&](SERI::IComplexType& object) {
        SERI::CStringBufferReader reader(text.data(), length);
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamInPlace(object);
    });
    return 0;
}
