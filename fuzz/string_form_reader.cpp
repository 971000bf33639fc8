// The plain-text form of ".txt" object files.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/ctextfileoutput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    FUZZ::readEveryFormClassFromFile(FUZZ::text(data, size), SERI::CTextFileOutput::eStringForm);
    return 0;
}
