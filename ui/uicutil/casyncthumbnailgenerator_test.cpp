/*
 * Follows a thumbnail from a model's request through the reading thread and back to the UI thread.
 * A fake folder plays the device and notes its reads, a fake catalogue answers with previews, and
 * special models tell when or where they are freed. The fixture makes the workers on the UI thread
 * before a test and ends them there afterwards. Models are made and asked in one run on the UI
 * thread, where no result can be handled in between, and checked in a later one. Two tests use
 * futures to hold the reading thread at a chosen point.
 */
#include "ui/uicutil/casyncthumbnailgenerator.h"

#include "frame/bti/cbytearray.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/testing/clistnodefactory.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uicutil/cnodepresentationmodel.h"
#include "ui/uicutil/isdcatalogentries.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uicutil/cuifthumbnailbitmapprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Names = std::vector<std::string>;

    // A folder of a device that keeps thumbnails beside its entries; reads
    // happen on the thumbnail thread and are written down.
    class CThumbnailFolder : public PCC::test::CListNodeFactory {
    public:
        void loadProperties(PCC::CCatalogNode& node, PARI::IParameterSet& properties, PARI::PARAM_ID id) override
        {
            if (id != CNodePresentationModel::kThumbnailProperty)
                return;
            // Only the choice to wait is made under the lock; the wait itself comes after it is
            // released, so a held read never blocks takeReads().
            std::function<void()> wait;
            {
                std::lock_guard<std::mutex> guard(lock);
                reads.push_back(node.getName());
                if (node.getName() == blockedName)
                    wait = [this] { gate.wait(); };
            }
            if (wait)
                wait();
            // An entry without bytes in the map gets no property, which is how a device without a
            // thumbnail looks to the model. The map is read without the lock because the tests
            // fill it before they ask.
            auto found = thumbnails.find(node.getName());
            if (found == thumbnails.end())
                return;
            auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(found->second.size()));
            std::memcpy(bytes->getData(), found->second.data(), found->second.size());
            properties.addParameter(PARI::CParameterPtr(
                new PARI::CParameter(CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(bytes))));
        }
        std::int32_t getReserved6() override { return 1; }

        // Hands out the reads and empties the list, so a second call sees only what was read since
        // the first.
        Names takeReads()
        {
            std::lock_guard<std::mutex> guard(lock);
            return std::exchange(reads, {});
        }

        std::map<std::string, UIF::test::Bytes> thumbnails;
        std::mutex lock;
        Names reads;
        std::string blockedName;
        std::shared_future<void> gate;
    };

    // A catalogue that only answers the preview question: the bytes of
    // previews, a number for "odd", nothing else.
    class CPreviewCatalog : public ISDCatalogEntries {
    public:
        void catalogueChanged(const PCC::CCatalogNodePtr&) override {}
        void reportError() override {}
        void receiveEntry(const PCC::CCatalogNodePtr&) override {}
        void receiveEntryName(const std::string&) override {}
        void receiveFolder(const PCC::CCatalogNodePtr&) override {}
        void receiveReader(SDDI::CDeviceCatalogReader*) override {}
        void receiveWriter(SDDI::CDeviceCatalogWriter*) override {}
        void reportSuccess() override {}
        void receiveDevice(SDDI::ILogicDevice*) override {}
        void deviceActivated() override {}
        void devicePassivated() override {}
        SDDI::ILogicDevice* getCurrentDevice() override { return nullptr; }
        std::string getWantedDeviceName() override { return {}; }
        const char* getDeviceNameText() override { return "EBY_PC_CARD"; }
        bool isCatalogEnabled() override { return true; }
        PCC::CCatalogNodePtr getCurrentFolder() override { return {}; }
        void openFolder(const PCC::CCatalogNodePtr&) override {}
        UIF::CUIFModel* getListModel() override { return nullptr; }
        const std::vector<PCC::CCatalogNodePtr>& getListedNodes() override { return mNodes; }
        UIF::CUIFPresentationModel* getSelectedItemModel() override { return nullptr; }
        bool passesFilter(const PCC::CCatalogNodePtr&, PARI::IParameterSet&) override { return true; }
        PARI::CParameterPtr getPreviewThumbnail(const PCC::CCatalogNodePtr& entry) override
        {
            // Noted before the answer is looked up, so entries without a preview count as asked
            // too.
            asked.push_back(entry->getName());
            // A parameter with the right id but a number in place of bytes, which the model must
            // not take for a picture.
            if (entry->getName() == "odd.exp")
                return PARI::CParameterPtr(
                    new PARI::CParameter(CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(std::int32_t { 7 })));
            const auto found = previews.find(entry->getName());
            if (found == previews.end())
                return {};
            auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(found->second.size()));
            std::memcpy(bytes->getData(), found->second.data(), found->second.size());
            return PARI::CParameterPtr(
                new PARI::CParameter(CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(bytes)));
        }
        std::map<std::string, UIF::test::Bytes> previews;
        Names asked;

    private:
        std::vector<PCC::CCatalogNodePtr> mNodes;
    };

    // The constructor takes the one reference that the test holds, so each instance needs exactly
    // one release(). The flag behind mGone is set on destruction and must outlive the model; the
    // pointer may be null.
    class CWatchedModel : public CNodePresentationModel {
    public:
        CWatchedModel(const PCC::CCatalogNodePtr& node, bool* gone, ISDCatalogEntries* catalog = nullptr)
            : CNodePresentationModel(catalog, node, 0)
            , mGone(gone)
        {
            setAsyncThumbnails(true);
            addRef();
        }
        ~CWatchedModel() override
        {
            if (mGone != nullptr)
                *mGone = true;
        }

    private:
        bool* mGone;
    };

    // A UI thread on which the thumbnail thread's post of a result waits until
    // the test lets it go: what that thread does after posting then runs
    // once the UI has dealt with the result.
    class CHoldingUiThread : public OMThread {
    public:
        CHoldingUiThread()
            : OMThread("HoldingUi", 0, OXF::defaultStackSize, 100, true)
        {
        }
        // Stops the thread while let still exists, since queue() reads it; members go only after
        // this body.
        ~CHoldingUiThread() override { stop(); }
        bool queue(OMEvent* ev) override
        {
            // Once queued the event is the framework's: asked before.
            const bool result
                = ev->getId() == evUICUtilThumbnailLoaded::kId && OMThread::current() == getThumbnailThread();
            // Queue first, then wait: the UI thread has to handle the result before the test sets
            // let, so waiting ahead of the queueing would never end. A refused event is not waited
            // for, as nothing would follow from it.
            const bool queued = OMThread::queue(ev);
            if (queued && result)
                let.wait();
            return queued;
        }
        // To be set before the first result is posted, because waiting on a shared_future without
        // a state is undefined.
        std::shared_future<void> let;
    };

    // Writes down the thread that freed it.
    class CTrackedModel : public CNodePresentationModel {
    public:
        CTrackedModel(const PCC::CCatalogNodePtr& node, std::atomic<OMThread*>& freedOn)
            : CNodePresentationModel(nullptr, node, 0)
            , mFreedOn(freedOn)
        {
            setAsyncThumbnails(true);
            addRef();
        }
        // Runs ahead of the base destructor, on whichever thread dropped the last reference. The
        // target is atomic because the test thread reads it.
        ~CTrackedModel() override { mFreedOn.store(OMThread::current()); }

    private:
        std::atomic<OMThread*>& mFreedOn;
    };

    class UICUtilThumbnails : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            folder = new CThumbnailFolder;
            root = new PCC::CCatalogFolder("R", nullptr, folder);
            onUi([this] {
                // Made before the workers, whose generator looks up its placeholder picture in its
                // constructor, and dropped after them in TearDown().
                streams = std::make_unique<UIF::test::CTestStreamFactory>();
                ensureThumbnailWorkers(worker.thread.get());
            });
        }
        void TearDown() override
        {
            onUi([this] {
                // Models first, then the workers, then the streams, all on the UI thread. A test
                // may have ended the workers itself: a further destroyThumbnailWorkers() finds
                // empty pointers and does nothing.
                for (CNodePresentationModel* model : models)
                    model->release();
                models.clear();
                destroyThumbnailWorkers();
                streams.reset();
            });
            root = nullptr;
            CUIKitWorkerFixture::TearDown();
        }
        // On the UI thread.
        CNodePresentationModel* model(const std::string& name, bool* gone = nullptr, ISDCatalogEntries* catalog = nullptr)
        {
            // The list takes over the reference from the constructor, and TearDown() releases it.
            // Tests also reach the models by index, in the order they were made.
            models.push_back(new CWatchedModel(folder->createEntry(name), gone, catalog));
            return models.back();
        }
        static UIF::IUIFBitmapProvider* placeholder()
        {
            // Needs the workers to exist, since the generator holds the placeholder. The cast
            // gives the interface type that getBitmapProvider() results are compared with.
            return static_cast<UIF::IUIFBitmapProvider*>(getThumbnailGenerator()->getPlaceholder());
        }
        static std::string thumbnailName(UIF::IUIFBitmapProvider* provider)
        {
            auto* thumbnail = dynamic_cast<UIF::CUIFThumbnailBitmapProvider*>(provider);
            return thumbnail != nullptr ? thumbnail->getName() : "-";
        }

        CThumbnailFolder* folder = nullptr;
        PCC::CCatalogNodePtr root;
        std::unique_ptr<UIF::test::CTestStreamFactory> streams;
        std::vector<CNodePresentationModel*> models;
    };

    TEST_F(UICUtilThumbnails, OneWorkerThreadAboveTheCallersPriority)
    {
        // The UI thread configured at 25, the OS level 0.
        onUi([] { destroyThumbnailWorkers(); });
        // The workers from SetUp() are gone by now, because the priority is worked out only when
        // the thread is made. The new manager must exist, with the UI thread registered, before
        // they are made again.
        THM::CThreadMGR::destroyInstance();
        THM::CThreadMGR::setConfigurationReader([](THM::CConfigurationMap& map) {
            map["Worker"] = std::make_unique<THM::CConfigurationItem>(25, false, true, 0, 100);
            return true;
        });
        THM::CThreadMGR::createInstance();
        THM::CThreadMGR::setConfigurationReader(nullptr);
        THM::CThreadMGR* manager = THM::CThreadMGR::getInstance();
        manager->registerNamedThread(worker.thread.get(), "Worker");
        ASSERT_EQ(manager->getPriorityOfThread(worker.thread->getOsThreadId()), 0);

        // Has to run on the UI thread: the new priority is derived from that of the calling
        // thread.
        onUi([&] { ensureThumbnailWorkers(worker.thread.get()); });
        OMThread* thread = getThumbnailThread();
        ASSERT_NE(thread, nullptr);
        onUi([&] { ensureThumbnailWorkers(worker.thread.get()); });
        EXPECT_EQ(getThumbnailThread(), thread) << "made once";
        // The caller's 0 plus one. ensureThumbnailWorkers() sets this value again after
        // registering the name, so the registration does not decide it.
        EXPECT_EQ(thread->getPriority(), 1);
        EXPECT_EQ(thread->capacity(), 128u);
        EXPECT_EQ(manager->getThreadName(thread->getOsThreadId()), "ThumbnailGenerator");
        EXPECT_EQ(getThumbnailGenerator()->getPlaceholder(), UIF::CUIFLoadableBitmapProvider::getByName("usdf0023"));
    }

    TEST_F(UICUtilThumbnails, ThePlaceholderShowsAtOnceUntilTheReadThumbnailReplacesIt)
    {
        folder->thumbnails["a.usd"] = UIF::test::pngBuffer(6, 4, 0x204060u);
        CNodePresentationModel* a = nullptr;
        UICI::test::CCountingListener listener;
        onUi([&] {
            a = model("a.usd");
            a->addListener(&listener);
            // Both calls fall into one run on the UI thread, which is busy until it ends, so the
            // result event cannot be handled between them. The second call finds the request
            // already under way and adds none.
            EXPECT_EQ(a->getBitmapProvider(), placeholder());
            EXPECT_EQ(a->getBitmapProvider(), placeholder());
            EXPECT_TRUE(a->isThumbnailRequested());
        });
        EXPECT_EQ(folder->takeReads(), Names { "a.usd" }) << "asked once";
        onUi([&] {
            EXPECT_EQ(listener.count, 1);
            EXPECT_FALSE(a->isThumbnailRequested());
            EXPECT_EQ(thumbnailName(a->getBitmapProvider()), "a.usd");
            a->removeListener(&listener);
        });
        EXPECT_TRUE(folder->takeReads().empty());
    }

    TEST_F(UICUtilThumbnails, AStoredThumbnailIsShownWithoutARequestAndNoThumbnailKeepsThePlaceholder)
    {
        onUi([&] {
            CNodePresentationModel* stored = model("s.usd");
            auto* bytes = new BTI::CByteArray(3);
            std::memcpy(bytes->getData(), "png", 3);
            PARI::CParameterPtr thumbnail(
                new PARI::CParameter(CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(bytes)));
            stored->getNode()->setProperty(thumbnail.get());
            stored->requestEarly();
            EXPECT_EQ(thumbnailName(stored->getBitmapProvider()), "s.usd");
            EXPECT_FALSE(stored->isThumbnailRequested());

            // Not a byte array: no stored thumbnail, so one is read.
            CNodePresentationModel* odd = model("odd.usd");
            PARI::CParameterPtr number(new PARI::CParameter(
                CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(std::int32_t { 7 })));
            odd->getNode()->setProperty(number.get());
            odd->requestEarly();
            EXPECT_TRUE(odd->isThumbnailRequested());
            model("none.usd")->requestEarly();
        });
        // The entry s.usd is missing because its node had the bytes already. The other two come in
        // the order of the requests, as one thread works off one queue.
        EXPECT_EQ(folder->takeReads(), (Names { "odd.usd", "none.usd" }));
        onUi([&] {
            EXPECT_EQ(models[2]->getBitmapProvider(), placeholder()) << "the device gave none";
            // A read without a thumbnail still posts a result, which ends the request.
            EXPECT_FALSE(models[2]->isThumbnailRequested());
        });
    }

    TEST_F(UICUtilThumbnails, AModelWhoseRowWentIsFreedWithoutBeingRead)
    {
        // While the read of first.usd waits on this promise, the request for dropped.usd stays
        // queued behind it.
        std::promise<void> open;
        folder->gate = open.get_future().share();
        folder->blockedName = "first.usd";
        bool gone = false;
        onUi([&] {
            model("first.usd")->requestEarly();
            // Made without model(), so that the test can give up the reference itself and
            // TearDown() does not release it a second time.
            auto* dropped = new CWatchedModel(folder->createEntry("dropped.usd"), &gone);
            dropped->requestEarly();
            // The row goes while the worker is still busy with the first.
            dropped->release();
            EXPECT_FALSE(gone) << "the request holds it";
            // Opened only after the release, so when the worker gets to the second request, that
            // request holds the last reference. isHeldBeyond(1) is then false and load() skips the
            // device.
            open.set_value();
        });
        EXPECT_EQ(folder->takeReads(), Names { "first.usd" });
        // The skipped model still travels back in a result, and the UI thread lets the last
        // reference go.
        EXPECT_TRUE(gone);
    }

    TEST_F(UICUtilThumbnails, AnEntryWithoutStoredThumbnailShowsTheClientsPreview)
    {
        CPreviewCatalog catalog;
        catalog.previews["p.exp"] = UIF::test::pngBuffer(6, 4, 0x204060u);
        onUi([&] {
            // The folder has no bytes for these three, so each is read in vain and the model turns
            // to its catalogue.
            model("p.exp", nullptr, &catalog)->requestEarly();
            model("odd.exp", nullptr, &catalog)->requestEarly();
            model("none.exp", nullptr, &catalog)->requestEarly();
            CNodePresentationModel* stored = model("s.exp", nullptr, &catalog);
            auto* bytes = new BTI::CByteArray(3);
            std::memcpy(bytes->getData(), "png", 3);
            PARI::CParameterPtr thumbnail(
                new PARI::CParameter(CNodePresentationModel::kThumbnailProperty, new PARI::CVariant(bytes)));
            stored->getNode()->setProperty(thumbnail.get());
            stored->requestEarly();
            EXPECT_EQ(thumbnailName(stored->getBitmapProvider()), "s.exp");
        });
        EXPECT_EQ(folder->takeReads(), (Names { "p.exp", "odd.exp", "none.exp" }));
        onUi([&] {
            EXPECT_EQ(thumbnailName(models[0]->getBitmapProvider()), "p.exp") << "the preview";
            EXPECT_EQ(models[1]->getBitmapProvider(), placeholder()) << "not a byte array";
            EXPECT_EQ(models[2]->getBitmapProvider(), placeholder()) << "no answer";
        });
        EXPECT_EQ(catalog.asked, (Names { "p.exp", "odd.exp", "none.exp" })) << "once each; a stored one never asks";
    }

    TEST_F(UICUtilThumbnails, AModelLetGoWhileItsThumbnailComesBackIsFreedOnTheUiThread)
    {
        // The thumbnail thread frees nothing of the UI: the placeholder and the
        // pictures the model holds are counted on the UI thread only.
        onUi([] { destroyThumbnailWorkers(); });
        // The workers of SetUp() had to go first: ensureThumbnailWorkers() makes a receiver only
        // when there is none, and the old one is bound to the fixture's thread.
        CHoldingUiThread ui;
        std::promise<void> let;
        ui.let = let.get_future().share();
        ui.start();
        oxf::test::Runner onHolding(&ui);
        onHolding.run([&] { ensureThumbnailWorkers(&ui); });

        std::atomic<OMThread*> freedOn { nullptr };
        struct CLettingGo : UIF::CUIFModelCB {
            void modelChanged() override
            {
                // The row goes as the read thumbnail arrives; once the result
                // is done with, the thumbnail thread may go on.
                model->release();
                // Posted rather than done here: this call comes from within the receiver's
                // loaded(), whose event still holds the last reference. The posted work runs after
                // that event, so the thumbnail thread is let go only once the model is freed.
                runner->post([this] {
                    letGo->set_value();
                    // Meanwhile other rows show the placeholder.
                    for (CNodePresentationModel* row : *rows)
                        row->getBitmapProvider();
                });
            }
            CNodePresentationModel* model = nullptr;
            oxf::test::Runner* runner = nullptr;
            std::promise<void>* letGo = nullptr;
            std::vector<CNodePresentationModel*>* rows = nullptr;
        } lettingGo;
        std::vector<CNodePresentationModel*> rows;
        lettingGo.runner = &onHolding;
        lettingGo.letGo = &let;
        lettingGo.rows = &rows;
        onHolding.run([&] {
            // Fifty plain rows keep the UI thread counting placeholder references while the
            // thumbnail thread runs on, so a release over there could overlap with it.
            for (int row = 0; row < 50; ++row) {
                rows.push_back(new CNodePresentationModel(nullptr, folder->createEntry("s.usd"), 0));
                rows.back()->addRef();
            }
            lettingGo.model = new CTrackedModel(folder->createEntry("gone.usd"), freedOn);
            lettingGo.model->addListener(&lettingGo);
            lettingGo.model->requestEarly();
        });
        EXPECT_EQ(freedOn.load(), &ui);
        onHolding.run([&] {
            for (CNodePresentationModel* row : rows)
                row->release();
            // Ended here because the receiver lives on ui, which is a local of this test and is
            // gone before TearDown().
            destroyThumbnailWorkers();
        });
    }

} // namespace
} // namespace UICUtil
