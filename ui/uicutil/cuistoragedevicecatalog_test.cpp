/*
 * Drives a storage-device catalogue on a UI worker thread against a fake device that is attached
 * to a device manager with a thread of its own. The fake device and the fake client write into one
 * shared log, so a test can compare requests and answers as a single ordered list. A test fills
 * the device's folder tree, builds the catalogue, opens a device, and then alternates steps on the
 * UI thread with checks of the state name, the listed names and the log. Each step waits until all
 * threads are quiet, so results can be read right after it. Taking the log also empties it, so
 * every check covers only what happened since the last one.
 */
#include "ui/uicutil/cuistoragedevicecatalog.h"

#include "messaging/testing/msbitestsupport.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sdd/cdeviceregistration.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/testing/seritestsupport.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifmodelcb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using UICI::test::CSharedLog;
    using UICI::test::CStoreFactory;
    using UICI::test::makeRoot;
    using UICI::test::storeOf;
    using UICI::test::TLog;

    // Without a value the parameter only names a property. The tests use that form on purpose: as
    // a filter for nodes whose property is empty, and to take a member out of the filter set.
    // Callers pass a newly allocated value and never delete it themselves.
    PARI::CParameterPtr makeParameter(PARI::PARAM_ID id, PARI::CVariant* value = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value));
    }

    // The temporary pointer object lives until the end of the full statement, so the raw pointer
    // handed to the node is valid for the whole call.
    void setProperty(const PCC::CCatalogNodePtr& node, PARI::PARAM_ID id, PARI::CVariant* value)
    {
        node->setProperty(makeParameter(id, value).get());
    }

    // A device kind on the device manager's thread over a tree of stored
    // folders. Each request answers at once unless it is told to fail or,
    // for changes and deletes, to keep its answer back.
    class CTreeProvider : public SDDI::ILogicDeviceProvider {
    public:
        // Keeps a reference to the log, so the log must outlive the provider. The fixture's log
        // outlives every test body.
        CTreeProvider(std::string name, CSharedLog& log)
            : mName(std::move(name))
            , mLog(log)
        {
            root = makeRoot("R");
        }
        // Empties the tree through the root's store before the member reference to the root goes
        // away.
        ~CTreeProvider() override
        {
            if (root)
                storeOf(root).dropAll();
        }

        // The discard flag only selects the word in the log, "empty" or "change". What happens to
        // the entry depends on the property set alone.
        void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool discard,
            SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add(std::string(discard ? "empty " : "change ") + entry->getName());
            // Tested before keepChangeAnswer, so a provider told to do both fails at once and
            // keeps nothing.
            if (failAll) {
                cb->logicDeviceError();
                return;
            }
            // The test gives the answer later through the kept callback. There is one slot, so a
            // second kept request would replace the first. The entry is held by reference until
            // the test resets it.
            if (keepChangeAnswer) {
                kept = cb;
                keptEntry = entry;
                return;
            }
            // Tests pass a null property set for a plain change; the entry is then answered as it
            // is.
            if (properties != nullptr)
                for (const auto& [id, parameter] : properties->getMembers())
                    entry->setProperty(parameter);
            cb->logicDeviceReceiveEntry(entry);
        }
        // Ignores failAll and answers at once. The property set is read without a null test, so
        // callers must pass one.
        void changeCatalogFolder(
            const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("change folder " + folder->getName());
            for (const auto& [id, parameter] : properties->getMembers())
                folder->setProperty(parameter);
            cb->logicDeviceReceiveFolder(folder);
        }
        // The given properties are ignored and the entry starts out bare. A failing provider
        // answers before it touches the store, so no half-made entry is left in the folder.
        void createCatalogEntry(const std::string& name, SDDI::CPropertySet*, const PCC::CCatalogNodePtr& folder,
            SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("create " + name);
            if (failAll) {
                cb->logicDeviceError();
                return;
            }
            cb->logicDeviceReceiveEntry(folder->getChildNodeFactory()->createEntry(name));
        }
        // Always refused. Tests build their folders directly in the store with the fixture's
        // folder() instead.
        void createCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        void deleteCatalogEntry(
            const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("delete " + name);
            // Runs on the device's thread before the answer is given, so whatever the hook does
            // happens while the catalogue is still waiting for this delete.
            if (onDelete)
                onDelete();
            // Returns before the store is touched. The entry therefore stays in the tree even if
            // the test later answers with success, and a fresh reading of the folder lists it
            // again.
            if (keepDeleteAnswer) {
                kept = cb;
                return;
            }
            // A failing provider never reaches removeEntry because the first operand is already
            // false. A name that the folder does not hold is answered as an error as well.
            if (!failAll && folder->getChildNodeFactory()->removeEntry(name))
                cb->logicDeviceSuccess();
            else
                cb->logicDeviceError();
        }
        void deleteCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        float getFreeSpace() override { return freeSpace; }
        float getFreeUserSpace() override { return freeSpace; }
        std::string getName() override { return mName; }
        float getTotalSpace() override { return totalSpace; }
        // The answer is the fixed name "NEW1", whatever the folder holds.
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("unique");
            if (failAll)
                cb->logicDeviceError();
            else
                cb->logicDeviceReceiveEntryName("NEW1");
        }
        // Hands out the same root on each request, so nodes keep their identity over a reload and
        // tests can compare them by pointer. It does not look at failAll, so opening works even on
        // a failing provider.
        void openCatalog(SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("open");
            cb->logicDeviceReceiveFolder(root);
        }
        // The log cannot tell the two ways of opening apart; both write "open".
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("reader " + entry->getName());
            cb->logicDeviceReceiveReader(new SDDI::CDeviceCatalogReader);
        }
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("writer " + entry->getName());
            cb->logicDeviceReceiveWriter(new SDDI::CDeviceCatalogWriter);
        }
        bool isAvailable() override { return true; }

        PCC::CCatalogNodePtr root;
        // The switches are atomic because the test thread sets them while the device's thread
        // reads them.
        std::atomic<bool> failAll { false };
        std::atomic<bool> keepChangeAnswer { false };
        std::atomic<bool> keepDeleteAnswer { false };
        // The hook, the kept callback and the kept entry are not atomic. Tests touch them only
        // after ui() or settle() has brought the other threads to rest.
        std::function<void()> onDelete;
        SDDI::ILogicDeviceClientCB* kept = nullptr;
        PCC::CCatalogNodePtr keptEntry;
        float freeSpace = 50;
        float totalSpace = 200;

    private:
        std::string mName;
        CSharedLog& mLog;
    };

    // The application side: what the catalogue reports, in order.
    class CClient : public ICatalogCB {
    public:
        explicit CClient(CSharedLog& log)
            : mLog(log)
        {
        }
        // A blank placeholder has an empty name, so visiting it is logged as "visit " with nothing
        // after the space.
        void visitEntry(const PCC::CCatalogNodePtr& entry) override { mLog.add("visit " + entry->getName()); }
        void visitFolder(const PCC::CCatalogNodePtr& folder) override { mLog.add("visit " + folder->getName()); }
        void onCatalogError() override { mLog.add("failed"); }
        void onCatalogSuccess() override { mLog.add("done"); }
        void onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& node) override
        {
            // The node can be null when the client holds none; the log then shows "-". Logging
            // whether there is a reader at all keeps a null reader from passing as a success.
            mLog.add(
                std::string(reader != nullptr ? "reader for " : "no reader for ") + (node ? node->getName() : "-"));
        }
        void onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& node) override
        {
            mLog.add(
                std::string(writer != nullptr ? "writer for " : "no writer for ") + (node ? node->getName() : "-"));
        }
        void onUniqueEntryName(const std::string& name) override { mLog.add("unique " + name); }
        // Returns an empty parameter, so the client supplies no thumbnail and the log line is the
        // only effect.
        PARI::CParameterPtr getPreviewThumbnail(const std::string&, const PCC::CCatalogNodePtr& entry) override
        {
            mLog.add("preview " + entry->getName());
            return {};
        }
        // Counted and not logged, so folder notices do not turn up in the expected log lists.
        // Tests compare the count with an earlier reading of it.
        void onFolderChanged(const PCC::CCatalogNodePtr&) override { ++folderChanges; }
        int folderChanges = 0;

    private:
        CSharedLog& mLog;
    };

    // Usually a local variable of a test, so it has to be removed from its model before it goes
    // out of scope.
    class CCounter : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    // Confirms or cancels every box, writing a value into the edited copy.
    class CBoxes : public IUIWinMsgBox::IFactory {
    public:
        // Returns the answer at once without showing anything and leaves the box pointer
        // untouched. The type is recorded first, so cancelled boxes count too.
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
            IUIWinMsgBox**, const std::string&) override
        {
            types.push_back(type);
            // Written even when the answer is a cancel. That lets a test prove that an edited but
            // cancelled value does not reach the folder. With edited at null the value stays as it
            // came.
            if (value && edited != nullptr)
                value->setTempValue(new PARI::CVariant(edited));
            return answer;
        }
        std::int32_t answer = IUIWinMsgBox::kResultConfirmed;
        const char* edited = nullptr;
        std::vector<std::int32_t> types;
    };

    // SetUp attaches only the card. The stick is a device that is not there until a test attaches
    // a provider under that name.
    const char* const kCard = "PC_CARD";
    const char* const kStick = "USB_STICK";

    // Owns the device side and the catalogue for one test. The catalogue is touched on the UI
    // thread only; the helpers below take care of that and bring results back to the test thread.
    class StorageDeviceCatalog : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            // The base fixture comes first because it supplies the worker and the traces used from
            // here on.
            WorkerFixture::SetUp();
            traces->connected = true;
            manager = std::make_unique<SDD::CDeviceMGR>();
            // The manager has to be installed before a catalogue is made; one test takes it out
            // again to show what happens without it.
            SDDI::IDeviceMGR::setInstance(manager.get());
            provider = new CTreeProvider(kCard, log);
            // Takes a counted reference before the manager gets the provider, so the raw pointer
            // stays usable after a test detaches the device.
            held = provider;
            manager->attachDevice(provider);
            // Lets the attach finish on the device's thread, so a test body starts with the card
            // in place.
            oxf::test::settle();
        }
        void TearDown() override
        {
            // Null when the test has already ended the catalogue itself. Such a test must reset
            // the pointer, or the catalogue would be deleted twice.
            if (catalog != nullptr) {
                // The client is cleared first, so nothing is reported to it during the shutdown.
                // Deinitialising and deleting are two separate ui() calls because ui() waits for
                // quiet: the answers that deinitialising causes arrive while the catalogue still
                // exists.
                ui([&] {
                    catalog->setCatalogCB(nullptr);
                    catalog->deinitialize(UICI::CUIConfirmationTokenPtr());
                });
                ui([&] { delete catalog; });
            }
            // Done on the UI thread, after the catalogue is gone and while the manager still
            // exists.
            ui([] { destroyThumbnailWorkers(); });
            // The manager goes before the fixture's own reference, so the provider is still alive
            // while the manager shuts down.
            manager.reset();
            held.reset();
            WorkerFixture::TearDown();
        }

        // Runs on the UI thread and waits until everything is quiet.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // A catalogue through its life-cycle steps, with the client set.
        void makeCatalogue()
        {
            // The order matters: the catalogue is created, its relations are resolved and its
            // behaviour is started before it is initialised. The client is set before initialize()
            // so that it already hears what that step reports.
            ui([&] {
                catalog = new CUIStorageDeviceCatalog(worker.thread.get());
                catalog->create();
                catalog->resolveRelations();
                // A failed assertion leaves only this lambda, not the test. The later steps are
                // then skipped, but the catalogue pointer is set and TearDown still cleans up.
                ASSERT_TRUE(catalog->startBehavior(worker.thread.get()));
                catalog->setCatalogCB(&client);
                catalog->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        // Returns after the device's answer has been handled, so a caller can check state, list
        // and log straight away.
        void open(const char* device = kCard, const PARI::CParameterPtr& selection = {})
        {
            ui([&] { catalog->acquireFolder(device, selection, false); });
        }
        // Reads on the UI thread and copies the name out. Since ui() waits for quiet, the result
        // is the state after all pending work.
        std::string state()
        {
            std::string name;
            ui([&] { name = catalog->getStateName(); });
            return name;
        }
        // The listed names, "/" after folders.
        std::string listed()
        {
            std::string text;
            // A blank placeholder adds an empty name: blank, then "a.pat", gives ",a.pat". An
            // empty list gives "", and so would a list holding a single blank node.
            ui([&] {
                const char* separator = "";
                for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes()) {
                    text += separator + node->getName() + (node->isEntry() ? "" : "/");
                    separator = ",";
                }
            });
            return text;
        }
        // The selection model holds its index as a float. The first node is 0, and -1 means that
        // nothing is selected.
        std::int32_t selected()
        {
            float value = 0;
            ui([&] { value = catalog->getValue(); });
            return static_cast<std::int32_t>(value);
        }
        // Writes straight into the store behind the folder, past the device, so no request is made
        // and nothing is logged.
        PCC::CCatalogNodePtr entry(const PCC::CCatalogNodePtr& folder, const std::string& name)
        {
            return storeOf(folder).createEntry(name);
        }
        PCC::CCatalogNodePtr folder(const PCC::CCatalogNodePtr& parent, const std::string& name)
        {
            return storeOf(parent).createFolder(name);
        }
        // Matches any part of a record, so the text must be specific enough not to occur inside
        // another message. Call it only when the threads are quiet, because it reads the records
        // on the test thread.
        std::size_t tracedCount(const std::string& text) const
        {
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](const std::string& r) { return r.find(text) != std::string::npos; }));
        }

        // Declared before the client, which keeps a reference to it. Members are destroyed in
        // reverse order, so the log goes last.
        CSharedLog log;
        std::unique_ptr<SDD::CDeviceMGR> manager;
        CTreeProvider* provider = nullptr;
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> held;
        CClient client { log };
        // A raw pointer, because tests end the catalogue in different ways. It is either deleted
        // in TearDown or set to null by the test that ended it.
        CUIStorageDeviceCatalog* catalog = nullptr;
    };

    // While a device's root is shown, asking for that device again is answered from what is there:
    // no request goes out and the client gets no folder notice.
    TEST_F(StorageDeviceCatalog, OpensTheRootAndAsksNothingAgainForTheDeviceShown)
    {
        entry(provider->root, "a.pat");
        makeCatalogue();
        open();
        EXPECT_EQ(state(), "idleCatalog");
        EXPECT_EQ(listed(), "a.pat");
        EXPECT_EQ(log.take(), TLog { "open" });
        // Opening raises some number of notices of its own, so the count is taken as a starting
        // point and not assumed to be one.
        const int changes = client.folderChanges;

        open();
        EXPECT_EQ(state(), "idleCatalog");
        EXPECT_TRUE(log.take().empty()) << "no second request";
        EXPECT_EQ(client.folderChanges, changes);

        // Another device, asked for by name: the state models follow.
        ui([&] {
            // Each create call hands the caller a reference, even when it returns an existing
            // model. The card is created twice, so the first release below leaves it usable and
            // the second one, at the end, balances the other.
            CModelDeviceState* card = catalog->createDeviceStateModel(kCard);
            CModelDeviceState* stick = catalog->createDeviceStateModel(kStick);
            EXPECT_EQ(catalog->createDeviceStateModel(kCard), card) << "one model per name text";
            card->release();
            EXPECT_TRUE(card->isSelected());
            EXPECT_FALSE(stick->isSelected());
            card->release();
            stick->release();
        });
    }

    TEST_F(StorageDeviceCatalog, PlaceholdersAndASelectionByIndex)
    {
        makeCatalogue();
        // The options are set before the first opening, so even an empty folder lists two nodes:
        // the blank one with an empty name and the one called "Empty". Joined, that reads
        // ",Empty".
        ui([&] {
            catalog->setOptions(CUIStorageDeviceCatalog::kBlankFirst | CUIStorageDeviceCatalog::kEmptyLast, true);
        });
        open();
        EXPECT_EQ(listed(), ",Empty");
        ui([&] {
            for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                EXPECT_TRUE(node->hasFlag(CUIStorageDeviceCatalog::kPlaceholderFlag)) << node->getName();
        });

        entry(provider->root, "a.pat");
        // Passing false removes only the named option, so the blank node stays while "Empty" goes.
        ui([&] { catalog->setOptions(CUIStorageDeviceCatalog::kEmptyLast, false); });
        log.take();
        // The index in the selection counts from 1, while getValue() counts from 0, so 1 ends up
        // as 0. Unlike a plain request for the device shown, this one reads the device again, and
        // the new a.pat appears.
        open(kCard, makeParameter(PARI::ZEL_CATALOG_NODE_INDEX, new PARI::CVariant(std::int32_t { 1 })));
        EXPECT_EQ(listed(), ",a.pat");
        EXPECT_EQ(selected(), 0) << "index 1 is the blank placeholder";
        EXPECT_EQ(log.take(), (TLog { "open", "visit " })) << "the client is shown the selected node";
        // The client is asked for the placeholder too: it knows what a new
        // entry would hold.
        ui([&] {
            for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                catalog->getPreviewThumbnail(node);
        });
        EXPECT_EQ(log.take(), (TLog { "preview ", "preview a.pat" }));
    }

    // The match is case-sensitive: "AB" comes first in the list but survives the delete of "ab".
    // Keeping the device's answer back proves that the list shrinks by the catalogue's own doing.
    TEST_F(StorageDeviceCatalog, DeletingANameRemovesOnlyItsFirstExactNodeBeforeTheDeviceIsAsked)
    {
        entry(provider->root, "AB");
        entry(provider->root, "ab");
        entry(provider->root, "c");
        makeCatalogue();
        open();
        // Writes the listed names into the shared log on each change, which puts list changes and
        // device requests into one order.
        struct CListNames : UIF::CUIFModelCB {
            CUIStorageDeviceCatalog* catalog;
            CSharedLog* log;
            void modelChanged() override
            {
                std::string text = "list";
                for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                    text += " " + node->getName();
                log->add(text);
            }
        } names;
        names.catalog = catalog;
        names.log = &log;
        provider->keepDeleteAnswer = true;
        ui([&] {
            // Emptied on the UI thread right before the delete, so the first line seen afterwards
            // belongs to the delete.
            log.take();
            catalog->addListener(&names);
            catalog->deleteCatalogEntry("ab");
        });
        const TLog seen = log.take();
        // Later notices may follow, so only the first two lines are pinned down. The assertion
        // stops the test before it would index past the end.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0], "list AB c");
        EXPECT_EQ(seen[1], "delete ab");
        ui([&] {
            // Removed before the answer, so a list change caused by the answer is not logged and
            // "done" stands alone. The listener is a local object and must be gone from the model
            // before the test ends.
            catalog->removeListener(&names);
            provider->kept->logicDeviceSuccess();
        });
        EXPECT_EQ(log.take(), TLog { "done" });
        EXPECT_EQ(state(), "idleCatalog");
    }

    TEST_F(StorageDeviceCatalog, FoldersOpenAndLeavingOneSelectsItInItsParent)
    {
        entry(provider->root, "a.pat");
        const PCC::CCatalogNodePtr designs = folder(provider->root, "Designs");
        const PCC::CCatalogNodePtr deep = folder(designs, "Deep");
        entry(deep, "d.pat");
        makeCatalogue();
        open();
        // Two separate steps, because the first folder has to be open before a request for the
        // next one is accepted.
        ui([&] { catalog->openFolder(designs); });
        ui([&] { catalog->openFolder(deep); });
        EXPECT_EQ(listed(), "d.pat");
        ui([&] {
            // The model's value is the depth below the root: root, Designs, Deep gives 2. Setting
            // 1 goes up by one level, not to level 1 as such; the second use of it below leads
            // from depth 1 to the root.
            EXPECT_EQ(catalog->getGoToParentModel()->getValue(), 2);
            EXPECT_TRUE(catalog->getGoToParentModel()->isVisible());
            catalog->getGoToParentModel()->setValue(1);
        });
        EXPECT_EQ(listed(), "Deep/");
        EXPECT_EQ(selected(), 0);
        ui([&] { catalog->getGoToParentModel()->setValue(1); });
        // The folder just left is selected in its parent: Designs is the second node after a.pat,
        // so the index is 1. In the step before it was Deep, alone at index 0.
        EXPECT_EQ(listed(), "a.pat,Designs/");
        EXPECT_EQ(selected(), 1);
        ui([&] {
            EXPECT_EQ(catalog->getGoToParentModel()->getValue(), 0);
            EXPECT_FALSE(catalog->getGoToParentModel()->isVisible());
            // Without a client a selected folder opens.
            catalog->setCatalogCB(nullptr);
            // Index 1 is Designs. With a client set, the selection would be shown to the client;
            // without one the folder opens, and the list shows what Designs holds.
            catalog->setValue(1);
        });
        EXPECT_EQ(listed(), "Deep/");
    }

    // A reload reads the device's catalogue again and stays in the folder
    // shown, or in the deepest of its parents still there.
    TEST_F(StorageDeviceCatalog, AReloadShowsTheFolderShownWithWhatItHoldsNow)
    {
        const PCC::CCatalogNodePtr designs = folder(provider->root, "Designs");
        const PCC::CCatalogNodePtr deep = folder(designs, "Deep");
        entry(deep, "d.pat");
        makeCatalogue();
        ui([&] { catalog->reloadFolder(); });
        EXPECT_TRUE(log.take().empty()) << "nothing shown, nothing to reload";
        open();
        ui([&] { catalog->openFolder(designs); });
        ui([&] { catalog->openFolder(deep); });
        log.take();
        // Added past the device, so the catalogue has to read the device again to list it.
        entry(deep, "e.pat");
        ui([&] { catalog->reloadFolder(); });
        EXPECT_EQ(log.take(), (TLog { "open" })) << "the device's catalogue read again";
        EXPECT_EQ(listed(), "d.pat,e.pat");
        // Comparing pointers works because the provider hands out the same tree each time. The
        // folder is kept over the reload, but the selection is not.
        ui([&] { EXPECT_EQ(catalog->getCurrentFolder().get(), deep.get()); });
        EXPECT_EQ(selected(), -1);
        // The path shown was root, Designs, Deep. With Deep gone, the reload stops at Designs, the
        // deepest part of the path that still exists, and that folder is now empty.
        storeOf(designs).removeFolder("Deep");
        ui([&] { catalog->reloadFolder(); });
        EXPECT_EQ(listed(), "") << "its parent, empty now";
        ui([&] { EXPECT_EQ(catalog->getCurrentFolder().get(), designs.get()); });
    }

    TEST_F(StorageDeviceCatalog, FilterPropertyAndFilterSet)
    {
        const PCC::CCatalogNodePtr sideways = entry(provider->root, "side.pat");
        const PCC::CCatalogNodePtr straight = entry(provider->root, "straight.pat");
        const PCC::CCatalogNodePtr bare = entry(provider->root, "bare.pat");
        const PCC::CCatalogNodePtr sub = folder(provider->root, "Sub");
        setProperty(sideways, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true));
        setProperty(straight, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false));
        // The property is present on these three nodes but has no value, while straight.pat gets
        // one. That is the difference the first filter below looks at.
        for (const PCC::CCatalogNodePtr& node : { sideways, bare, sub })
            setProperty(node, PARI::ZEL_THUMBNAIL, new PARI::CVariant());
        setProperty(straight, PARI::ZEL_THUMBNAIL, new PARI::CVariant("png"));
        setProperty(sub, 300, new PARI::CVariant(std::int32_t { 7 }));
        setProperty(bare, 300, new PARI::CVariant(std::int32_t { 7 }));
        makeCatalogue();
        open();

        ui([&] { catalog->setFilterProperty(makeParameter(PARI::ZEL_THUMBNAIL)); });
        EXPECT_EQ(listed(), "side.pat,bare.pat,Sub/") << "a thumbnail filter without a value: nodes without one";
        // A null parameter switches the property filter off, and all four nodes are listed again.
        ui([&] { catalog->setFilterProperty(PARI::CParameterPtr()); });
        EXPECT_EQ(listed(), "side.pat,straight.pat,bare.pat,Sub/");

        // Puts the wanted value into the filter set and returns the names of the entries that
        // pass. Setting the same id again replaces the earlier member, which is why the second
        // call can give a different result from the first.
        const auto passes = [&](bool wanted) {
            std::string text;
            ui([&] {
                catalog->setFilterParameter(
                    makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(wanted)));
                // passesFilter() wants a set it may write to, while the catalogue hands out a
                // const one; hence the cast.
                for (const PCC::CCatalogNodePtr& node : { sideways, straight, bare })
                    if (catalog->passesFilter(node, const_cast<PARI::CReadParamSet&>(catalog->getFilterSet())))
                        text += node->getName() + " ";
            });
            return text;
        };
        EXPECT_EQ(passes(false), "straight.pat bare.pat ") << "no property counts as no sideways motion";
        EXPECT_EQ(passes(true), "side.pat ");
        ui([&] {
            // A member without a value leaves the set.
            catalog->setFilterParameter(makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
            EXPECT_EQ(catalog->getFilterSet().getSize(), 0);
            // The folder carries the property first but is never selected.
            const PARI::CParameterPtr seven = makeParameter(300, new PARI::CVariant(std::int32_t { 7 }));
            // The list runs side.pat, straight.pat, bare.pat, Sub. Both bare.pat and Sub have the
            // property with 7, and the match is bare.pat at index 2.
            EXPECT_EQ(catalog->selectNodeInFolder(seven, false).get(), bare.get());
            EXPECT_EQ(catalog->getValue(), 2);
            // bare.pat has no sideways property, which counts as false, so it no longer passes.
            // The search finds nothing, returns null and also clears the selection it made before.
            catalog->setFilterParameter(makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)));
            EXPECT_FALSE(catalog->selectNodeInFolder(seven, false));
            EXPECT_EQ(catalog->getValue(), -1);
        });
    }

    TEST_F(StorageDeviceCatalog, ARequestDuringAnOperationIsDroppedAndTheNextOneWorks)
    {
        entry(provider->root, "old.pat");
        makeCatalogue();
        open();
        log.take();
        provider->keepDeleteAnswer = true;
        // Both requests run in one event, so the create surely arrives while the delete is still
        // unanswered.
        ui([&] {
            catalog->deleteCatalogEntry("old.pat");
            catalog->createCatalogEntry("new.pat", nullptr);
        });
        EXPECT_EQ(state(), "deleteEntry");
        // Cleared before the answer is given, so the provider answers later deletes at once again.
        provider->keepDeleteAnswer = false;
        ui([&] { provider->kept->logicDeviceSuccess(); });
        EXPECT_EQ(log.take(), (TLog { "delete old.pat", "done" })) << "the create was dropped without an answer";

        ui([&] { catalog->createCatalogEntry("new.pat", nullptr); });
        // A create takes two requests: the entry is made first, then its writer is opened and
        // handed to the client.
        EXPECT_EQ(log.take(), (TLog { "create new.pat", "writer new.pat", "writer for new.pat" }));
        EXPECT_EQ(state(), "idleCatalog");
        // old.pat is still listed because the provider kept the delete's answer without touching
        // its store.
        EXPECT_EQ(listed(), "old.pat,new.pat");
        EXPECT_EQ(selected(), 1) << "the new entry is selected";

        ui([&] {
            catalog->makeUniqueEntryName();
            catalog->openCatalogEntryReader(catalog->getNodeAt(1));
        });
        EXPECT_EQ(log.take(), (TLog { "unique", "unique NEW1" })) << "the reader request came during the operation";
        ui([&] { catalog->openCatalogEntryReader(catalog->getNodeAt(1)); });
        EXPECT_EQ(log.take(), (TLog { "reader new.pat", "reader for new.pat" }));
        ui([&] { catalog->overwriteCatalogEntry(catalog->getNodeAt(0), nullptr); });
        EXPECT_EQ(log.take(), (TLog { "change old.pat", "writer old.pat", "writer for new.pat" }))
            << "the client's node stays the one of its last request";
    }

    TEST_F(StorageDeviceCatalog, TheClientsRequestsCarryItsNodeAndNeedACatalogue)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        const PCC::CCatalogNodePtr b = entry(provider->root, "b.pat");
        {
            // This client was never set on a catalogue. Its requests do nothing, and
            // makeUniqueEntryName() says so by returning false. The block ends the client before
            // the real catalogue is made.
            CClient lone(log);
            lone.openEntryReader(a);
            lone.changeEntry(b, nullptr, false);
            lone.overwriteEntry(a, nullptr);
            lone.createEntry("c.pat", nullptr);
            lone.deleteEntry("a.pat");
            EXPECT_FALSE(lone.makeUniqueEntryName());
            EXPECT_FALSE(lone.getCurrentNode()) << "no node taken without a catalogue";
        }
        makeCatalogue();
        open();
        log.take();
        std::uint16_t baseline = 0;
        // References already held by the tree, the list and this test are part of the count. The
        // checks below look only at the difference the client makes.
        ui([&] { baseline = a->getReferenceCount(); });

        ui([&] { client.openEntryReader(a); });
        EXPECT_EQ(log.take(), (TLog { "reader a.pat", "reader for a.pat" }));
        ui([&] {
            EXPECT_EQ(a->getReferenceCount(), baseline + 1);
            // Passes the client its own current node. Taking the new reference and dropping the
            // old one must leave one reference, not zero or two.
            client.openEntryReader(client.getCurrentNode());
        });
        // Checked in a step of its own, after the request has finished and temporary references
        // are gone.
        ui([&] { EXPECT_EQ(a->getReferenceCount(), baseline + 1) << "the current node again keeps its count"; });
        log.take();

        // Posted, not yet taken: only the client's reference has gone.
        ui([&] {
            client.createEntry("c.pat", nullptr);
            EXPECT_EQ(a->getReferenceCount(), baseline) << "the opened node was dropped";
        });
        EXPECT_EQ(log.take(), (TLog { "create c.pat", "writer c.pat", "writer for c.pat" }));
        EXPECT_EQ(client.getCurrentNode()->getName(), "c.pat") << "the catalogue hands over the entry it made";

        // The same call made directly on the catalogue leaves the client's node alone. Made
        // through the client, it first makes a.pat the current node, so the writer is reported for
        // a.pat.
        ui([&] { client.overwriteEntry(a, nullptr); });
        EXPECT_EQ(log.take(), (TLog { "change a.pat", "writer a.pat", "writer for a.pat" }));
        ui([&] { client.changeEntry(b, nullptr, false); });
        // Only the first line is compared; what the client reports after it is left open.
        EXPECT_EQ(log.take().front(), "change b.pat");
        EXPECT_EQ(client.getCurrentNode().get(), b.get());

        bool posted = false;
        ui([&] { posted = client.makeUniqueEntryName(); });
        EXPECT_TRUE(posted);
        EXPECT_EQ(log.take(), (TLog { "unique", "unique NEW1" }));
        // Deleting through the client also drops its current node, which was b.pat.
        ui([&] { client.deleteEntry("b.pat"); });
        EXPECT_EQ(log.take(), (TLog { "delete b.pat", "done" }));
        EXPECT_FALSE(client.getCurrentNode());
    }

    TEST_F(StorageDeviceCatalog, AChangeWithoutAnswerFailsAfterTenSecondsAndTheLateAnswerIsIgnored)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        makeCatalogue();
        open();
        log.take();
        // Without an answer, only the timeout can end the operation.
        provider->keepChangeAnswer = true;
        ui([&] { catalog->changeCatalogEntry(a, nullptr, false); });
        // Stops one millisecond before the limit, where the change is still running. The next
        // single millisecond reaches the limit, which pins the timeout exactly.
        oxf::test::advance(std::chrono::milliseconds(CUIStorageDeviceCatalog::kChangeTimeoutMs - 1));
        EXPECT_EQ(state(), "changeEntry");
        oxf::test::advance(std::chrono::milliseconds(1));
        oxf::test::settle();
        EXPECT_EQ(state(), "idleCatalog");
        EXPECT_EQ(log.take(), (TLog { "change a.pat", "failed" }));
        EXPECT_EQ(tracedCount("CUIStorageDeviceCatalog error: Change Catalog Entry failed"), 1u);

        // The operation has already ended with a failure, so an answer that arrives now must
        // neither report success nor change the state.
        ui([&] { provider->kept->logicDeviceReceiveEntry(provider->keptEntry); });
        EXPECT_TRUE(log.take().empty());
        EXPECT_EQ(state(), "idleCatalog");
        // Gives up the provider's extra reference before the tree is taken down.
        provider->keptEntry.reset();
    }

    TEST_F(StorageDeviceCatalog, EveryFailedOperationReportsItsText)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        setProperty(a, PARI::ZEL_THUMBNAIL, new PARI::CVariant("png"));
        makeCatalogue();
        open();
        struct Case {
            const char* text;
            std::function<void()> run;
        };
        // Each case names the text expected in the trace and the call that has to produce it. The
        // failing provider removes nothing from its store, so a.pat is there for each of them.
        const std::vector<Case> cases {
            { "Create and Write Catalog Entry failed", [&] { catalog->createCatalogEntry("b.pat", nullptr); } },
            { "Overwrite Catalog Entry failed", [&] { catalog->overwriteCatalogEntry(a, nullptr); } },
            { "Change Catalog Entry failed", [&] { catalog->changeCatalogEntry(a, nullptr, false); } },
            { "Delete Catalog Entry failed", [&] { catalog->deleteCatalogEntry("a.pat"); } },
            { "Delete all Catalog Entries failed",
                [&] {
                    // The create call hands over a reference, so the test releases the action
                    // after running it.
                    UICI::IUIAction* action = catalog->createDeleteAllEntriesAction();
                    action->execute(nullptr);
                    action->release();
                } },
            { "Delete all Catalog Entries recursively failed", [&] { catalog->deleteAllCatalogEntriesRecursively(); } },
            { "Empty all Catalog Entries failed", [&] { catalog->emptyAllCatalogEntries(); } },
            { "Generating unique Catalog Entry Name failed", [&] { catalog->makeUniqueEntryName(); } },
        };
        // Set after the device was opened, so that from here on each request is refused.
        provider->failAll = true;
        // The entry-wise deleter ignores failed answers: a failure reaches
        // the catalogue's client callback while it works.
        provider->onDelete = [&] { catalog->reportError(); };
        // In the plain delete both the hook and the refused answer report a failure, yet exactly
        // one "failed" may reach the client. The requests are logged too, so the failures are
        // counted and the list is not compared as a whole.
        for (const Case& c : cases) {
            ui(c.run);
            EXPECT_EQ(state(), "idleCatalog") << c.text;
            EXPECT_EQ(tracedCount(std::string("CUIStorageDeviceCatalog error: ") + c.text), 1u) << c.text;
            const TLog seen = log.take();
            EXPECT_EQ(std::count(seen.begin(), seen.end(), "failed"), 1) << c.text;
        }
        // The hook uses the catalogue, so it is cleared before the catalogue is taken down.
        provider->onDelete = nullptr;
    }

    // The tree holds five entries on three levels: e1 in the root, e2 and e3 in F1, e4 and e5 in
    // F2.
    TEST_F(StorageDeviceCatalog, TheRecursiveDeleteTakesOneEntryPerEvent)
    {
        const PCC::CCatalogNodePtr first = folder(provider->root, "F1");
        const PCC::CCatalogNodePtr second = folder(first, "F2");
        entry(provider->root, "e1");
        entry(first, "e2");
        entry(first, "e3");
        entry(second, "e4");
        entry(second, "e5");
        makeCatalogue();
        open();
        log.take();
        // Work the UI thread gets while the deleter waits for the device.
        provider->onDelete = [&] { worker.runner->post([&] { log.add("ui"); }); };
        ui([&] { catalog->deleteAllCatalogEntriesRecursively(); });
        provider->onDelete = nullptr;
        const TLog seen = log.take();
        TLog deletes;
        // The hook posts "ui" before the delete is answered, so it must be logged right after its
        // delete. If the deleter held the UI thread until it was finished, the five "ui" lines
        // would come together after the last delete.
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].rfind("delete ", 0) == 0) {
                deletes.push_back(seen[i]);
                // Makes sure that there is a next line before it is read.
                ASSERT_LT(i + 1, seen.size());
                EXPECT_EQ(seen[i + 1], "ui") << "the thread served other events between the steps";
            }
        EXPECT_EQ(deletes.size(), 5u);
        EXPECT_EQ(seen.back(), "done");
        // Only entries are deleted. The folders stay, and the recursive count below finds no entry
        // left in any of them.
        EXPECT_EQ(listed(), "F1/");
        SDDI::CSynchronousStorageDeviceCatalog::CCountEntries counter;
        EXPECT_EQ(counter.count(provider->root, true), 0);
    }

    TEST_F(StorageDeviceCatalog, DeleteAllAndEmptyAllWorkThroughTheList)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        const PCC::CCatalogNodePtr b = entry(provider->root, "b.pat");
        folder(provider->root, "Keep");
        setProperty(a, PARI::ZEL_THUMBNAIL, new PARI::CVariant("png"));
        setProperty(b, PARI::ZEL_THUMBNAIL, new PARI::CVariant("png"));
        makeCatalogue();
        open();
        log.take();
        ui([&] { catalog->emptyAllCatalogEntries(); });
        // Emptying goes through the list from front to back, skips the folder Keep, and reports
        // "done" once for the whole run.
        EXPECT_EQ(log.take(), (TLog { "empty a.pat", "empty b.pat", "done" }));
        EXPECT_FALSE(a->getProperty(PARI::ZEL_THUMBNAIL).hasValue());

        ui([&] {
            catalog->setOptions(CUIStorageDeviceCatalog::kBlankFirst | CUIStorageDeviceCatalog::kEmptyLast, true);
            UICI::IUIAction* action = catalog->createDeleteAllEntriesAction();
            action->execute(nullptr);
            action->release();
        });
        // Deleting goes from the last entry to the first: the list is blank, a.pat, b.pat, Keep,
        // Empty, and b.pat is asked for before a.pat.
        EXPECT_EQ(log.take(), (TLog { "delete b.pat", "delete a.pat", "done" })) << "placeholders and folders stay";
        EXPECT_EQ(listed(), ",Keep/,Empty");
    }

    TEST_F(StorageDeviceCatalog, WithoutADeviceManagerNothingIsRequested)
    {
        // Taken out before the catalogue is made, so the catalogue finds no manager in any of its
        // life-cycle steps. The manager object itself lives on until TearDown.
        SDDI::IDeviceMGR::clearInstance(manager.get());
        makeCatalogue();
        EXPECT_EQ(tracedCount("CUIStorageDevice: no SDDI::IDeviceMGR available!"), 1u);
        open();
        // The request stays waiting in this state: no device name is taken over and the provider
        // is never asked.
        EXPECT_EQ(state(), "acquireDevice");
        ui([&] { EXPECT_EQ(catalog->getDeviceNameText(), nullptr); });
        EXPECT_TRUE(log.take().empty());
    }

    TEST_F(StorageDeviceCatalog, ADetachedDeviceComesBackWithItsCatalogue)
    {
        entry(provider->root, "a.pat");
        makeCatalogue();
        open();
        CCounter stateChanges;
        CModelDeviceState* card = nullptr;
        ui([&] {
            card = catalog->createDeviceStateModel(kCard);
            card->addListener(&stateChanges);
        });
        log.take();
        manager->detachDevice(provider);
        oxf::test::settle();
        EXPECT_EQ(state(), "passivated");
        EXPECT_EQ(listed(), "");
        // One notice for the detach, although the catalogue also empties its list at that moment.
        EXPECT_EQ(stateChanges.count, 1);

        auto* again = new CTreeProvider(kCard, log);
        // Holds the provider past the detach at the end of the test, so the manager and the
        // device's thread can finish with it first.
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> keep(again);
        entry(again->root, "b.pat");
        manager->attachDevice(again);
        oxf::test::settle();
        // Nobody called open() again. The catalogue remembered the device's name and opened the
        // new provider by itself, exactly once.
        EXPECT_EQ(state(), "idleCatalog");
        EXPECT_EQ(listed(), "b.pat");
        EXPECT_EQ(log.take(), TLog { "open" });
        ui([&] {
            card->removeListener(&stateChanges);
            card->release();
        });
        manager->detachDevice(again);
        oxf::test::settle();
    }

    // The kept answer never comes. The detach itself has to end the change, and the client must
    // hear "failed" once and not wait for the timeout.
    TEST_F(StorageDeviceCatalog, ADeviceDetachedDuringAnOperationFailsIt)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        makeCatalogue();
        open();
        log.take();
        provider->keepChangeAnswer = true;
        ui([&] { catalog->changeCatalogEntry(a, nullptr, false); });
        manager->detachDevice(provider);
        oxf::test::settle();
        EXPECT_EQ(state(), "passivated");
        EXPECT_EQ(log.take(), (TLog { "change a.pat", "failed" }));
        EXPECT_EQ(tracedCount("CUIStorageDeviceCatalog error: Change Catalog Entry failed"), 1u);
        provider->keptEntry.reset();
    }

    TEST_F(StorageDeviceCatalog, ADeviceNotThereYetIsAskedForAgainWhenItIsAttached)
    {
        makeCatalogue();
        open(kStick);
        // The request is not refused; it waits until a device of that name appears.
        EXPECT_EQ(state(), "acquireDevice");
        auto* stick = new CTreeProvider(kStick, log);
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> keep(stick);
        entry(stick->root, "s.pat");
        manager->attachDevice(stick);
        oxf::test::settle();
        EXPECT_EQ(state(), "idleCatalog");
        EXPECT_EQ(listed(), "s.pat");
        // A single "open" shows that the waiting request went out once and that the attach did not
        // cause a second one.
        EXPECT_EQ(log.take(), TLog { "open" });
        manager->detachDevice(stick);
        oxf::test::settle();
    }

    TEST_F(StorageDeviceCatalog, AThumbnailViewWithAValueRefreshes)
    {
        makeCatalogue();
        open();
        const int before = client.folderChanges;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        // Without a value the message is ignored. With one, the client gets exactly one folder
        // notice.
        sender.send(makeParameter(PARI::ZEL_THUMBNAIL_VIEW));
        oxf::test::settle();
        EXPECT_EQ(client.folderChanges, before);
        sender.send(makeParameter(PARI::ZEL_THUMBNAIL_VIEW, new PARI::CVariant(std::int32_t { 1 })));
        oxf::test::settle();
        EXPECT_EQ(client.folderChanges, before + 1);
    }

    TEST_F(StorageDeviceCatalog, ScreenModelsAndActions)
    {
        const PCC::CCatalogNodePtr a = entry(provider->root, "a.pat");
        const PCC::CCatalogNodePtr sub = folder(provider->root, "Sub");
        setProperty(a, PARI::ZEL_THUMBNAIL, new PARI::CVariant());
        makeCatalogue();
        open();
        ui([&] {
            const PARI::CParameterPtr noThumbnail = makeParameter(PARI::ZEL_THUMBNAIL);
            CModelFilterResult* count = catalog->createFilterResultModel(noThumbnail);
            // A new parameter object with the same content gives the same model, so models are
            // shared by what they filter. Each call adds a reference, hence the two releases
            // further down.
            EXPECT_EQ(catalog->createFilterResultModel(makeParameter(PARI::ZEL_THUMBNAIL)), count);
            // A null filter has no model, so there is nothing to release here.
            EXPECT_EQ(catalog->createFilterResultModel(PARI::CParameterPtr()), nullptr);
            EXPECT_EQ(count->getValue(), 1);
            CCounter counts;
            count->addListener(&counts);
            catalog->refresh();
            EXPECT_EQ(counts.count, 1) << "a refresh makes the count unknown again";
            count->removeListener(&counts);
            count->release();
            count->release();

            // 500 of 200 would be 250 percent; the model stops at 100.
            provider->freeSpace = 500;
            // An empty name means the catalogue's own model. The call still adds a reference,
            // which is released below.
            CModelDeviceFreeSpacePercentage* own = catalog->createFreeSpaceModel("");
            EXPECT_EQ(own, catalog->getFreeSpaceModel());
            EXPECT_EQ(own->getValue(), 100);
            own->release();
            // With a total of 0 no share can be worked out, and the model gives 0. The value stays
            // 0 for the rest of the test, which a check further down relies on.
            provider->totalSpace = 0;
            CModelDeviceFreeSpacePercentage* named = catalog->createFreeSpaceModel(kCard);
            EXPECT_EQ(named->getValue(), 0);
            EXPECT_TRUE(named->isActive());
            named->release();
            CModelDeviceFreeSpacePercentage* missing = catalog->createFreeSpaceModel(kStick);
            EXPECT_EQ(missing->getValue(), 0) << "a named device that is missing has no space";
            missing->release();

            UICI::IUIAction* filter
                = catalog->createSetFilterPropertyAction(makeParameter(PARI::ZEL_THUMBNAIL, new PARI::CVariant("png")));
            // a.pat has the thumbnail property but no value in it, so a filter for "png" leaves
            // the list empty.
            filter->execute(nullptr);
            filter->release();
        });
        EXPECT_EQ(listed(), "");
        ui([&] {
            catalog->setFilterProperty(PARI::CParameterPtr());
            catalog->openFolder(sub);
        });
        EXPECT_EQ(listed(), "");
        log.take();
        // From a folder below the root the action reads the device again and returns to the root.
        // At the root, the same request would ask nothing.
        ui([&] {
            UICI::IUIAction* open = catalog->createOpenDeviceAction(kCard, PARI::CParameterPtr(), false);
            open->execute(nullptr);
            open->release();
        });
        EXPECT_EQ(listed(), "a.pat,Sub/");
        EXPECT_EQ(log.take(), TLog { "open" }) << "below the root the device is asked again";

        // The own free-space model pointed at another device by name.
        auto* stick = new CTreeProvider(kStick, log);
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> keep(stick);
        stick->freeSpace = 30;
        stick->totalSpace = 60;
        manager->attachDevice(stick);
        oxf::test::settle();
        ui([&] {
            CCounter changes;
            catalog->getFreeSpaceModel()->addListener(&changes);
            // Changing the device tells the listener once, and the value follows: 30 of 60 is 50
            // percent. An empty name leads back to the catalogue's own device.
            catalog->setFreeSpaceDevice(kStick);
            EXPECT_EQ(changes.count, 1);
            EXPECT_EQ(catalog->getFreeSpaceModel()->getValue(), 50);
            catalog->setFreeSpaceDevice("");
            EXPECT_EQ(catalog->getFreeSpaceModel()->getValue(), 0) << "the catalogue's device reports no total";
            catalog->getFreeSpaceModel()->removeListener(&changes);
        });
        manager->detachDevice(stick);
        oxf::test::settle();
    }

    TEST_F(StorageDeviceCatalog, TheFolderPropertyChangesOnlyOnAConfirmedValue)
    {
        const PCC::CCatalogNodePtr sub = folder(provider->root, "Sub");
        constexpr PARI::PARAM_ID kTitle = 342;
        setProperty(sub, kTitle, new PARI::CVariant("old"));
        makeCatalogue();
        open();
        ui([&] { catalog->openFolder(sub); });
        // The test keeps the raw pointer to steer the factory, and makes its last use of it before
        // the factory is uninstalled.
        auto* boxes = new CBoxes;
        IUIWinMsgBox::installFactory(boxes);
        boxes->edited = "new";
        // Sets the answer before the action runs, then lets the action show its box and finish on
        // the UI thread.
        const auto change = [&](std::int32_t answer, PARI::PARAM_ID id) {
            boxes->answer = answer;
            ui([&] {
                CSelectedFolderPresentationModel* model = catalog->getSelectedFolderModel();
                auto* action = model->createChangeFolderPropertyAction(id);
                action->execute(nullptr);
                action->release();
            });
        };
        log.take();
        // The root has no parent folder that holds its properties.
        setProperty(provider->root, kTitle, new PARI::CVariant("root"));
        ui([&] { catalog->openFolder(provider->root); });
        // The root was given the property first, so a missing property cannot be the reason that
        // no box appears.
        change(IUIWinMsgBox::kResultConfirmed, kTitle);
        EXPECT_TRUE(boxes->types.empty());
        ui([&] { catalog->openFolder(sub); });
        log.take();
        // The box has already written "new" into the value it was given, so the folder still
        // reading "old" shows that the edit was made on something separate.
        change(IUIWinMsgBox::kResultCancelled, kTitle);
        EXPECT_TRUE(log.take().empty());
        EXPECT_EQ(sub->getProperty(kTitle)->getValue(PARI::LAYER_TEMP)->getString(), "old");
        change(IUIWinMsgBox::kResultConfirmed, kTitle);
        // The device's catalogue is opened first, and the folder change follows as its own
        // request.
        EXPECT_EQ(log.take(), (TLog { "open", "change folder Sub" }));
        EXPECT_EQ(sub->getProperty(kTitle)->getValue(PARI::LAYER_TEMP)->getString(), "new");
        // Confirmed without a value, or a property the folder lacks. The
        // device's notice that the parent changed may have shown the parent
        // after the changed folder.
        ui([&] { catalog->openFolder(sub); });
        log.take();
        constexpr PARI::PARAM_ID kNote = 343;
        // The property exists but has no value, and the box is told to write none. The box
        // appears, but there is nothing to send to the device.
        setProperty(sub, kNote, new PARI::CVariant());
        boxes->edited = nullptr;
        change(IUIWinMsgBox::kResultConfirmed, kNote);
        change(IUIWinMsgBox::kResultConfirmed, 344);
        EXPECT_TRUE(log.take().empty());
        // Three boxes in all: the cancelled title, the confirmed title and the confirmed note. The
        // root and the property that the folder lacks never got as far as a box.
        EXPECT_EQ(boxes->types, (std::vector<std::int32_t> { 5, 5, 5 }));
        IUIWinMsgBox::uninstallFactory();
    }

    TEST_F(StorageDeviceCatalog, ACatalogueEndedBeforeItsDeinitializingIsToldNothingMore)
    {
        makeCatalogue();
        open();
        // Deletes the catalogue without deinitialising it, so its destructor alone has to end the
        // registration with the manager.
        ui([&] {
            catalog->setCatalogCB(nullptr);
            delete catalog;
        });
        catalog = nullptr;
        // No registration is left behind. The detach and attach that follow would otherwise send
        // notices to an object that no longer exists.
        EXPECT_EQ(manager->getRegistration().getNotificationCount(), 0u);
        // The sanitizer sees a late call.
        manager->detachDevice(provider);
        manager->attachDevice(provider);
        oxf::test::settle();
    }

    TEST_F(StorageDeviceCatalog, ACatalogueEndedBeforeItsDeviceAnswersTheUnregistrationIsToldNothing)
    {
        makeCatalogue();
        open();
        // The device's thread is held while the catalogue deinitialises and
        // ends, so the unregistration is answered only after the end.
        std::promise<void> release;
        // The posted work keeps its own copy of the future. A shared future can be copied; a plain
        // one cannot.
        std::shared_future<void> gate = release.get_future().share();
        oxf::test::Runner device(manager->getRegistration().getThread());
        // Blocks the device's thread until the promise is fulfilled, so whatever is posted to it
        // after this has to wait.
        device.post([gate] { gate.wait(); });
        // Waits for this one piece of work only. ui() cannot be used here: it waits until
        // everything is quiet, and that does not happen while the device's thread is blocked. The
        // references in the lambda stay valid because the caller waits for the work to end.
        const auto onUi = [this](std::function<void()> work) {
            std::promise<void> done;
            worker.runner->post([&] {
                work();
                done.set_value();
            });
            done.get_future().wait();
        };
        onUi([&] {
            catalog->setCatalogCB(nullptr);
            catalog->deinitialize(UICI::CUIConfirmationTokenPtr());
        });
        // Runs as its own event after the deinitialising one, while the unregistration is still
        // waiting behind the gate.
        onUi([&] { delete catalog; });
        catalog = nullptr;
        // The sanitizer sees the answer reach the ended catalogue.
        release.set_value();
        // Only now does the device's thread work off the unregistration, with the catalogue
        // already gone. The count below shows that it was still carried out.
        oxf::test::settle();
        EXPECT_EQ(manager->getRegistration().getNotificationCount(), 0u);
    }

    TEST_F(StorageDeviceCatalog, TheLastReferenceEndsTheChart)
    {
        makeCatalogue();
        open();
        // Deinitialised in a step of its own, so the answers have arrived before the last
        // reference is given up.
        ui([&] {
            catalog->setCatalogCB(nullptr);
            catalog->deinitialize(UICI::CUIConfirmationTokenPtr());
        });
        ui([&] {
            // Has to be set before the release, because that release ends the chart. Afterwards
            // the pointer must not be used, and it is set to null so that TearDown leaves it
            // alone.
            catalog->setDeleteOnTerminate(true);
            catalog->release();
        });
        // The framework deleted it; the sanitizer sees any leak or late use.
        catalog = nullptr;
    }

} // namespace
} // namespace UICUtil
