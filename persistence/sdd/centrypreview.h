#pragma once

#include "frame/bti/cbytearray.h"

#include <cstdint>
#include <optional>
#include <string>

namespace FSAI {
class IAbstractFactory;
}

namespace PARI {
class IParameterSet;
}

namespace SDD {

// Adds an entry's preview image (44: the image type's three letters, then
// the image file) and, for a design, its colour information (79: the
// ".inf" file) from the files beside it, unless the set holds them.
void loadEntryPreview(const std::string& entryName, const std::string& folderPath, PARI::IParameterSet* properties,
    FSAI::IAbstractFactory* files);

// The whole file behind spare bytes at the front; none for a missing, empty
// or short file.
std::optional<BTI::CByteArray> readWholeFile(
    const std::string& path, FSAI::IAbstractFactory& files, std::uint32_t spare);

} // namespace SDD
