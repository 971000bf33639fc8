/*
 * Tests the manager and its client over the bus, first with hand-made requests and then with whole
 * designs. The first fixture brings a manager up on its own thread, sends requests and aborts, and
 * reads the listener's results. CRecalculationRoadTest adds a design document that lives on the
 * worker thread, loads and scales it, and has it recalculated by the real engine. Work on the
 * manager goes through mgrRunner and work on the document through runOn, so both are touched on
 * their own threads. As the answers arrive later, the tests wait for results or for an idle
 * client.
 */
#include "embroidery/esp/cembroiderystitchprocessormgr.h"

#include "embroidery/esp/cespmsgbusclient.h"
#include "embroidery/testing/crecordingprogress.h"
#include "embroidery/testing/designpoints.h"
#include "embroidery/testing/esptestsupport.h"
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "frame/testing/exmitestsupport.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace ESP {
namespace {

    using test::CRecord;

    class CEmbroideryStitchProcessorMGRTest : public test::CBusFixture {
    protected:
        // The manager is registered as a thread owner before its thread is asked for. Both set-up
        // steps run on that thread in this order, since doInitialize without a client would fail
        // the token.
        void SetUp() override
        {
            CBusFixture::SetUp();
            mgr = std::make_unique<CEmbroideryStitchProcessorMGR>();
            THM::registerThreadOwner(mgr.get());
            mgrRunner = std::make_unique<oxf::test::Runner>(mgr->getThread());
            mgrRunner->run([this] {
                mgr->doCreateSubSystem();
                mgr->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&initialised)));
            });
        }
        // The reverse of SetUp: the client leaves the bus and is destroyed on the manager's
        // thread, while the runner still serves it. The base fixture goes last, after the manager
        // is gone.
        void TearDown() override
        {
            mgrRunner->run([this] {
                mgr->doPrepareTerminate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&initialised)));
                mgr->doTerminate();
            });
            oxf::test::settle();
            mgrRunner.reset();
            mgr.reset();
            CBusFixture::TearDown();
        }

        // One request message with an item per record list (null: no data).
        void request(const std::vector<std::pair<std::int32_t, const std::vector<CRecord>*>>& items, float scale = 1.5F)
        {
            auto* message = new MSBI::CMsgEbyRecalculateStitchData;
            for (const auto& [key, records] : items) {
                MSBI::CRecalcStitchList* data = records != nullptr ? dataOf(*records) : nullptr;
                message->addRequest(std::make_unique<MSBI::CMsgEbyRecalculateStitchData::CRequest>(
                    key, data, 0.0F, 1.0F, scale, scale));
            }
            send(message);
        }
        std::vector<std::int32_t> resultKeys() const
        {
            std::vector<std::int32_t> keys;
            for (const auto& r : listener.results())
                keys.push_back(r.key);
            return keys;
        }
        // Asked on the manager's thread, where the client does its work. A running key of 0 stands
        // for no task, so the requests in these tests use other keys.
        bool idle()
        {
            bool quiet = false;
            mgrRunner->run(
                [&] { quiet = mgr->getClient()->getRunningKey() == 0 && mgr->getClient()->getQueueLength() == 0; });
            return quiet;
        }

        // The x offset alternates between 20 and -20 while y climbs by 3, so the line zigzags in
        // place: line(10) ends 30 units up and 0 to the side. The end record makes it 11 records.
        static std::vector<CRecord> line(int n)
        {
            std::vector<CRecord> records(static_cast<std::size_t>(n), CRecord { 20, 3, 0 });
            for (std::size_t i = 1; i < records.size(); i += 2)
                records[i].dx = -20;
            records.push_back({ 0, 0, 3 });
            return records;
        }

        test::CDoneToken initialised;
        std::unique_ptr<CEmbroideryStitchProcessorMGR> mgr;
        std::unique_ptr<oxf::test::Runner> mgrRunner;
    };

    TEST_F(CEmbroideryStitchProcessorMGRTest, ItemsOfOneRequestRunOneAfterTheOtherInTheirOrder)
    {
        EXPECT_EQ(initialised.failed.load(), 0);
        const std::vector<CRecord> a = line(40);
        const std::vector<CRecord> b = line(10);
        request({ { 21, &a }, { 22, &b }, { 23, nullptr } });
        // Waits for the idle client as well as for the results, so that no task is left running
        // when the checks begin.
        ASSERT_TRUE(waitFor([&] { return listener.results().size() == 3 && idle(); }));
        EXPECT_EQ(resultKeys(), (std::vector<std::int32_t> { 21, 22, 23 }));
        const auto results = listener.results();
        EXPECT_TRUE(results[0].stitches.has_value());
        EXPECT_TRUE(results[1].stitches.has_value());
        // Without stitch data the answer is a result without stitch data.
        EXPECT_FALSE(results[2].stitches.has_value());
        EXPECT_EQ(listener.progressOf(22).back(), 100);
    }

    TEST_F(CEmbroideryStitchProcessorMGRTest, AbortedItemsPostNoResult)
    {
        // Long enough that the abort finds the first one running.
        const std::vector<CRecord> big = line(120000);
        const std::vector<CRecord> small = line(10);
        request({ { 31, &big }, { 32, &small }, { 33, &small } });
        // The queued one first: once the running one is stopped the next starts.
        send(new MSBI::CMsgEbyRecalculateStitchDataAbort(32));
        send(new MSBI::CMsgEbyRecalculateStitchDataAbort(31));
        // Idle alone would also hold before the request has been taken up; a result shows that the
        // queue was worked through to item 33.
        ASSERT_TRUE(waitFor([&] { return idle() && !listener.results().empty(); }));
        EXPECT_EQ(resultKeys(), std::vector<std::int32_t> { 33 });
        // The aborted pass stopped well before its end.
        const std::vector<std::int32_t> progress = listener.progressOf(31);
        EXPECT_TRUE(progress.empty() || progress.back() < 100);
        // A started task posts progress 0 before it reads a record, so an empty list means that
        // item 32 never ran.
        EXPECT_TRUE(listener.progressOf(32).empty());
    }

    TEST_F(CEmbroideryStitchProcessorMGRTest, AClientThatCannotStartFailsTheInitialisation)
    {
        // This manager gets no doCreateSubSystem, so it has no client to start and doInitialize
        // takes its failing branch.
        CEmbroideryStitchProcessorMGR other;
        THM::registerThreadOwner(&other);
        test::CDoneToken token;
        other.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&token)));
        oxf::test::settle();
        EXPECT_EQ(token.failed.load(), 1);
    }

    // The whole road: a design read from an EXP stream, scaled, recalculated
    // on "WSP" and stored back.
    class CRecalculationRoadTest : public CEmbroideryStitchProcessorMGRTest {
    protected:
        void SetUp() override
        {
            CEmbroideryStitchProcessorMGRTest::SetUp();
            // Fixed figures with nothing in use keep the point pool independent of the heap of the
            // test process.
            UEPExp::CStitchCoordPool::getInstance().setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
                heap = 50176000;
                inUse = 0;
            });
        }
        void TearDown() override
        {
            // The document is destroyed on the worker thread, where it was made and used, and
            // while the fixed heap figures and the base fixture are still in place.
            runOn(worker, [this] { doc.reset(); });
            UEPExp::CStitchCoordPool::getInstance().setHeapFigures(nullptr);
            CEmbroideryStitchProcessorMGRTest::TearDown();
        }

        // A jump to the start, a running line of 20 stitches of 2.5 mm, a
        // colour change 2 mm up and the same line again.
        static std::vector<std::uint8_t> expStream()
        {
            std::vector<std::uint8_t> bytes = { 0x80, 0x02, 0x0A, 0x0A };
            // Both rounds add the same 20 stitches, and the second alone begins with the colour
            // change. The design therefore loads as two layers whose lines can be checked in the
            // same way.
            for (int layer = 0; layer < 2; ++layer) {
                if (layer > 0)
                    bytes.insert(bytes.end(), { 0x80, 0x01, 0x00, 0x14 });
                for (int i = 0; i < 20; ++i)
                    bytes.insert(bytes.end(), { 0x19, 0x00 });
            }
            bytes.insert(bytes.end(), { 0x80, 0x81 });
            return bytes;
        }

        // The bytes are a local that the lambda reads by reference, so loading has to be over when
        // this returns. The scale is applied after the load, which leaves the document in need of
        // recalculation.
        void loadScaled(double scale)
        {
            const std::vector<std::uint8_t> bytes = expStream();
            runOn(worker, [&] {
                doc = std::make_unique<UEPExp::CCombinedDesign>();
                SERI::CBinaryBufferReader buffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
                SERI::CByteStream2Obj stream(&buffer);
                ASSERT_NE(doc->loadDesignFromStream(stream, nullptr, 0), nullptr);
                doc->setActiveContext(worker.thread.get());
                UEPI::CTransformation t;
                t.scale(scale, scale);
                doc->transform(t);
            });
        }
        // Stitches back and forth behind the end of the first layer, climbing
        // by one unit a stitch up to rise units.
        void appendZigzag(int count, float width, int rise)
        {
            runOn(worker, [&] {
                UEPExp::CStopLayer* layer = static_cast<UEPExp::CDesign*>(doc->getDesignAt(0))->getFirstStopLayer();
                UEPExp::CStitchCoord* last = layer->getLastCoord();
                const float x = last->getX();
                const float y = last->getY();
                // Linked on behind the last point: appending walks the chain each time.
                for (int i = 0; i < count; ++i) {
                    auto* c = new UEPExp::CStitchCoord(
                        i % 2 == 0 ? x + width : x, y + static_cast<float>(i % rise), UEPExp::eStitch);
                    last->setNextCoord(c);
                    last = c;
                }
            });
        }
        // Copies the layers out on the worker thread, so that the test can compare them later
        // although the document has changed by then.
        UEPExp::test::Layers layers()
        {
            UEPExp::test::Layers out;
            runOn(worker, [&] { out = UEPExp::test::layersOf(*static_cast<UEPExp::CDesign*>(doc->getDesignAt(0))); });
            return out;
        }

        std::unique_ptr<UEPExp::CCombinedDesign> doc;
        UEPExp::test::CRecordingProgress progress;
    };

    TEST_F(CRecalculationRoadTest, AScaledDesignIsRecalculatedAndItsStitchesReplaced)
    {
        loadScaled(1.5);
        const UEPExp::test::Layers before = layers();
        ASSERT_EQ(before.size(), 2U);
        runOn(worker, [&] { ASSERT_NE(doc->recalculate(&progress), nullptr); });
        ASSERT_TRUE(waitFor([&] { return !progress.doneSoFar().empty(); }));
        // Time moves on by the done delay before the check, so a second report within it would
        // show up as another entry in the list.
        oxf::test::advance(std::chrono::milliseconds(UEPExp::CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(progress.doneSoFar(), std::vector<bool> { true });
        EXPECT_FALSE(progress.progressSoFar().empty());

        const UEPExp::test::Layers after = layers();
        ASSERT_EQ(after.size(), 2U);
        // Each line keeps its place and its 2.5 mm stitches over 1.5 times its
        // length; the second layer starts with its jump.
        EXPECT_EQ(after[0].front().x, before[0].front().x);
        EXPECT_EQ(after[1].front().type, UEPExp::eJump);
        for (std::size_t l = 0; l < 2; ++l) {
            SCOPED_TRACE(l);
            const auto& points = after[l];
            EXPECT_NEAR(points.front().y, before[l].front().y, 1.0F);
            EXPECT_NEAR(points.back().x - points.front().x, (before[l].back().x - before[l].front().x), 3.0F);
            // The same stitch length over 1.5 times the distance needs about 1.5 times the
            // stitches: 20 become about 30. The bound of 4/3 leaves room for how the ends are
            // divided.
            EXPECT_GT(points.size(), before[l].size() * 4 / 3);
        }
        runOn(worker, [&] { EXPECT_FALSE(doc->needsRecalculation()); });
    }

    TEST_F(CRecalculationRoadTest, StoppingARunningRecalculationEndsItWithoutAResult)
    {
        loadScaled(1.5);
        // Long enough to be running when the stop comes.
        appendZigzag(20000, 60.0F, 100);
        // Start and stop share one call on the worker, so no other work of that thread comes
        // between them.
        runOn(worker, [&] {
            ASSERT_NE(doc->recalculate(&progress), nullptr);
            doc->stopWork();
        });
        // There is no result to wait for after a stop, so the test waits until the client has
        // neither a running task nor a queue.
        ASSERT_TRUE(waitFor([&] { return idle(); }));
        oxf::test::advance(std::chrono::milliseconds(UEPExp::CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(progress.doneSoFar(), std::vector<bool> { false });
        EXPECT_TRUE(listener.results().empty());
        // The stitches were not replaced, so the design still has to ask for its recalculation.
        runOn(worker, [&] { EXPECT_TRUE(doc->needsRecalculation()); });
    }

    TEST_F(CRecalculationRoadTest, ALowHeapLeavesTheDesignItsStitches)
    {
        // The alarm stays raised for the whole test, so the first query during the pass finds the
        // heap low and the result goes out without stitch data.
        class CLowHeap : public EXMI::test::CRecordingExmMGR {
        public:
            bool isHeapAlarmRaised() override { return true; }
        } exm;
        THM::registerThreadOwner(&exm);
        EXMI::IExmMGR::registerInstance(&exm);
        // Enough points that the heap is asked.
        loadScaled(1.5);
        // 1500 more points take the pass beyond the 1000 records after which the heap is queried.
        // The short design from the stream alone would not get there.
        appendZigzag(1500, 30.0F, 1);
        const std::size_t count = layers()[0].size();
        runOn(worker, [&] { ASSERT_NE(doc->recalculate(&progress), nullptr); });
        ASSERT_TRUE(waitFor([&] { return !progress.doneSoFar().empty(); }));
        oxf::test::advance(std::chrono::milliseconds(UEPExp::CCombinedDesign::kDoneDelayMs));
        EXPECT_EQ(progress.doneSoFar(), std::vector<bool> { false });
        // Had the records written before the query been stored, the layer would have a different
        // number of points.
        EXPECT_EQ(layers()[0].size(), count);
        // The manager is a local of this test, so it is withdrawn before it goes out of scope.
        EXMI::IExmMGR::clearInstance(&exm);
    }

} // namespace
} // namespace ESP
