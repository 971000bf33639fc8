// The byte stream: whole objects as object files hold them, and the
// attributes alone as a message copy reads them.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/icomplextype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    const auto length = static_cast<std::int32_t>(size);
    FUZZ::readEveryFormClass([&](SERI::IComplexType& object) {
        SERI::CBinaryBufferReader reader(data, length);
        SERI::CByteStream2Obj stream(&reader);
        stream.streamObject(object);
    });
    FUZZ::readEveryFormClass([&](SERI::IComplexType& object) {
        SERI::CBinaryBufferReader reader(data, length);
        SERI::CByteStream2Obj stream(&reader);
        object.readFrom(stream);
    });
    return 0;
}
