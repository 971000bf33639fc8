#pragma once

#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <string>
#include <vector>

namespace SDDI {
class ILogicDevice;
}

namespace UICUtil {

class ISDCatalogEntries;

// The filter property rule of the catalogue's lists: no parameter matches
// every node, no node nothing; a node lacking the property does not match;
// thumbnails match on whether both sides hold one, any other property on
// an equal value.
bool matchesFilterProperty(const PCC::CCatalogNodePtr& node, const PARI::CParameterPtr& filter);

// Whether any child of the folder is a folder; false without one.
bool hasSubFolders(const PCC::CCatalogNodePtr& folder);

// Tells entries and folders apart by letting the node accept it.
class CCheckCatalogNodeType : public PCC::IConstCatalogVisitor {
public:
    // The node when it is of that kind, else none.
    PCC::CCatalogNodePtr asEntry(const PCC::CCatalogNodePtr& node);
    PCC::CCatalogNodePtr asFolder(const PCC::CCatalogNodePtr& node);

    void visitEntry(const PCC::CCatalogNodePtr& entry) override { mEntry = entry; }
    void visitFolder(const PCC::CCatalogNodePtr& folder) override { mFolder = folder; }

private:
    void classify(const PCC::CCatalogNodePtr& node);

    PCC::CCatalogNodePtr mEntry;
    PCC::CCatalogNodePtr mFolder;
};

// The depth of the current folder; shown while there is a parent to go to,
// which any set value opens.
class CGoToParentFolderModel : public UIF::CUIFValueModel {
public:
    explicit CGoToParentFolderModel(ISDCatalogEntries* catalog)
        : mCatalog(catalog)
    {
    }
    float getValue() override;
    void setValue(float value) override;
    bool isVisible() override;

private:
    ISDCatalogEntries* mCatalog;
};

// Free space of the catalogue's device, or of one named device, in percent.
// Active (full) at 0 or below; enabled while not.
class CModelDeviceFreeSpacePercentage : public UIF::CUIFValueModel {
public:
    // Without a named device the catalogue's current one is asked; a named
    // one that is missing has no free space.
    CModelDeviceFreeSpacePercentage(
        ISDCatalogEntries* catalog, SDDI::ILogicDevice* device = nullptr, bool named = false)
        : mCatalog(catalog)
        , mDevice(device)
        , mNamed(named || device != nullptr)
    {
    }
    // Listeners are told by invalidate.
    void setDevice(SDDI::ILogicDevice* device, bool named)
    {
        mDevice = device;
        mNamed = named || device != nullptr;
        mCached = -1.0F;
    }
    float getValue() override;
    float getMin() override { return 0; }
    float getMax() override { return 100; }
    bool isActive() override { return getValue() <= 0; }
    bool isEnabled() override { return !isActive(); }
    // Read again on the next request; listeners are told.
    void invalidate();

private:
    ISDCatalogEntries* mCatalog;
    SDDI::ILogicDevice* mDevice;
    bool mNamed;
    float mCached = -1.0F;
};

// A device button: its name, selected while the catalogue was asked for
// this very name text.
class CModelDeviceState : public UIF::CUIFSimpleTextPresentationModel {
public:
    // The name outlives the model (a generated constant).
    CModelDeviceState(ISDCatalogEntries* catalog, const char* deviceName);
    bool isSelected() override;
    const char* getDeviceName() const { return mDeviceName; }

private:
    ISDCatalogEntries* mCatalog;
    const char* mDeviceName;
};

// How many entries of the current folder match one filter parameter;
// shown while there are some.
class CModelFilterResult : public UIF::CUIFValueModel {
public:
    CModelFilterResult(ISDCatalogEntries* catalog, const PARI::CParameterPtr& parameter)
        : mCatalog(catalog)
        , mParameter(parameter)
    {
    }
    float getValue() override;
    bool isVisible() override { return getValue() > 0; }
    bool isEnabled() override { return getValue() > 0; }
    // Same id and an equal value.
    bool hasParameter(const PARI::CParameterPtr& parameter) const;
    // Counted again on the next request; listeners are told.
    void reset();

private:
    ISDCatalogEntries* mCatalog;
    PARI::CParameterPtr mParameter;
    std::int32_t mCount = -1;
};

// The position of the current folder's name (or of its ancestor just below
// the root) in a list of names, ignoring case; -1 when absent.
class CModelFolderNameLookup : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
public:
    // The names are one text split at every ",".
    CModelFolderNameLookup(ISDCatalogEntries* catalog, const std::string& names, bool topLevel);
    ~CModelFolderNameLookup() override;
    float getValue() override;
    float getMin() override { return -1; }
    float getMax() override { return static_cast<float>(mNames.size()); }
    void modelChanged() override { notifyListeners(); }

private:
    ISDCatalogEntries* mCatalog;
    std::vector<std::string> mNames;
    bool mTopLevel;
};

// Shown and enabled while the list holds an entry.
class CModelHasEntries : public UIF::CUIFDefaultPresentationModel {
public:
    explicit CModelHasEntries(ISDCatalogEntries* catalog)
        : mCatalog(catalog)
    {
    }
    bool isVisible() override;
    bool isEnabled() override { return isVisible(); }

private:
    ISDCatalogEntries* mCatalog;
};

// Picture, label and help page of the current folder, through an item model
// made for it on every rebuild.
class CSelectedFolderPresentationModel : public UIF::CUIFDefaultPresentationModel {
public:
    // Edits one property of the current folder in a message box and has the
    // device store a confirmed value; it waits for the device, on the UI
    // thread, through a blocking catalogue of the device.
    class CActionChangeFolderProperty : public UICI::IUIAction {
    public:
        // Holds the model with one reference.
        CActionChangeFolderProperty(CSelectedFolderPresentationModel* model, PARI::PARAM_ID propertyId);
        ~CActionChangeFolderProperty() override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CSelectedFolderPresentationModel* mModel = nullptr;
        PARI::PARAM_ID mPropertyId;
    };

    explicit CSelectedFolderPresentationModel(ISDCatalogEntries* catalog)
        : mCatalog(catalog)
    {
    }
    ~CSelectedFolderPresentationModel() override;
    // With one reference for the caller.
    CActionChangeFolderProperty* createChangeFolderPropertyAction(PARI::PARAM_ID propertyId);
    // Drops the old item model and makes one showing that property.
    void build(std::uint8_t displayProperty);
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpId() override;
    UIF::CUIFPresentationModel* getItemModel() const;

private:
    ISDCatalogEntries* mCatalog;
    class CNodePresentationModel* mItem = nullptr;
};

// Picture, label and help page of the selected list node.
class CSelectedNodePresentationModel : public UIF::CUIFDefaultPresentationModel {
public:
    explicit CSelectedNodePresentationModel(ISDCatalogEntries* catalog)
        : mCatalog(catalog)
    {
    }
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpId() override;

private:
    ISDCatalogEntries* mCatalog;
};

} // namespace UICUtil
