#pragma once

#include <string>

namespace PCC {

class CCatalogFolder;

// Decides which files of a folder show as entries, and which extension a
// new entry name gets (the file filters).
class IChildNodeValidator {
public:
    virtual ~IChildNodeValidator() = default;
    // Dot included; empty for none.
    virtual std::string getDefaultExtension() const = 0;
    // Whether a file of that name shows in the owner folder.
    virtual bool accept(const std::string& fileName, const CCatalogFolder* owner) const = 0;
};

} // namespace PCC
