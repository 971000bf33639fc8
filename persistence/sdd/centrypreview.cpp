/*
 * Collects the files that lie beside a catalogue entry and share its stem, and adds their bytes to
 * the entry's property set. loadEntryPreview() splits the name into stem and type, and the type
 * decides which files are tried. Each file is read in one piece by readWholeFile(), and addBytes()
 * moves the buffer into a new parameter.
 */
#include "persistence/sdd/centrypreview.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace SDD {

namespace {

    void addBytes(PARI::IParameterSet& properties, PARI::PARAM_ID id, BTI::CByteArray& bytes)
    {
        auto* value = new BTI::CByteArray;
        // The length is read before release() gives the buffer away.
        const std::uint32_t length = bytes.getLength();
        value->assign(bytes.release(), length);
        PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(value)));
        properties.addParameter(parameter);
    }

} // namespace

std::optional<BTI::CByteArray> readWholeFile(
    const std::string& path, FSAI::IAbstractFactory& files, std::uint32_t spare)
{
    const std::unique_ptr<FSAI::IReader> reader = files.createReader(nullptr, path);
    if (!reader || !reader->isGood() || !reader->seek(0, SEEK_END))
        return std::nullopt;
    const std::int32_t size = reader->tell();
    // Zero or less covers an empty file as well as a failed tell(), and keeps the cast below from
    // wrapping a negative size.
    if (size <= 0 || !reader->seek(0, SEEK_SET))
        return std::nullopt;
    BTI::CByteArray bytes(spare + static_cast<std::uint32_t>(size));
    std::memset(bytes.getData(), 0, spare);
    if (reader->read(bytes.getData() + spare, size) != size)
        return std::nullopt;
    return bytes;
}

void loadEntryPreview(const std::string& entryName, const std::string& folderPath, PARI::IParameterSet* properties,
    FSAI::IAbstractFactory* files)
{
    if (properties == nullptr || files == nullptr)
        return;
    std::string stem = entryName;
    std::string type;
    const std::size_t length = entryName.size();
    // Only a three-letter ending counts as a type: "D.EXP" gives stem "D" and type "exp", while
    // "a.jpeg" keeps its whole name as stem and has no type.
    if (length > 4 && entryName[length - 4] == '.') {
        stem = entryName.substr(0, length - 4);
        for (std::size_t i = length - 3; i < length; ++i)
            type += static_cast<char>(std::tolower(static_cast<unsigned char>(entryName[i])));
    }
    const std::string base = folderPath + "\\" + stem;
    if (!properties->contains(PARI::ZEL_THUMBNAIL) && (type == "exp" || type == "usd" || type.empty())) {
        // The order is the preference: the first image that can be read wins, and a missing or
        // empty one lets the next be tried.
        for (const char* image : { "bmp", "png", "gif" }) {
            std::optional<BTI::CByteArray> bytes = readWholeFile(base + "." + image, *files, 3);
            if (!bytes)
                continue;
            // Fills the three spare bytes with the letters, without a terminating zero.
            std::memcpy(bytes->getData(), image, 3);
            addBytes(*properties, PARI::ZEL_THUMBNAIL, *bytes);
            break;
        }
    }
    if (!properties->contains(PARI::EBY_DESIGN_COLOR_INFORMATION) && type == "exp") {
        if (std::optional<BTI::CByteArray> bytes = readWholeFile(base + ".inf", *files, 0))
            addBytes(*properties, PARI::EBY_DESIGN_COLOR_INFORMATION, *bytes);
    }
}

} // namespace SDD
