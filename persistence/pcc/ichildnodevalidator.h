#pragma once

#include <string>

namespace PARI {
class IParameterSet;
}

namespace PCC {

class CCatalogNode;

// Decides which children a folder shows (the file filters).
class IChildNodeValidator {
public:
    virtual ~IChildNodeValidator() = default;
    virtual bool isAccepted(const CCatalogNode& node) = 0;
    // What a child-node factory asks before it makes or keeps a child.
    virtual bool validate(const std::string& name, const PARI::IParameterSet* properties) = 0;
};

} // namespace PCC
