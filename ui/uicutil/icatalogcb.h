#pragma once

#include "parameters/pari/cparameter.h"
#include "persistence/pcc/ccatalognode.h"

#include <string>

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
class CPropertySet;
} // namespace SDDI

namespace UICUtil {

class CUIStorageDeviceCatalog;

// The client side of a storage-device catalogue: a control that loads or
// stores files derives from it and overrides only the answers it uses. The
// catalogue hands back the node of the client's last request with readers
// and writers. UI thread only.
class ICatalogCB : public PCC::IConstCatalogVisitor {
public:
    ICatalogCB() = default;
    ICatalogCB(const ICatalogCB&) = delete;
    ICatalogCB& operator=(const ICatalogCB&) = delete;
    ~ICatalogCB() override = default;

    virtual void onCatalogError() {}
    virtual void onCatalogSuccess() {}
    virtual void onReaderReceived(SDDI::CDeviceCatalogReader* /*reader*/, const PCC::CCatalogNodePtr& /*node*/) {}
    virtual void onWriterReceived(SDDI::CDeviceCatalogWriter* /*writer*/, const PCC::CCatalogNodePtr& /*node*/) {}
    // Asked for each node of the list the catalogue builds.
    virtual bool acceptEntry(const PCC::CCatalogNodePtr& /*entry*/) { return true; }
    virtual bool acceptFolder(const PCC::CCatalogNodePtr& /*folder*/) { return true; }
    virtual void onFolderChanged(const PCC::CCatalogNodePtr& /*folder*/) {}
    // The thumbnail (a byte array) of the data about to be stored.
    virtual PARI::CParameterPtr getEntryThumbnail() { return PARI::CParameterPtr(); }
    // A preview picture (a ZEL_THUMBNAIL byte array) of an entry of the
    // device whose stored thumbnail is empty; none keeps the placeholder.
    // Asked on the catalogue's thread, once per list item.
    virtual PARI::CParameterPtr getPreviewThumbnail(
        const std::string& /*deviceName*/, const PCC::CCatalogNodePtr& /*entry*/)
    {
        return PARI::CParameterPtr();
    }
    virtual void onUniqueEntryName(const std::string& /*name*/) {}

    // Requests to the catalogue, each posted to its chart with its own
    // references; without a catalogue nothing happens. The reader, change
    // and overwrite requests make their node the current one, create and
    // delete drop it.
    void openEntryReader(const PCC::CCatalogNodePtr& node);
    // Whether it was posted.
    bool makeUniqueEntryName();
    void changeEntry(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties, bool discardContent);
    void createEntry(const std::string& name, SDDI::CPropertySet* properties);
    void deleteEntry(const std::string& name);
    void overwriteEntry(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties);

    // Set by the catalogue that installs the client, cleared when another
    // client replaces it.
    CUIStorageDeviceCatalog* getCatalog() const { return mCatalog; }
    void setCatalog(CUIStorageDeviceCatalog* catalog) { mCatalog = catalog; }
    const PCC::CCatalogNodePtr& getCurrentNode() const { return mCurrentNode; }
    // The node a request concerns (the catalogue sets the entry it made);
    // the old one is released, the same one again keeps its count.
    void setCurrentNode(const PCC::CCatalogNodePtr& node);

protected:
    void releaseCurrentNode() { mCurrentNode = PCC::CCatalogNodePtr(); }

private:
    PCC::CCatalogNodePtr mCurrentNode;
    CUIStorageDeviceCatalog* mCatalog = nullptr;
};

} // namespace UICUtil
