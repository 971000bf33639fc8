#pragma once

namespace USP {

class CElementTreePacker;
class CProcessor;
class CUsp2003Processor;
class CUsp2003StitchManager;
class IElementDefaultFactory;
class IElementFactory;
class IElementTreeEditor;
class IElementTreePacker;
class IErrorManager;
class IMachineDefaultFactory;
class IOperandFactory;
class IUspCommandSupplier;

// The composition root of one processor: where its parts take each other.
// Every getter answers a member of the root, not owned by the caller.
class IUspManager {
public:
    virtual ~IUspManager() = default;
    // A new packer on the root's factories; the caller owns it.
    virtual CElementTreePacker* createElementTreePacker() = 0;
    virtual IElementDefaultFactory* getElementDefaultFactory() const = 0;
    virtual IElementFactory* getElementFactory() const = 0;
    virtual IElementTreeEditor* getElementTreeEditor() const = 0;
    virtual IElementTreePacker* getElementTreePacker() const = 0;
    virtual IErrorManager* getErrorManager() const = 0;
    virtual IMachineDefaultFactory* getMachineDefaultFactory() const = 0;
    virtual IOperandFactory* getOperandFactory() const = 0;
    virtual CProcessor* getProcessor() const = 0;
    // Null while there is none.
    virtual IUspCommandSupplier* getUspCommandSupplier() const = 0;
    virtual CUsp2003Processor* getUspProcessor() const = 0;
    virtual CUsp2003StitchManager* getUspStitchManager() const = 0;
};

} // namespace USP
