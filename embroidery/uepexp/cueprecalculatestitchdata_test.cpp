#include "embroidery/uepexp/cueprecalculatestitchdata.h"

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/testing/crecordingprogress.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "frame/symi/imanagercb.h"
#include "messaging/msb/cmsgbusmgr.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdata.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataabort.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataprogress.h"
#include "messaging/msbi/cmsgebyrecalculatestitchdataresult.h"
#include "messaging/msbi/crecalcstitchlist.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace UEPExp {
namespace {

    using oxf::test::Runner;

    // The counters are atomic because the manager reports from its own thread.
    class CDoneCB : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        std::atomic<int> done { 0 };
        std::atomic<int> failed { 0 };
    };

    // Stands in for the recalculation service: keeps the requests and aborts.
    class CServiceStandIn : public MSBI::CMsgHandler {
    public:
        struct Request {
            std::int32_t key;
            std::vector<MSBI::CRecalcStitch> stitches;
            float length, factor, scaleX, scaleY;
        };

        // Takes the handler off the bus if it is still subscribed when it is destroyed.
        ~CServiceStandIn() override
        {
            if (isSubscribedToBus())
                unsubscribe();
        }
        std::string getName() const override { return "ServiceStandIn"; }
        void onMsgEbyRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& m) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            messages.emplace_back();
            // The values are copied out of the message, so a test can read them after the message
            // is gone.
            for (const auto& r : m.getRequests())
                messages.back().push_back({ r->getNumber(), r->getStitches()->getStitches(), r->getFirst0(),
                    r->getFirst1(), r->getSecond0(), r->getSecond1() });
        }
        void onMsgEbyRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& m) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            aborts.push_back(m.getRequest());
        }

        std::mutex mutex;
        // One entry per message, each with one Request per design: two designs sent together give
        // one entry of size 2.
        std::vector<std::vector<Request>> messages;
        std::vector<std::int32_t> aborts;
    };

    using CUserProgress = test::CRecordingProgress;

    // Owns the bus manager, the service and the document. Their order of setup and teardown
    // matters, since the document's clients need the bus until they are gone.
    class CUepRecalculateStitchDataTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // The pool is a shared instance that outlives the fixture, so TearDown has to take
            // these figures back.
            CStitchCoordPool::getInstance().setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
                heap = 50176000;
                inUse = 0;
            });
            mgr = std::make_unique<MSB::CMsgBusMGR>();
            THM::registerThreadOwner(mgr.get());
            MSBI::IMsgBusMGR::registerInstance(mgr.get());
            mgrRunner = std::make_unique<Runner>(mgr->getThread());
            mgrRunner->post([this] {
                mgr->doCreateSubSystem();
                mgr->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&initialised)));
            });
            // The two calls above are only posted to the manager's thread; the service may
            // subscribe once they have been worked off.
            oxf::test::settle();
            service.setSubscribed(MSBI::CMsgEbyRecalculateStitchData::kMsgId, true);
            service.setSubscribed(MSBI::CMsgEbyRecalculateStitchDataAbort::kMsgId, true);
            service.subscribe(1);
        }
        void TearDown() override
        {
            // The document goes first and on the worker's thread, while there is still a bus for
            // its clients to leave.
            runOn(worker, [this] { doc.reset(); });
            service.unsubscribe();
            oxf::test::settle();
            // The runner works on the manager's thread and therefore has to end before the manager
            // does.
            mgrRunner.reset();
            mgr.reset();
            CStitchCoordPool::getInstance().setHeapFigures(nullptr);
            WorkerFixture::TearDown();
        }

        // Two designs of one layer each, scaled by 1.5 on the worker's thread.
        void makeDocument()
        {
            runOn(worker, [this] {
                doc = std::make_unique<CCombinedDesign>();
                // The designs start at x 0 and 100, so after scaling they begin at 0 and 150 and a
                // result placed in the wrong design would show.
                for (float x0 : { 0.0F, 100.0F }) {
                    auto* design = new CDesign;
                    auto* layer = new CStopLayer;
                    layer->append(new CStitchCoord(x0, 0, eJump));
                    layer->append(new CStitchCoord(x0 + 20, 0, eStitch));
                    layer->append(new CStitchCoord(x0 + 20, 20, eStitch));
                    design->appendLayer(layer);
                    doc->addDesign(design, 0);
                }
                // The thread is set before the transform and the recalculation; a design without
                // one cannot send its request.
                doc->setActiveContext(worker.thread.get());
                UEPI::CTransformation scale;
                scale.scale(1.5, 1.5);
                doc->transform(scale);
            });
        }
        void send(MSBI::IMsg* message)
        {
            // Waits until the message has been handled, so a test can check its effect on the next
            // line.
            mgr->getBus()->send(message);
            oxf::test::settle();
        }
        static MSBI::CRecalcStitchList* result(std::initializer_list<MSBI::CRecalcStitch> records)
        {
            auto* list = new MSBI::CRecalcStitchList(0);
            list->getStitches().assign(records);
            return list;
        }
        CDesign& designAt(std::int32_t index) { return *static_cast<CDesign*>(doc->getDesignAt(index)); }

        CDoneCB initialised;
        std::unique_ptr<MSB::CMsgBusMGR> mgr;
        std::unique_ptr<Runner> mgrRunner;
        CServiceStandIn service;
        std::unique_ptr<CCombinedDesign> doc;
        CUserProgress user;
    };

    // Follows two requests from one shared message to finished stitches, with a foreign result and
    // partial progress in between.
    TEST_F(CUepRecalculateStitchDataTest, RequestsTravelTogetherAndResultsReplaceTheStitches)
    {
        makeDocument();
        UEPI::IUepStopWorkCB* stop = nullptr;
        runOn(worker, [&] {
            ASSERT_TRUE(doc->needsRecalculation());
            stop = doc->recalculate(&user);
        });
        // The caller gets the document itself as the handle to stop, not the client of a single
        // design.
        EXPECT_EQ(stop, static_cast<UEPI::IUepStopWorkCB*>(doc.get()));
        ASSERT_EQ(service.messages.size(), 1U);
        ASSERT_EQ(service.messages[0].size(), 2U);
        const CServiceStandIn::Request first = service.messages[0][0];
        const CServiceStandIn::Request second = service.messages[0][1];
        EXPECT_NE(first.key, second.key);
        EXPECT_FLOAT_EQ(first.scaleX, 1.5F);
        EXPECT_FLOAT_EQ(first.scaleY, 1.5F);
        // The settings are not forced, so the length limit is sent as 0.
        EXPECT_FLOAT_EQ(first.length, 0.0F);
        EXPECT_FLOAT_EQ(first.factor, 1.0F);
        // The stitches go unscaled: two moves of 20, then the end.
        ASSERT_EQ(first.stitches.size(), 3U);
        EXPECT_EQ(first.stitches[0].x, 20);
        EXPECT_EQ(first.stitches[1].y, 20);
        EXPECT_EQ(first.stitches[2].kind, 3);

        // Key 999 belongs to neither request, so this result must change nothing.
        send(new MSBI::CMsgEbyRecalculateStitchDataResult(999, result({ { 1, 0, 0 } })));
        // The document reports the mean over both designs. Here 50 and 0 give 25; later the first
        // is finished and counts as 100, so 100 and 50 give 75.
        send(new MSBI::CMsgEbyRecalculateStitchDataProgress(50, static_cast<std::uintptr_t>(first.key)));
        send(new MSBI::CMsgEbyRecalculateStitchDataResult(
            static_cast<std::uintptr_t>(first.key), result({ { 30, 0, 0 }, { 0, 30, 0 }, { 0, 0, 3 } })));
        send(new MSBI::CMsgEbyRecalculateStitchDataProgress(50, static_cast<std::uintptr_t>(second.key)));
        EXPECT_EQ(user.progress, (std::vector<std::int32_t> { 25, 75 }));
        // One of the two results is still due, so the document may not report done yet.
        EXPECT_TRUE(user.done.empty());
        send(new MSBI::CMsgEbyRecalculateStitchDataResult(
            static_cast<std::uintptr_t>(second.key), result({ { 30, 0, 0 }, { 0, 0, 3 } })));
        oxf::test::advance(std::chrono::milliseconds(CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(user.done, std::vector<bool> { true });

        runOn(worker, [&] {
            EXPECT_FALSE(doc->needsRecalculation());
            // The first point stays where the scaled design had it.
            CStitchCoord* head = designAt(0).getFirstStopLayer()->getFirstCoord();
            EXPECT_EQ(head->getX(), 0.0F);
            EXPECT_EQ(head->getType(), eJump);
            // The new deltas are already in scaled size: from (0,0) by (30,0) and (0,30) the chain
            // ends at y 30.
            EXPECT_EQ(designAt(0).getFirstStopLayer()->getLastCoord()->getY(), 30.0F);
            EXPECT_EQ(designAt(1).getFirstStopLayer()->getFirstCoord()->getX(), 150.0F);
            // The scale is now part of the stitches, so it goes back to 1 and would not be applied
            // twice.
            EXPECT_EQ(designAt(0).getScaleX(), 1.0);
        });
        EXPECT_TRUE(service.aborts.empty());
    }

    // Stopping the document must send one abort per request, in the order of the requests, yet
    // call the user back only once.
    TEST_F(CUepRecalculateStitchDataTest, StoppingAbandonsEveryRequest)
    {
        makeDocument();
        runOn(worker, [&] { doc->recalculate(&user); });
        ASSERT_EQ(service.messages.size(), 1U);
        runOn(worker, [&] { doc->stopWork(); });
        oxf::test::advance(std::chrono::milliseconds(CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(
            service.aborts, (std::vector<std::int32_t> { service.messages[0][0].key, service.messages[0][1].key }));
        EXPECT_EQ(user.done, std::vector<bool> { false });
        // A late result changes nothing.
        send(new MSBI::CMsgEbyRecalculateStitchDataResult(
            static_cast<std::uintptr_t>(service.messages[0][0].key), result({ { 1, 0, 0 } })));
        // The stitches were not replaced, so the scaled design still waits for its recalculation.
        runOn(worker, [&] { EXPECT_TRUE(doc->needsRecalculation()); });
    }

    // One design that cannot send makes the whole run fail, even though the other one gets a valid
    // result.
    TEST_F(CUepRecalculateStitchDataTest, ADesignWithoutAThreadCountsAsFailed)
    {
        makeDocument();
        runOn(worker, [&] {
            designAt(1).setActiveContext(nullptr);
            doc->recalculate(&user);
        });
        ASSERT_EQ(service.messages.size(), 1U);
        // Only the first design's request is in the message.
        ASSERT_EQ(service.messages[0].size(), 1U);
        send(new MSBI::CMsgEbyRecalculateStitchDataResult(
            static_cast<std::uintptr_t>(service.messages[0][0].key), result({ { 30, 0, 0 }, { 0, 0, 3 } })));
        oxf::test::advance(std::chrono::milliseconds(CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(user.done, std::vector<bool> { false });
    }

    TEST_F(CUepRecalculateStitchDataTest, ADesignAloneSendsItsOwnRequestAndLosingItsThreadAbandonsIt)
    {
        makeDocument();
        // Counts its own destruction, which shows that a callback handed to recalculate is
        // disposed of when there is nothing to do.
        struct CCounted : UEPI::IUepProgressCB {
            explicit CCounted(int& gone)
                : mGone(gone)
            {
            }
            ~CCounted() override { ++mGone; }
            int& mGone;
        };
        int gone = 0;
        runOn(worker, [&] {
            // Nothing to do: the callback is given back.
            CDesign idle(worker.thread.get());
            EXPECT_EQ(idle.recalculate(new CCounted(gone)), nullptr);
            // Forced is set, so the limit of 6.5 must reach the service unchanged, unlike the 0
            // sent for settings that are not forced.
            UEPI::CRecalculationSettings settings;
            settings.lengthLimit = 6.5F;
            settings.forced = true;
            settings.factor = 0.8F;
            settings.applied = false;
            designAt(0).setRecalculationSettings(settings);
            // Called on a design directly, outside the document's run, so the request travels in a
            // message of its own.
            EXPECT_NE(designAt(0).recalculate(&user), nullptr);
        });
        EXPECT_EQ(gone, 1);
        ASSERT_EQ(service.messages.size(), 1U);
        ASSERT_EQ(service.messages[0].size(), 1U);
        EXPECT_FLOAT_EQ(service.messages[0][0].length, 6.5F);
        EXPECT_FLOAT_EQ(service.messages[0][0].factor, 0.8F);
        // The service is told; the callbacks are detached first, so no one is
        // called back on the thread the design left.
        runOn(worker, [&] { designAt(0).setActiveContext(nullptr); });
        EXPECT_EQ(service.aborts, std::vector<std::int32_t> { service.messages[0][0].key });
        // The abort reaches the service, but unlike after stopWork the user gets no onDone(false).
        EXPECT_TRUE(user.done.empty());
    }

} // namespace
} // namespace UEPExp
