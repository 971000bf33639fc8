// Writes the run folder's stored two-pattern combination with the
// processor's own tree packer: usdgen <file>.

#include "frame/osswin32/cosservicemgr.h"
#include "tools/usdgen/twopatterns.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileoutput.h"
#include "usp/usp/cdefaulterrortable.h"
#include "usp/usp/celementfactory.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cerrormanager.h"
#include "usp/usp/cmachinedefaultfactory.h"
#include "usp/usp/coperandfactory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string storedText()
{
    USP::CDefaultErrorTable table;
    USP::CErrorManager errors(&table);
    USP::CMachineDefaultFactory machine;
    USP::COperandFactory operands(&machine);
    USP::CElementFactory factory(&errors, &operands);
    std::string text;
    {
        USP::CElementTreePacker packer(&factory, &operands, &errors);
        packer.setCombination(USDGEN::makeTwoPatterns(factory));
        packer.setObjectId(USDGEN::kObjectId);
        SERI::CTextFileOutput output(
            SERI::CTextFileOutput::TWriterPtr(new SERI::CStringBufferWriter(text)), SERI::CTextFileOutput::eCompactXml);
        output.streamObject(packer);
        packer.clear();
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: usdgen <file>\n");
        return 2;
    }
    std::string text;
    {
        OSSWin32::COSServiceMGR services;
        text = storedText();
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file || text.empty()) {
        std::fprintf(stderr, "usdgen: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
