/*
 * Exercises the catalogue callbacks, node labels and presentation models against a small in-memory
 * folder tree and a recording catalogue. The models read their state from that catalogue, so a
 * test sets its fields, asks the model and compares the answer; actions sent back to the catalogue
 * arrive as strings in call order. Several models cache what they read, and those tests change the
 * source first, expect the old value, and then expect the new one after an explicit reset. Nodes
 * and some models are reference counted, so the tests also fix who gives up a reference and when.
 */
#include "frame/osswin32/cosservicemgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/paritestsupport.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/testing/clistnodefactory.h"
#include "persistence/sddi/ilogicdevice.h"
#include "parameters/pari/paramids.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cnodepresentationmodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uicutil/cuisdclientcb.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uif/iuiftextprovider.h"
#include "persistence/testing/cnameddevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using CPlainFactory = PCC::test::CListNodeFactory;

    using SDDI::test::CNamedDevice;

    // Writes down which entry was called.
    class CRecordingCatalog : public ISDCatalogEntries {
    public:
        void catalogueChanged(const PCC::CCatalogNodePtr&) override { mCalls.push_back("catalogueChanged"); }
        void reportError() override { mCalls.push_back("reportError"); }
        void receiveEntry(const PCC::CCatalogNodePtr&) override { mCalls.push_back("receiveEntry"); }
        void receiveEntryName(const std::string& name) override { mCalls.push_back("receiveEntryName " + name); }
        void receiveFolder(const PCC::CCatalogNodePtr&) override { mCalls.push_back("receiveFolder"); }
        void receiveReader(SDDI::CDeviceCatalogReader*) override { mCalls.push_back("receiveReader"); }
        void receiveWriter(SDDI::CDeviceCatalogWriter*) override { mCalls.push_back("receiveWriter"); }
        void reportSuccess() override { mCalls.push_back("reportSuccess"); }
        void receiveDevice(SDDI::ILogicDevice* device) override
        {
            // The device is dereferenced here, so the "no device available" case depends on
            // CUISDNotificationCB dropping a null device before it calls this method.
            mCalls.push_back("receiveDevice " + device->getName());
        }
        void deviceActivated() override { mCalls.push_back("deviceActivated"); }
        void devicePassivated() override { mCalls.push_back("devicePassivated"); }
        // The getters hand out the public fields below unchanged, so a test moves the catalogue to
        // another state by plain assignment, without any notification being sent.
        SDDI::ILogicDevice* getCurrentDevice() override { return mCurrent; }
        const char* getDeviceNameText() override { return mNameText; }
        PCC::CCatalogNodePtr getCurrentFolder() override { return mFolder; }
        void openFolder(const PCC::CCatalogNodePtr& folder) override
        {
            // The full path is recorded, not the name, so a test can tell at which level the
            // opened folder lies, as in "openFolder /R/A".
            mCalls.push_back("openFolder " + folder->getPath());
        }
        // CModelFolderNameLookup registers itself with this list model and removes itself on
        // destruction, so the catalogue has to outlive each lookup made on it.
        UIF::CUIFModel* getListModel() override { return &mList; }
        const std::vector<PCC::CCatalogNodePtr>& getListedNodes() override { return mListed; }
        UIF::CUIFPresentationModel* getSelectedItemModel() override { return mSelected; }
        std::string getWantedDeviceName() override { return mWanted; }
        bool isCatalogEnabled() override { return mEnabled; }
        bool passesFilter(const PCC::CCatalogNodePtr& entry, PARI::IParameterSet& filter) override
        {
            return entry->matchesProperties(filter);
        }

        std::vector<std::string> mCalls;
        // Borrowed, like mSelected below; the test that sets it keeps the device alive.
        SDDI::ILogicDevice* mCurrent = nullptr;
        const char* mNameText = nullptr;
        // Counted, as are the pointers in mListed: the nodes stay alive until these fields are
        // cleared.
        PCC::CCatalogNodePtr mFolder;
        UIF::CUIFModel mList;
        std::vector<PCC::CCatalogNodePtr> mListed;
        UIF::CUIFPresentationModel* mSelected = nullptr;
        std::string mWanted;
        bool mEnabled = true;
    };

    // Gives the two visit methods empty bodies, so that what the tests see of the other methods is
    // the behaviour inherited from ICatalogCB. The using declarations make the node holder's set
    // and release methods callable from a test.
    class CPlainClient : public ICatalogCB {
    public:
        void visitEntry(const PCC::CCatalogNodePtr&) override {}
        void visitFolder(const PCC::CCatalogNodePtr&) override {}
        using ICatalogCB::releaseCurrentNode;
        using ICatalogCB::setCurrentNode;
    };

    // Fixture with an empty root folder and a recording catalogue whose current folder is null
    // until a test sets it. Nodes made through entry() and folder() become children of the root.
    class CatalogTree : public PARI::test::CPariTest {
    protected:
        void SetUp() override
        {
            // The instance outlives a single test, so it is created only when none exists yet, and
            // before the base set-up runs.
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            CPariTest::SetUp();
            // The root has no parent. Depth counts therefore end here, and paths start with "/R".
            mRoot = new PCC::CCatalogFolder("R", nullptr, new CPlainFactory);
        }
        void TearDown() override
        {
            // The catalogue is a fixture member and would hold its nodes until after TearDown. Its
            // references and the root are let go first, so that the tree is released before the
            // base class tears down.
            mCatalog.mFolder = nullptr;
            mCatalog.mListed.clear();
            mRoot = nullptr;
            CPariTest::TearDown();
            // Read last, so that an assertion raised while the tree is being released also fails
            // the test.
            EXPECT_EQ(assertions(), 0u);
        }
        PCC::CCatalogNodePtr entry(const std::string& name) { return mRoot->getChildNodeFactory()->createEntry(name); }
        PCC::CCatalogNodePtr folder(const std::string& name)
        {
            return mRoot->getChildNodeFactory()->createFolder(name);
        }
        static void setProperty(const PCC::CCatalogNodePtr& node, PARI::PARAM_ID id, PARI::CVariant* value)
        {
            // The counted pointer keeps the new parameter alive for the length of the setProperty
            // call, which receives only a raw pointer.
            PARI::CParameterPtr parameter(new PARI::CParameter(id, value));
            node->setProperty(parameter.get());
        }

        PCC::CCatalogNodePtr mRoot;
        CRecordingCatalog mCatalog;
    };

    TEST_F(CatalogTree, ClientDefaultsAcceptEverythingAndHoldOneNode)
    {
        const PCC::CCatalogNodePtr a = entry("a.pat");
        // Taken as a baseline, since the tree may hold references of its own; the checks below
        // look only at the difference the client makes.
        const std::uint16_t held = a->getReferenceCount();
        {
            // The inner scope ends the client's life while the node is still in use, so the count
            // can be compared after the destructor has run.
            CPlainClient client;
            EXPECT_TRUE(client.acceptEntry(a));
            EXPECT_TRUE(client.acceptFolder(mRoot));
            EXPECT_FALSE(client.getEntryThumbnail());
            EXPECT_EQ(client.getCatalog(), nullptr);
            client.onCatalogError();
            client.onReaderReceived(nullptr, a);
            client.onUniqueEntryName("x");

            client.setCurrentNode(a);
            // One set node costs exactly one reference.
            EXPECT_EQ(a->getReferenceCount(), held + 1);
            // The holder itself and the same node keep the count.
            client.setCurrentNode(client.getCurrentNode());
            client.setCurrentNode(a);
            EXPECT_EQ(a->getReferenceCount(), held + 1);
            client.releaseCurrentNode();
            EXPECT_EQ(a->getReferenceCount(), held);
            EXPECT_FALSE(client.getCurrentNode());
            // Set once more so that the destructor has a node to drop; after releaseCurrentNode it
            // would have had nothing to do.
            client.setCurrentNode(a);
        }
        // Destruction drops the node.
        EXPECT_EQ(a->getReferenceCount(), held);
    }

    TEST_F(CatalogTree, ClientCallbackForwardsEveryAnswer)
    {
        CUISDClientCB cb(mCatalog);
        // The calls go through the interface that a device sees, not through the concrete callback
        // class.
        SDDI::ILogicDeviceClientCB& device = cb;
        device.logicDeviceCatalogChanged(mRoot);
        device.logicDeviceError();
        device.logicDeviceReceiveEntry(mRoot);
        device.logicDeviceReceiveEntryName("b.pat");
        device.logicDeviceReceiveFolder(mRoot);
        // The recorder ignores the pointer, so null is enough to show that the reader and writer
        // answers are passed on.
        device.logicDeviceReceiveReader(nullptr);
        device.logicDeviceReceiveWriter(nullptr);
        device.logicDeviceSuccess();
        // Comparing the whole vector checks the order too, and fails on a call that is forwarded
        // twice or not at all.
        EXPECT_EQ(mCatalog.mCalls,
            (std::vector<std::string> { "catalogueChanged", "reportError", "receiveEntry", "receiveEntryName b.pat",
                "receiveFolder", "receiveReader", "receiveWriter", "reportSuccess" }));
    }

    TEST_F(CatalogTree, NotificationsConcernOnlyTheCataloguesDevice)
    {
        // "usb" differs from "USB" only in case and serves to show that the wanted name is matched
        // exactly.
        CNamedDevice usb("USB"), other("Other"), lower("usb");
        // One row holds the device the catalogue has, the name it wants, the notification sent
        // with its device, and the calls expected to reach the catalogue.
        struct Case {
            const char* what;
            SDDI::ILogicDevice* current;
            const char* wanted;
            void (*call)(SDDI::IDeviceNotificationCB&, SDDI::ILogicDevice*);
            SDDI::ILogicDevice* device;
            std::vector<std::string> calls;
        };
        // The lambdas capture nothing, which lets them convert to the plain function pointer in
        // Case::call.
        const auto attach
            = [](SDDI::IDeviceNotificationCB& cb, SDDI::ILogicDevice* d) { cb.deviceNotificationOnActivated(d); };
        const auto detach
            = [](SDDI::IDeviceNotificationCB& cb, SDDI::ILogicDevice* d) { cb.deviceNotificationOnPassivated(d); };
        const auto available
            = [](SDDI::IDeviceNotificationCB& cb, SDDI::ILogicDevice* d) { cb.deviceNotificationReceiveDevice(d); };
        // An attached device counts if it is the one held, or if none is held and its name equals
        // the wanted one. Holding "Other" therefore blocks a match on "USB", and an empty wanted
        // name matches nothing. A detached device counts only if it is the one held. An available
        // device is passed on even with nothing held or wanted, unless it is null.
        const std::vector<Case> cases {
            { "own device attached", &usb, "", attach, &usb, { "deviceActivated" } },
            { "wanted name attached", nullptr, "USB", attach, &usb, { "deviceActivated" } },
            { "name differs in case", nullptr, "USB", attach, &lower, {} },
            { "a device is held", &other, "USB", attach, &usb, {} },
            { "no name wanted", nullptr, "", attach, &usb, {} },
            { "own device detached", &usb, "", detach, &usb, { "devicePassivated" } },
            { "another detached", &usb, "Other", detach, &other, {} },
            { "device available", nullptr, "", available, &usb, { "receiveDevice USB" } },
            { "no device available", nullptr, "", available, nullptr, {} },
        };
        for (const Case& c : cases) {
            // A new recorder for each row keeps the calls of one case out of the next.
            CRecordingCatalog catalog;
            catalog.mCurrent = c.current;
            catalog.mWanted = c.wanted;
            CUISDNotificationCB cb(catalog);
            c.call(cb, c.device);
            EXPECT_EQ(catalog.mCalls, c.calls) << c.what;
        }
        CUISDNotificationCB cb(mCatalog);
        // The list of devices already present is expected to cause no call to the catalogue.
        cb.deviceNotificationCurrentDevices(new SDDI::CDeviceEnumerator({ &usb }));
        EXPECT_TRUE(mCatalog.mCalls.empty());
    }

    TEST(NodeLabel, ExtensionAndCut)
    {
        // An extension is a dot with exactly three characters after it and at least one before it.
        // ".pat" would leave nothing, "abcdpat" has no dot and "ab.pa" has only two characters
        // after it, so all three stay whole.
        EXPECT_EQ(CNodePresentationModel::nameWithoutExtension("abc.pat"), "abc");
        EXPECT_EQ(CNodePresentationModel::nameWithoutExtension(".pat"), ".pat");
        EXPECT_EQ(CNodePresentationModel::nameWithoutExtension("abcdpat"), "abcdpat");
        EXPECT_EQ(CNodePresentationModel::nameWithoutExtension("ab.pa"), "ab.pa");
        // The limit counts the characters kept, not the two dots: 5 gives a label of seven
        // characters. A limit equal to the length cuts nothing, and 0 means no limit.
        EXPECT_EQ(CNodePresentationModel::cutLabel("0123456789", 5), "01234..");
        EXPECT_EQ(CNodePresentationModel::cutLabel("0123456789", 10), "0123456789");
        EXPECT_EQ(CNodePresentationModel::cutLabel("0123456789", 0), "0123456789");
        // Too long to cut, kept to the buffer.
        EXPECT_EQ(CNodePresentationModel::cutLabel(std::string(120, 'x'), 5), std::string(99, 'x'));
    }

    TEST_F(CatalogTree, NodeModelLabelFollowsItsProperty)
    {
        // The ids must fit into the std::uint8_t that the label property uses. 203 is left unset
        // on purpose for the case of a missing property.
        constexpr PARI::PARAM_ID kStitches = 200;
        constexpr PARI::PARAM_ID kWidth = 201;
        constexpr PARI::PARAM_ID kTitle = 202;
        const PCC::CCatalogNodePtr node = entry("flower.pat");
        setProperty(node, kStitches, new PARI::CVariant(std::int32_t { 1234 }));
        setProperty(node, kWidth, new PARI::CVariant(12.5f));
        setProperty(node, kTitle, new PARI::CVariant("Flower in bloom"));
        struct Case {
            std::uint8_t property;
            std::int32_t cut;
            bool nameOnly;
            const char* label;
        };
        // The name loses its extension before it is cut, so "flower.pat" with limit 3 becomes
        // "flo..". Floats are shown with two decimals, and a property the node lacks gives an
        // empty label. The last row has a stitch count to show, but the node has no thumbnail, so
        // the name takes its place.
        for (const Case& c : std::vector<Case> {
                 { CNodePresentationModel::kNameProperty, 0, false, "flower" },
                 { CNodePresentationModel::kNameProperty, 3, false, "flo.." },
                 { kStitches, 0, false, "1234" },
                 { kWidth, 0, false, "12.50" },
                 { kTitle, 6, false, "Flower.." },
                 { 203, 0, false, "" },
                 { CNodePresentationModel::kNoLabel, 0, false, "" },
                 // No picture: the name says what the item is.
                 { kStitches, 0, true, "flower" },
             }) {
            // Each row needs its own model: the text provider is made once, so all settings are in
            // place before the first getTextProvider call.
            CNodePresentationModel model(&mCatalog, node, 0);
            model.setLabelPropertyId(c.property);
            model.setLabelCut(c.cut);
            model.setShowNameWithoutThumbnail(c.nameOnly);
            UIF::IUIFTextProvider* text = model.getTextProvider();
            ASSERT_NE(text, nullptr);
            // A null text and an empty one both count as "no label".
            EXPECT_STREQ(text->getText() ? text->getText() : "", c.label) << int(c.property);
            // Made once.
            EXPECT_EQ(model.getTextProvider(), text);
        }
    }

    TEST_F(CatalogTree, NodeModelStatesAndHelp)
    {
        // The three nodes differ in what they carry: a bare entry, an entry with a help page and
        // property 200, and a folder without either.
        const PCC::CCatalogNodePtr plain = entry("a.pat");
        const PCC::CCatalogNodePtr marked = entry("b.pat");
        const PCC::CCatalogNodePtr sub = folder("S");
        setProperty(marked, CNodePresentationModel::kHelpProperty, new PARI::CVariant("page7"));
        setProperty(marked, 200, new PARI::CVariant(true));

        CNodePresentationModel plainModel(&mCatalog, plain, 0), markedModel(&mCatalog, marked, 1),
            folderModel(&mCatalog, sub, 2);
        EXPECT_EQ(plainModel.getHelpId(), nullptr);
        EXPECT_STREQ(markedModel.getHelpId(), "page7");
        // isActive tells folders from entries here, independently of any filter.
        EXPECT_FALSE(plainModel.isActive());
        EXPECT_TRUE(folderModel.isActive());
        EXPECT_EQ(plainModel.getFlags(), 1);

        PARI::CRwParamSet filter;
        PARI::CParameterPtr wanted(new PARI::CParameter(200, new PARI::CVariant(true)));
        filter.insert(wanted.get());
        for (CNodePresentationModel* model : { &plainModel, &markedModel, &folderModel })
            model->setFilter(&filter);
        // The bare entry lacks property 200 and so fails the filter, while the marked one carries
        // the same value as the filter.
        EXPECT_FALSE(plainModel.isEnabled());
        EXPECT_TRUE(markedModel.isEnabled());
        // Folders are never filtered out.
        EXPECT_TRUE(folderModel.isEnabled());
        // A disabled catalogue overrides both the filter match and the exemption for folders.
        mCatalog.mEnabled = false;
        EXPECT_FALSE(markedModel.isEnabled());
        EXPECT_FALSE(folderModel.isEnabled());
    }

    // Counts notifications, so a test can demand exactly one per reset. The tests remove it from
    // the model before they end, because it is declared after the model and would be destroyed
    // first.
    class CCountingListener : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++mCount; }
        int mCount = 0;
    };

    TEST_F(CatalogTree, GoToParentFollowsTheFolderDepth)
    {
        // The tree is /R/A/B. From B there are two steps up to the root, which is the value
        // expected below.
        const PCC::CCatalogNodePtr a = folder("A");
        const PCC::CCatalogNodePtr b = a->getChildNodeFactory()->createFolder("B");
        CGoToParentFolderModel model(&mCatalog);
        EXPECT_EQ(model.getValue(), 0);
        EXPECT_FALSE(model.isVisible());
        mCatalog.mFolder = mRoot;
        EXPECT_EQ(model.getValue(), 0);
        EXPECT_FALSE(model.isVisible());
        // At the root there is no parent to open, so the catalogue must not be called.
        model.setValue(1);
        EXPECT_TRUE(mCatalog.mCalls.empty());
        mCatalog.mFolder = b;
        EXPECT_EQ(model.getValue(), 2);
        EXPECT_TRUE(model.isVisible());
        // The argument carries no meaning: setting 0 still goes up, and by one level only,
        // although the depth is 2.
        model.setValue(0);
        EXPECT_EQ(mCatalog.mCalls, std::vector<std::string> { "openFolder /R/A" });
    }

    TEST_F(CatalogTree, FreeSpaceStaysWithinPercentAndIsCachedUntilInvalidated)
    {
        CNamedDevice device("USB");
        struct Case {
            float free, total, percent;
            bool full;
        };
        // Covers a normal share, a device without capacity, more free than total space, and
        // negative free space. 500 of 100 would be 500 percent and is held at 100; -5 of 100 is
        // held at 0. A share of 0 makes the model active and disabled.
        for (const Case& c : std::vector<Case> {
                 { 25, 100, 25, false }, { 0, 0, 0, true }, { 500, 100, 100, false }, { -5, 100, 0, true } }) {
            device.mFree = c.free;
            device.mTotal = c.total;
            // The device is passed in explicitly, so it is used although the catalogue has no
            // current device. Each row needs a new model because the value is cached after the
            // first read.
            CModelDeviceFreeSpacePercentage named(&mCatalog, &device);
            EXPECT_EQ(named.getValue(), c.percent) << c.free << "/" << c.total;
            EXPECT_EQ(named.isActive(), c.full);
            EXPECT_EQ(named.isEnabled(), !c.full);
        }
        CModelDeviceFreeSpacePercentage own(&mCatalog);
        CCountingListener listener;
        own.addListener(&listener);
        // Without a device the result is 0, and this 0 is cached as well. The device set next goes
        // unnoticed until invalidate, after which 10 of 40 gives 25.
        EXPECT_EQ(own.getValue(), 0);
        mCatalog.mCurrent = &device;
        device.mFree = 10;
        device.mTotal = 40;
        EXPECT_EQ(own.getValue(), 0);
        own.invalidate();
        EXPECT_EQ(listener.mCount, 1);
        EXPECT_EQ(own.getValue(), 25);
        own.removeListener(&listener);
    }

    TEST_F(CatalogTree, DeviceStateIsSelectedForItsOwnNameText)
    {
        // The constants serve as identities: a device is selected when the catalogue holds this
        // very pointer. Another "USB" stored at a different address would not match.
        static const char* const kUsb = "USB";
        static const char* const kCard = "Card";
        CModelDeviceState* usb = new CModelDeviceState(&mCatalog, kUsb);
        CModelDeviceState* card = new CModelDeviceState(&mCatalog, kCard);
        // The test takes one reference to each model and gives it back at the end instead of
        // deleting the object.
        usb->addRef();
        card->addRef();
        EXPECT_STREQ(usb->getTextProvider()->getText(), "USB");
        EXPECT_FALSE(usb->isSelected());
        mCatalog.mNameText = kUsb;
        EXPECT_TRUE(usb->isSelected());
        EXPECT_FALSE(card->isSelected());
        usb->release();
        card->release();
    }

    TEST_F(CatalogTree, FilterResultCountsMatchingEntriesOnly)
    {
        // a.pat and folder S are sideways without a thumbnail, b.pat is neither sideways nor
        // thumbed, and c.pat is not sideways but has a thumbnail.
        const PCC::CCatalogNodePtr sideways = entry("a.pat");
        const PCC::CCatalogNodePtr plain = entry("b.pat");
        const PCC::CCatalogNodePtr thumbed = entry("c.pat");
        const PCC::CCatalogNodePtr sub = folder("S");
        for (const PCC::CCatalogNodePtr& node : { sideways, sub })
            setProperty(node, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true));
        setProperty(plain, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false));
        setProperty(thumbed, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false));
        // The property is present but empty. Leaving it out would not do, since a node that lacks
        // the filter's property never matches.
        for (const PCC::CCatalogNodePtr& node : { sideways, plain, sub })
            setProperty(node, PARI::ZEL_THUMBNAIL, new PARI::CVariant());
        setProperty(thumbed, PARI::ZEL_THUMBNAIL, new PARI::CVariant("png"));

        const PARI::CParameterPtr isSideways(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)));
        const PARI::CParameterPtr notSideways(
            new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false)));
        // A thumbnail filter without a value asks for nodes whose thumbnail property is empty.
        const PARI::CParameterPtr noThumbnail(new PARI::CParameter(PARI::ZEL_THUMBNAIL));
        EXPECT_TRUE(matchesFilterProperty(plain, PARI::CParameterPtr()));
        EXPECT_FALSE(matchesFilterProperty(PCC::CCatalogNodePtr(), noThumbnail));
        // This entry also becomes a child of the root. It has neither property, so it changes none
        // of the counts below.
        EXPECT_FALSE(matchesFilterProperty(entry("bare.pat"), isSideways));
        EXPECT_TRUE(matchesFilterProperty(plain, notSideways));
        EXPECT_FALSE(matchesFilterProperty(sideways, notSideways));
        EXPECT_TRUE(matchesFilterProperty(plain, noThumbnail));
        EXPECT_FALSE(matchesFilterProperty(thumbed, noThumbnail));

        mCatalog.mFolder = mRoot;
        // Of the root's children only a.pat is a sideways entry, giving 1; a.pat and b.pat have
        // empty thumbnails, giving 2.
        CModelFilterResult sidewaysCount(&mCatalog, isSideways), thumbless(&mCatalog, noThumbnail);
        // The folder carries the property too but is not counted.
        EXPECT_EQ(sidewaysCount.getValue(), 1);
        EXPECT_EQ(thumbless.getValue(), 2);
        EXPECT_TRUE(sidewaysCount.isVisible());
        // A newly made parameter is recognised, so the comparison goes by id and value and not by
        // pointer.
        EXPECT_TRUE(sidewaysCount.hasParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)))));
        EXPECT_FALSE(sidewaysCount.hasParameter(notSideways));

        // Kept until a refresh resets it.
        setProperty(plain, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true));
        // b.pat is sideways by now, yet the cached 1 stands. The reset makes the model count again
        // and find a.pat and b.pat.
        EXPECT_EQ(sidewaysCount.getValue(), 1);
        CCountingListener listener;
        sidewaysCount.addListener(&listener);
        sidewaysCount.reset();
        EXPECT_EQ(listener.mCount, 1);
        EXPECT_EQ(sidewaysCount.getValue(), 2);
        sidewaysCount.removeListener(&listener);
        // With no current folder the count is 0, and the model is hidden.
        mCatalog.mFolder = nullptr;
        sidewaysCount.reset();
        EXPECT_EQ(sidewaysCount.getValue(), 0);
        EXPECT_FALSE(sidewaysCount.isVisible());
    }

    TEST_F(CatalogTree, FolderNameLookupIgnoresCaseAndCanClimbToTheTopLevel)
    {
        // The tree is /R/B/X/Y: B lies directly below the root, and Y is deep enough to show the
        // climb.
        const PCC::CCatalogNodePtr b = folder("B");
        const PCC::CCatalogNodePtr deep
            = b->getChildNodeFactory()->createFolder("X")->getChildNodeFactory()->createFolder("Y");
        // Both search the same two names, "A" at index 0 and "b" at 1. Only the second climbs to
        // the folder below the root before comparing.
        CModelFolderNameLookup lookup(&mCatalog, "A,b", false), top(&mCatalog, "A,b", true);
        EXPECT_EQ(lookup.getValue(), -1);
        mCatalog.mFolder = b;
        EXPECT_EQ(lookup.getValue(), 1);
        // The maximum is the number of names, while the highest index getValue can return is one
        // less.
        EXPECT_EQ(lookup.getMax(), 2);
        mCatalog.mFolder = deep;
        // Y itself is not in the list. The climbing lookup goes from Y over X to B and finds "b"
        // at index 1.
        EXPECT_EQ(lookup.getValue(), -1);
        EXPECT_EQ(top.getValue(), 1);
        mCatalog.mFolder = mRoot;
        // The root is already above the top level, so nothing is climbed, and its own name "R" is
        // not listed.
        EXPECT_EQ(top.getValue(), -1);

        CCountingListener listener;
        lookup.addListener(&listener);
        // The lookup listens to the catalogue's list model and passes the change on to its own
        // listeners.
        mCatalog.mList.notifyListeners();
        EXPECT_EQ(listener.mCount, 1);
        lookup.removeListener(&listener);
    }

    TEST_F(CatalogTree, NodeTypeCheckAndSubFolders)
    {
        const PCC::CCatalogNodePtr a = entry("a.pat");
        CCheckCatalogNodeType check;
        // Comparing raw pointers shows that the same node comes back, not a copy. Asking for the
        // wrong type gives a null pointer.
        EXPECT_EQ(check.asEntry(a).get(), a.get());
        EXPECT_FALSE(check.asFolder(a));
        EXPECT_EQ(check.asFolder(mRoot).get(), mRoot.get());
        EXPECT_FALSE(check.asEntry(mRoot));
        // The root already has the child a.pat at this point; entries do not count as subfolders.
        EXPECT_FALSE(hasSubFolders(mRoot));
        EXPECT_FALSE(hasSubFolders(PCC::CCatalogNodePtr()));
        folder("S");
        EXPECT_TRUE(hasSubFolders(mRoot));
    }

    TEST_F(CatalogTree, ListStateModelsFollowTheCatalogue)
    {
        const PCC::CCatalogNodePtr sub = folder("Designs");
        const PCC::CCatalogNodePtr a = entry("a.pat");
        setProperty(sub, CNodePresentationModel::kHelpProperty, new PARI::CVariant("folders"));

        CModelHasEntries hasEntries(&mCatalog);
        EXPECT_FALSE(hasEntries.isVisible());
        // The listed nodes may contain null pointers; neither these nor folders count as entries.
        mCatalog.mListed = { PCC::CCatalogNodePtr(), sub };
        EXPECT_FALSE(hasEntries.isVisible());
        mCatalog.mListed.push_back(a);
        EXPECT_TRUE(hasEntries.isVisible());
        EXPECT_TRUE(hasEntries.isEnabled());

        CSelectedFolderPresentationModel* folderModel = new CSelectedFolderPresentationModel(&mCatalog);
        folderModel->addRef();
        // Nothing has been built yet, so there is no item to supply a text.
        EXPECT_EQ(folderModel->getTextProvider(), nullptr);
        CCountingListener listener;
        folderModel->addListener(&listener);
        // The folder is read when build runs, so it has to be set beforehand.
        mCatalog.mFolder = sub;
        folderModel->build(CNodePresentationModel::kNameProperty);
        EXPECT_EQ(listener.mCount, 1);
        EXPECT_STREQ(folderModel->getTextProvider()->getText(), "Designs");
        EXPECT_STREQ(folderModel->getHelpId(), "folders");
        folderModel->removeListener(&listener);

        CSelectedNodePresentationModel selected(&mCatalog);
        EXPECT_EQ(selected.getTextProvider(), nullptr);
        // The item belongs to folderModel and is only lent to the catalogue. For that reason
        // mSelected is cleared before folderModel is released.
        mCatalog.mSelected = folderModel->getItemModel();
        EXPECT_STREQ(selected.getTextProvider()->getText(), "Designs");
        mCatalog.mSelected = nullptr;
        folderModel->release();
    }

} // namespace
} // namespace UICUtil
