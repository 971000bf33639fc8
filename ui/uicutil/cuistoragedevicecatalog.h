#pragma once

#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/creadparamset.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uif/cuifvaluemodel.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SDDI {
class CPropertySet;
class IDeviceMGR;
} // namespace SDDI

namespace UICUtil {

class CGoToParentFolderModel;
class CModelDeviceFreeSpacePercentage;
class CModelDeviceState;
class CModelFilterResult;
class CModelFolderNameLookup;
class CModelHasEntries;
class CNodePresentationModel;
class CSelectedFolderPresentationModel;
class CSelectedNodePresentationModel;
class CUISDClientCB;
class CUISDNotificationCB;
class ICatalogCB;

// The UI's view of one named storage device: it follows the device as it
// comes and goes, browses its folders, lists the current folder's nodes
// (filtered and sorted) as a list value model with one selected node, and
// carries out the write operations of the applications one at a time. Every
// operation is posted to the catalogue's chart on the owning application's
// thread; the device answers through two callbacks that only post; results
// go to the installed catalogue callback.
//
// Counted through its list model: the last release ends the chart, and the
// framework deletes the catalogue when the owner handed it over
// (setDeleteOnTerminate).
class CUIStorageDeviceCatalog : public OMReactive,
                                public UICI::IUIBehavior,
                                public UIF::CUIFValueModel,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public ISDCatalogEntries {
public:
    static constexpr std::uint32_t kBlankFirst = 1;
    static constexpr std::uint32_t kEmptyLast = 2;
    // Placeholder nodes carry this node flag.
    static constexpr std::uint32_t kPlaceholderFlag = 1;
    static constexpr std::int32_t kNoProperty = -1;
    static constexpr unsigned kChangeTimeoutMs = 10000;

    // Acquires its device.
    class CActionOpenDevice : public UICI::IUIAction {
    public:
        CActionOpenDevice(CUIStorageDeviceCatalog* catalog, const char* deviceName,
            const PARI::CParameterPtr& selection, bool notify);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUIStorageDeviceCatalog* mCatalog;
        const char* mDeviceName;
        PARI::CParameterPtr mSelection;
        bool mNotify;
    };

    // Makes its parameter the catalogue's filter property.
    class CActionSetFilterProperty : public UICI::IUIAction {
    public:
        CActionSetFilterProperty(CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& parameter);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUIStorageDeviceCatalog* mCatalog;
        PARI::CParameterPtr mParameter;
    };

    // Deletes every entry of the list.
    class CActionDeleteAllEntries : public UICI::IUIAction {
    public:
        explicit CActionDeleteAllEntries(CUIStorageDeviceCatalog* catalog);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        CUIStorageDeviceCatalog* mCatalog;
    };

    // Built on the thread it runs on, which the chart is bound to.
    explicit CUIStorageDeviceCatalog(OMThread* thread);
    ~CUIStorageDeviceCatalog() override;

    // Life cycle.
    bool create() override;
    bool resolveRelations() override;
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    bool startBehavior(OMThread* thread) override;
    using OMReactive::startBehavior;

    // Shows the device's root, or the node the selection names once the
    // device's catalogue arrives. entryDisplayProperty -1 keeps the one set.
    void acquireFolder(const char* deviceName, const PARI::CParameterPtr& selection, bool notify,
        std::int32_t entryDisplayProperty = kNoProperty);
    void openFolder(const PCC::CCatalogNodePtr& folder) override;
    // Reads the held device's catalogue again and shows the folder shown
    // now (or the deepest of its parents that is still there) with what it
    // holds then; nothing while no folder is shown.
    void reloadFolder();
    void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties);
    void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool discardContent);
    void overwriteCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties);
    void deleteCatalogEntry(const std::string& name);
    void deleteAllCatalogEntries();
    void deleteAllCatalogEntriesRecursively();
    void emptyAllCatalogEntries();
    void makeUniqueEntryName();
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry);

    // The device's answers, from its thread: each posts to the chart.
    void catalogueChanged(const PCC::CCatalogNodePtr& folder) override;
    void reportError() override;
    void receiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void receiveEntryName(const std::string& name) override;
    void receiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void receiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void receiveWriter(SDDI::CDeviceCatalogWriter* writer) override;
    void reportSuccess() override;
    void receiveDevice(SDDI::ILogicDevice* device) override;
    void deviceActivated() override;
    void devicePassivated() override;

    // Not owned; the previous one is detached.
    void setCatalogCB(ICatalogCB* callback);
    ICatalogCB* getCatalogCB() const { return mCatalogCB; }
    void setOptions(std::uint32_t bits, bool on);
    void setFilterProperty(const PARI::CParameterPtr& parameter);
    // Empty: clears the set; with a value: added in place of its id;
    // without one: its id leaves the set.
    void setFilterParameter(const PARI::CParameterPtr& parameter);
    void setSortOrder(std::int32_t propertyId, bool ascending);
    void setItemTextFlag(bool flag) { mItemTextFlag = flag; }
    void setFolderDisplayProperty(std::uint8_t id) { mFolderDisplayProperty = id; }
    void setEntryDisplayProperty(std::uint8_t id) { mEntryDisplayProperty = id; }
    // Entry labels longer than this end in ".." (0: never cut).
    void setEntryLabelCut(std::int32_t position) { mEntryLabelCut = position; }
    std::uint8_t getEntryDisplayProperty() const { return mEntryDisplayProperty; }
    // The property that names an entry to its owner (a design number).
    void setKeyProperty(std::int32_t id) { mKeyProperty = id; }
    std::int32_t getKeyProperty() const { return mKeyProperty; }
    // The node found (from the root, or in the current list), selected.
    virtual PCC::CCatalogNodePtr selectNodeByProperty(const PARI::CParameterPtr& parameter, bool notify);
    virtual PCC::CCatalogNodePtr selectNodeInFolder(const PARI::CParameterPtr& parameter, bool notify);
    PCC::CCatalogNodePtr getNodeAt(std::int32_t index);
    void refresh();

    // The list value model.
    float getValue() override;
    float getMax() override;
    void setValue(float value) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void notifyListeners() override;
    CUIFPresentationModel* getItemModel(float value) override;
    // The last reference ends the chart.
    void destroyUnreferenced() override;

    // Factories: each model or action returned carries one reference for
    // the caller.
    CActionOpenDevice* createOpenDeviceAction(
        const char* deviceName, const PARI::CParameterPtr& selection, bool notify);
    CActionSetFilterProperty* createSetFilterPropertyAction(const PARI::CParameterPtr& parameter);
    CActionDeleteAllEntries* createDeleteAllEntriesAction();
    // An empty name: the catalogue's own model; else one for that device,
    // whose handle is fetched now (this waits for the device manager).
    CModelDeviceFreeSpacePercentage* createFreeSpaceModel(const std::string& deviceName);
    // Points the own free-space model at the device (waits for the
    // manager); an empty name at the catalogue's device again.
    void setFreeSpaceDevice(const std::string& deviceName);
    // One model per name text.
    CModelDeviceState* createDeviceStateModel(const char* deviceName);
    // None for an empty parameter; one model per equal parameter.
    CModelFilterResult* createFilterResultModel(const PARI::CParameterPtr& parameter);
    CModelFolderNameLookup* createFolderNameLookup(const std::string& names, bool topLevel);
    // Made on first use and kept; no reference for the caller.
    CSelectedFolderPresentationModel* getSelectedFolderModel();
    CGoToParentFolderModel* getGoToParentModel() const { return mGoToParent; }
    CModelDeviceFreeSpacePercentage* getFreeSpaceModel() const { return mFreeSpace; }
    CModelHasEntries* getHasEntriesModel() const { return mHasEntries; }
    CSelectedNodePresentationModel* getSelectedNodeModel() const { return mSelectedNode; }

    // What the models and the callbacks ask.
    SDDI::ILogicDevice* getCurrentDevice() override { return mDevice.load(); }
    std::string getWantedDeviceName() override;
    const char* getDeviceNameText() override { return mDeviceName; }
    bool isCatalogEnabled() override { return isEnabled(); }
    PCC::CCatalogNodePtr getCurrentFolder() override { return mCurrentFolder; }
    UIF::CUIFModel* getListModel() override { return this; }
    const std::vector<PCC::CCatalogNodePtr>& getListedNodes() override;
    UIF::CUIFPresentationModel* getSelectedItemModel() override;
    bool passesFilter(const PCC::CCatalogNodePtr& entry, PARI::IParameterSet& filter) override;
    // The client's answer, with this catalogue's device name.
    PARI::CParameterPtr getPreviewThumbnail(const PCC::CCatalogNodePtr& entry) override;
    // The thumbnail reader: the entry's thumbnail as its device keeps it
    // beside the entry, read through the entry's own folder into a set of
    // its own. It touches no catalogue and no node state, so the thumbnail
    // thread calls it with the node its request holds.
    static PARI::CParameterPtr readEntryThumbnail(const PCC::CCatalogNodePtr& entry);

    PCC::CCatalogNodePtr getRootFolder() const { return mRootFolder; }
    PCC::CCatalogNodePtr getParentFolder() const { return mParentFolder; }
    const PARI::CReadParamSet& getFilterSet() const { return mFilterSet; }
    std::uint32_t getOptions() const { return mOptions; }
    // The active leaf state's name, for diagnostics and tests.
    const char* getStateName() const;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

private:
    struct Chart;

    void post(OMEvent* event);
    void setDevice(SDDI::ILogicDevice* device);
    void setDeviceName(const char* name);
    // The chart's shared steps.
    void acquire(const char* name, const PARI::CParameterPtr& selection, bool notify);
    void deinit();
    void reopen();
    void writerReceived(SDDI::CDeviceCatalogWriter* writer);
    void deleteNext();
    bool removeByName(const std::string& name);
    void rootReceived(const PCC::CCatalogNodePtr& folder);
    void showReloadedFolder(const std::vector<std::string>& path);
    void emptyNext(const PCC::CCatalogNodePtr& folder);
    void takeFolder(const PCC::CCatalogNodePtr& folder);
    void setCurrentFolder(const PCC::CCatalogNodePtr& folder);
    void catalogChanged(const PCC::CCatalogNodePtr& folder);
    void rebuildList();
    void select(std::int32_t index);
    void clearSelection();
    void error(const char* text);
    void done();
    void invalidateFreeSpace();
    void notifyDeviceStates();
    void releaseItemModels();
    void visitByCallback(const PCC::CCatalogNodePtr& node);
    bool matchesSelection(const PCC::CCatalogNodePtr& node, const PARI::CParameterPtr& parameter);

    // Read by the notification callback on the device manager's thread.
    std::atomic<SDDI::ILogicDevice*> mDevice { nullptr };
    mutable std::mutex mNameLock;
    std::string mWantedName;

    const char* mDeviceName = nullptr;
    SDDI::IDeviceMGR* mManager = nullptr;
    std::unique_ptr<CUISDClientCB> mClientCB;
    std::unique_ptr<CUISDNotificationCB> mNotificationCB;
    ICatalogCB* mCatalogCB = nullptr;
    PCC::CCatalogNodePtr mCurrentFolder;
    PCC::CCatalogNodePtr mParentFolder;
    PCC::CCatalogNodePtr mRootFolder;
    PCC::CCatalogNodePtr mListFolder;
    std::vector<PCC::CCatalogNodePtr> mNodes;
    bool mDirty = true;
    std::uint32_t mOptions = 0;
    std::int32_t mSortProperty = kNoProperty;
    bool mSortAscending = true;
    std::uint8_t mEntryDisplayProperty;
    std::uint8_t mFolderDisplayProperty;
    std::int32_t mKeyProperty = kNoProperty;
    PARI::CParameterPtr mFilterProperty;
    PARI::CReadParamSet mFilterSet;
    std::int32_t mSelected = -1;
    bool mEnabled = true;
    bool mItemTextFlag = false;
    std::int32_t mEntryLabelCut = 0;
    PARI::CParameterPtr mPendingSelection;
    bool mPendingNotify = false;
    // The folder names from the root down to the folder a reload shows again.
    std::optional<std::vector<std::string>> mReloadPath;
    std::unique_ptr<SDDI::CSynchronousStorageDeviceCatalog::CDeleteEntries> mDeleter;
    std::vector<CModelDeviceState*> mDeviceStates;
    std::vector<CModelFilterResult*> mFilterResults;
    std::map<std::int32_t, CNodePresentationModel*> mItemModels;
    CGoToParentFolderModel* mGoToParent = nullptr;
    CModelDeviceFreeSpacePercentage* mFreeSpace = nullptr;
    CModelHasEntries* mHasEntries = nullptr;
    CSelectedNodePresentationModel* mSelectedNode = nullptr;
    CSelectedFolderPresentationModel* mSelectedFolder = nullptr;
    // Set while the destructor drops the remaining counts.
    bool mDestroying = false;
    OMChartPtr<Chart> mChart;
};

} // namespace UICUtil
