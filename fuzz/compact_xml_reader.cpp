// The compact XML form, read as the system reads scripts and configuration
// files: parsed whole, then members found by name.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/icomplextype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    const std::string text = FUZZ::text(data, size);
    FUZZ::readEveryFormClass([&](SERI::IComplexType& object) {
        SERI::CTextFileInput::TReaderPtr reader(
            new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
        SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eCompactXml);
        if (input.getState() == SERI::IStreamer::eGood)
            input.streamObject(object);
    });
    return 0;
}
