/*
 * Runs the catalogue against a storage device that exists only in memory. A load asks CDevices for
 * the device, CDevice answers with a folder tree built by CListFactory, and the search then runs
 * inside the load() call unless the manager is told to hold its answer. The outcome is checked on
 * two sides: CReports records what the callback hears, CLoads the messages published. The message
 * log lives on the worker thread, so the tests let that thread settle before they read it.
 */
#include "embroidery/ebyi/cebystitchcatalog.h"

#include "embroidery/ebyi/iebystitchcatalog.h"
#include "embroidery/testing/cmessagelog.h"
#include "messaging/testing/msbitestsupport.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace EBYI;

// Children from a description: "name" an entry, "name/" a folder whose own
// children the map holds under its path.
class CListFactory : public PCC::IChildNodeFactory {
public:
    using TTree = std::map<std::string, std::vector<std::string>>;
    // The path is this folder's key in the tree: empty for the root, "Designs/" for the folder
    // Designs. The tree is kept by reference and must outlive the factory.
    CListFactory(const TTree& tree, std::string path)
        : mTree(tree)
        , mPath(std::move(path))
    {
    }
    // The parameters are ignored; the search needs only the name.
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
    {
        return createEntry(name);
    }
    PCC::CCatalogNodePtr createEntry(const std::string& name) override
    {
        PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry(name, mOwner));
        mChildren.push_back(entry);
        return entry;
    }
    PCC::CCatalogNodePtr createFolder(const std::string& name) override
    {
        // The child gets its own factory with the longer path: from the root, "" and "Designs"
        // make the key "Designs/".
        PCC::CCatalogNodePtr folder(new PCC::CCatalogFolder(name, mOwner, new CListFactory(mTree, mPath + name + "/")));
        mChildren.push_back(folder);
        return folder;
    }
    // Builds the nodes on the first call and returns the same ones until releaseChildren(). A path
    // without a key in the tree gives a folder with no children.
    const TNodeList& getChildren() override
    {
        if (!mLoaded) {
            // A flag of its own, because an empty list can also be the finished result.
            mLoaded = true;
            const auto found = mTree.find(mPath);
            for (const std::string& item : found != mTree.end() ? found->second : std::vector<std::string> {}) {
                // The trailing slash marks a folder and is cut off for its name. Names in the tree
                // must not be empty, as back() needs a character.
                if (item.back() == '/')
                    createFolder(item.substr(0, item.size() - 1));
                else
                    createEntry(item);
            }
        }
        return mChildren;
    }
    void releaseChildren() override
    {
        mChildren.clear();
        // Reset together with the list, so that the next getChildren() builds the nodes again.
        mLoaded = false;
    }
    bool removeEntry(const std::string&) override { return false; }
    bool removeFolder(const std::string&) override { return false; }
    bool storeChildren() override { return true; }

private:
    const TTree& mTree;
    std::string mPath;
    TNodeList mChildren;
    bool mLoaded = false;
};

// A device that answers at once: its root folder and a reader per entry.
class CDevice : public SDDI::ILogicDevice {
public:
    explicit CDevice(const CListFactory::TTree& tree)
        : mRoot(new PCC::CCatalogFolder("R", nullptr, new CListFactory(tree, "")))
    {
    }
    // Answers before it returns, either with an error or with the root folder, from which the
    // search starts.
    void openCatalog(SDDI::ILogicDeviceClientCB* cb) override
    {
        if (failing)
            cb->logicDeviceError();
        else
            cb->logicDeviceReceiveFolder(mRoot);
    }
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
    {
        readers.push_back(entry->getName());
        SDDI::CDeviceCatalogReader* reader = new SDDI::CDeviceCatalogReader();
        // The reference held across the callback keeps the reader alive until the receiver has
        // returned.
        reader->addRef();
        cb->logicDeviceReceiveReader(reader);
        reader->release();
    }
    void registerObserver(SDDI::ILogicDeviceClientCB*) override {}
    void unregisterObserver(SDDI::ILogicDeviceClientCB*) override {}
    void changeCatalogEntry(
        const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createCatalogEntry(
        const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    void deleteCatalogEntry(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    void deleteCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    float getFreeSpace() override { return 0; }
    float getFreeUserSpace() override { return 0; }
    std::string getName() override { return "EBY_PC_CARD"; }
    float getTotalSpace() override { return 0; }
    void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }

    std::vector<std::string> readers;
    bool failing = false;

private:
    PCC::CCatalogNodePtr mRoot;
};

// Knows one device by name; answers at once, or when the test says so.
class CDevices : public SDDI::IDeviceMGR {
public:
    explicit CDevices(CDevice& device)
        : mDevice(device)
    {
        // Makes this object the manager that load() gets from getInstance(); the destructor takes
        // it back.
        setInstance(this);
    }
    ~CDevices() override { clearInstance(this); }
    // While holding is set the callback is only kept, and the request stays open until the test
    // answers it. Otherwise an unknown name is answered with a null device, which the catalogue
    // reports as reason 0.
    void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback) override
    {
        asked.push_back(name);
        if (holding) {
            held = callback;
            return;
        }
        callback->deviceNotificationReceiveDevice(name == "EBY_PC_CARD" ? &mDevice : nullptr);
    }
    void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
    void attachDevice(SDDI::ILogicDeviceProvider*) override {}
    void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
    void detachDevice(SDDI::ILogicDeviceProvider*) override {}
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

    std::vector<std::string> asked;
    bool holding = false;
    SDDI::IDeviceNotificationCB* held = nullptr;

private:
    CDevice& mDevice;
};

// Turns the callback into text, so reason 3 reads "failed 3" and a whole run can be compared as
// one list.
class CReports : public IEBYStitchCatalog {
public:
    void onStitchDataLoaded() override { log.push_back("loaded"); }
    void onStitchDataLoadFailed(std::int32_t reason) override { log.push_back("failed " + std::to_string(reason)); }
    std::vector<std::string> log;
};

// The file names of the load messages, " read" when a reader came along.
class CLoads : public EmbroideryTest::CMessageLog<CMsgEBYLoadStitchData> {
public:
    // The name comes from the node and so has the tree's spelling, not that of the requested path.
    // A message without a node shows "-".
    CLoads()
        : CMessageLog([](const CMsgEBYLoadStitchData& m) {
            const auto node = m.getNode();
            return (node ? node->getName() : std::string("-")) + (m.getReader() ? " read" : "");
        })
    {
    }
};

class StitchCatalogTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // "Empty/" is listed in the root but has no key of its own, which makes it an existing
        // folder without files.
        mTree = { { "", { "Root.EXP", "Designs/", "Empty/" } }, { "Designs/", { "Other.pes", "Rose.exp" } } };
        // The tree must be filled first, since the device's factories refer to it.
        mDevice = std::make_unique<CDevice>(mTree);
        mDevices = std::make_unique<CDevices>(*mDevice);
        // Created on the worker, and destroyed there in TearDown(), because the log belongs to
        // that thread.
        runOn(worker, [this] { mLoads = std::make_unique<CLoads>(); });
    }
    void TearDown() override
    {
        runOn(worker, [this] { mLoads.reset(); });
        // The manager goes before the device it refers to.
        mDevices.reset();
        mDevice.reset();
        WorkerFixture::TearDown();
    }
    // The report object is local, so an accepted request must be over when this returns. That
    // holds while the manager answers at once; with a held request this may be used only for a
    // load that is refused.
    std::vector<std::string> load(CEBYStitchCatalog& catalog, const std::string& path)
    {
        CReports reports;
        if (!catalog.load(path, &reports))
            return { "refused" };
        oxf::test::settle();
        return reports.log;
    }

    CListFactory::TTree mTree;
    std::unique_ptr<CDevice> mDevice;
    std::unique_ptr<CDevices> mDevices;
    std::unique_ptr<CLoads> mLoads;
};

TEST_F(StitchCatalogTest, AFileIsFoundInItsFolderInAnyCaseAndPublished)
{
    CEBYStitchCatalog catalog;
    EXPECT_EQ(load(catalog, "EBY_PC_CARD/Designs/ROSE.Exp"), std::vector<std::string> { "loaded" });
    // Checked before the next load, which would add its own name to the list.
    EXPECT_EQ(mDevices->asked, std::vector<std::string> { "EBY_PC_CARD" });
    EXPECT_EQ(mLoads->take(), std::vector<std::string> { "Rose.exp read" });
    EXPECT_EQ(load(catalog, "EBY_PC_CARD/root.exp"), std::vector<std::string> { "loaded" }) << "in the root only";
    EXPECT_EQ(mLoads->take(), std::vector<std::string> { "Root.EXP read" });
    // Rose.exp lies in Designs, and a search in the root does not go down into folders.
    EXPECT_EQ(load(catalog, "EBY_PC_CARD/rose.exp"), std::vector<std::string> { "failed 3" });
}

// One catalogue serves all rows, so each row also shows that the one before left it free again.
// "Root.EXP/a.exp" gives 2 because the name exists but is a file; "Empty/a.exp" gives 3 because
// the folder exists and holds nothing.
TEST_F(StitchCatalogTest, EachFailureHasItsReason)
{
    CEBYStitchCatalog catalog;
    const struct {
        const char* path;
        const char* report;
    } cases[] = { { "NO_CARD/a.exp", "failed 0" }, { "EBY_PC_CARD/Missing/a.exp", "failed 2" },
        { "EBY_PC_CARD/Root.EXP/a.exp", "failed 2" }, { "EBY_PC_CARD/Empty/a.exp", "failed 3" },
        { "EBY_PC_CARD/Designs/Rose.exp", "loaded" }, { "EBY_PC_CARD/Designs/Tulip.exp", "failed 3" },
        { "no-slash.exp", "refused" } };
    for (const auto& c : cases)
        EXPECT_EQ(load(catalog, c.path), std::vector<std::string> { c.report }) << c.path;
    // The device now fails on opening its catalogue, so the path is never searched: reason 1
    // instead of the 3 a search of the root would give.
    mDevice->failing = true;
    EXPECT_EQ(load(catalog, "EBY_PC_CARD/Rose.exp"), std::vector<std::string> { "failed 1" });
    EXPECT_EQ(mLoads->take().size(), 1U) << "only the found file is published";
}

// The held answer keeps the first request open, so the second one meets mBusy and must leave the
// first one's callback and path untouched.
TEST_F(StitchCatalogTest, ASecondLoadWhileTheFirstRunsIsRefused)
{
    CEBYStitchCatalog catalog;
    mDevices->holding = true;
    CReports first;
    ASSERT_TRUE(catalog.load("EBY_PC_CARD/Designs/Rose.exp", &first));
    EXPECT_EQ(load(catalog, "EBY_PC_CARD/Root.EXP"), std::vector<std::string> { "refused" });
    // The test answers in the manager's place, and the first request runs to its end within this
    // call.
    mDevices->held->deviceNotificationReceiveDevice(mDevice.get());
    oxf::test::settle();
    EXPECT_EQ(first.log, std::vector<std::string> { "loaded" });
    EXPECT_FALSE(catalog.isBusy());
}

} // namespace
