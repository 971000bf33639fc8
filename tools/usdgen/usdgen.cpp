// Writes the run folder's stitch patterns with the processor's own tree
// packer: usdgen <card file> [<run folder>]. The card file is the stored
// two-pattern combination; with a run folder, the machine's own stitches go
// into the catalogue's folders there, each pattern under its entry's name in
// the folder of its class, and each folder's entries into the catalogue
// object the boot imports, each entry with the picture the pattern lists
// show.

#include "frame/bti/cbytearray.h"
#include "frame/osswin32/cosservicemgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pla/cchildnodeloader.h"
#include "tools/usdgen/catalogue.h"
#include "tools/usdgen/thumbnail.h"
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
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

using TMakeCombination = std::function<USP::RcElementPtr(USP::IElementFactory&)>;

std::string packed(const TMakeCombination& make, std::uint16_t objectId)
{
    USP::CDefaultErrorTable table;
    USP::CErrorManager errors(&table);
    USP::CMachineDefaultFactory machine;
    USP::COperandFactory operands(&machine);
    USP::CElementFactory factory(&errors, &operands);
    std::string text;
    {
        USP::CElementTreePacker packer(&factory, &operands, &errors);
        packer.setCombination(make(factory));
        packer.setObjectId(objectId);
        SERI::CTextFileOutput output(
            SERI::CTextFileOutput::TWriterPtr(new SERI::CStringBufferWriter(text)), SERI::CTextFileOutput::eCompactXml);
        output.streamObject(packer);
        packer.clear();
    }
    return text;
}

template <class TValue> PARI::CParameter* value(PARI::PARAM_ID id, TValue v)
{
    return new PARI::CParameter(id, new PARI::CVariant(v));
}

// Nothing is read back here: the loader only writes.
class CNoCreator : public SERI::IComplexTypeFactory {
public:
    SERI::IComplexType* create(const char*) override { return nullptr; }
};

struct CMember {
    const USDGEN::CStitch* stitch;
    std::uint16_t objectId;
};

std::string folderText(const std::vector<CMember>& members, std::uint16_t folderId)
{
    PCC::IChildNodeFactory::TNodeList nodes;
    for (const auto& [stitch, objectId] : members) {
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(stitch->name, nullptr));
        entry->setProperty(value(PARI::ZEL_PERSISTENT_OBJECT_ID, std::int32_t { objectId }));
        if (stitch->number > 0)
            entry->setProperty(value(PARI::SEW_COMBINATION_NUMBER, stitch->number));
        entry->setProperty(value(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true));
        entry->setProperty(value(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, stitch->sideways));
        // The alphabet's letters are all upper case: the alphabet list opens
        // on those.
        if (stitch->folder == &USDGEN::kAlphabets)
            entry->setProperty(value(PARI::SEW_PATTERN_ALPHABET_CHARACTER_TYPE, std::int32_t { 1 }));
        const std::vector<std::uint8_t> picture = USDGEN::thumbnailBytes(*stitch);
        if (!picture.empty()) {
            auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(picture.size()));
            std::copy(picture.begin(), picture.end(), bytes->getData());
            entry->setProperty(value(PARI::ZEL_THUMBNAIL, bytes));
        }
        nodes.push_back(entry);
    }
    CNoCreator creator;
    PLA::CChildNodeLoader folder(&nodes, "INTERN_SEW_STITCHES", &creator);
    folder.setObjectId(folderId);
    std::string text;
    {
        SERI::CTextFileOutput output(
            SERI::CTextFileOutput::TWriterPtr(new SERI::CStringBufferWriter(text)), SERI::CTextFileOutput::eCompactXml);
        output.streamObject(folder);
    }
    return text;
}

bool write(const std::filesystem::path& path, const std::string& text)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file || text.empty()) {
        std::fprintf(stderr, "usdgen: %s could not be written\n", path.string().c_str());
        return false;
    }
    return true;
}

bool writeCatalogue(const std::filesystem::path& runFolder)
{
    const std::vector<USDGEN::CStitch> stitches = USDGEN::machineStitches();
    std::map<std::uint16_t, std::vector<CMember>> folders;
    bool good = true;
    // The ids count through the whole catalogue: a category's folder
    // highlights the entry whose id is that of the chosen stitch.
    std::uint16_t objectId = 0;
    for (const USDGEN::CStitch& stitch : stitches) {
        folders[stitch.folder->folderId].push_back({ &stitch, ++objectId });
        good = write(runFolder / stitch.folder->name / stitch.name,
                   packed([&](USP::IElementFactory& f) { return USDGEN::makeStitch(f, stitch); }, objectId))
            && good;
    }
    for (const auto& [folderId, members] : folders)
        good = write(runFolder / ("INTERN_SEW_STITCHES" + std::to_string(folderId) + ".xml"),
                   folderText(members, folderId))
            && good;
    return good;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: usdgen <card file> [<run folder>]\n");
        return 2;
    }
    bool good = false;
    {
        OSSWin32::COSServiceMGR services;
        good = write(argv[1], packed(USDGEN::makeTwoPatterns, USDGEN::kObjectId));
        if (argc == 3)
            good = writeCatalogue(argv[2]) && good;
    }
    return good ? 0 : 1;
}
