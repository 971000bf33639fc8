// The compact XML form, read as the system reads scripts and configuration
// files: parsed whole, then members found by name.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/ctextfileoutput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    FUZZ::readEveryFormClassFromFile(FUZZ::text(data, size), SERI::CTextFileOutput::eCompactXml);
    return 0;
}
