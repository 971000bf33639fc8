#pragma once

namespace USP {

class IElementFactory;
class IErrorManager;
class IOperandFactory;

// The composition root as the edit commands see it: where a command takes
// its services when it is made. Every getter answers a member of the root,
// not owned by the caller.
class IUspManager {
public:
    virtual ~IUspManager() = default;
    virtual IElementFactory* getElementFactory() const = 0;
    virtual IErrorManager* getErrorManager() const = 0;
    virtual IOperandFactory* getOperandFactory() const = 0;
};

} // namespace USP
