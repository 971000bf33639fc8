#include "ui/uicsim/csimfabricobserver.h"

#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace UICSim {
namespace {

    // Shared by the whole test program, so SetUp empties it before the items exist and no test
    // sees another's requests.
    std::vector<std::string> gAsked;

    // The emulator's side of the two fabric items: it logs the changes asked.
    class CFabricItems : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver {
    public:
        CFabricItems()
        {
            for (const char* item : kItems)
                PFEI::subscribeChangeItemValue(this, item, true);
        }
        ~CFabricItems() override
        {
            for (const char* item : kItems)
                PFEI::subscribeChangeItemValue(this, item, false);
        }
        void onChangeItemValue(const std::string& itemId, double value) override
        {
            char text[64];
            // Four fixed decimals let a test compare whole strings, so a request for 0.01 reads
            // "FabricPositionX=0.0100".
            std::snprintf(text, sizeof text, "%s=%.4f", itemId.c_str(), value);
            gAsked.push_back(text);
        }

    private:
        static constexpr const char* kItems[] = { "FabricPositionX", "FabricPositionY" };
    };

    // The observer lives on the UI thread: the helpers either send it a message and settle, or run
    // the call there. Its holes are read directly from the test thread, which is sound only once
    // the values sent have been handled.
    class SimFabricTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // As the UI thread's, its queue does not grow: a burst of values
            // that fills it is refused.
            ui.thread = std::make_unique<OMThread>("WinThread", 0, OXF::defaultStackSize, 100, false);
            ui.thread->start();
            oxf::test::settle();
            THM::CThreadMGR::getInstance()->registerNamedThread(ui.thread.get(), "WinThread");
            ui.runner = std::make_unique<oxf::test::Runner>(ui.thread.get());
            gAsked.clear();
            runOn(ui, [this] {
                items = std::make_unique<CFabricItems>();
                fabric = std::make_unique<CSimFabricObserver>();
            });
        }
        void TearDown() override
        {
            // Taken down on the thread that built them, the observer before the items that answer
            // it, and while the runner still exists to carry the call.
            runOn(ui, [this] {
                fabric.reset();
                items.reset();
            });
            // These two are static and outlive the fixture, so without the resets their state
            // would reach the next test.
            CSimFabricObserver::resetDrawingSwitches();
            EBYI::CMsgEBYHoopStatus::resetLast();
            oxf::test::settle();
            // The runner was built on the thread's pointer and so goes first.
            ui.runner.reset();
            ui.thread.reset();
            WorkerFixture::TearDown();
        }
        void item(const std::string& name, double value)
        {
            PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender().send(name, value);
            oxf::test::settle();
        }
        void hoop(std::int32_t x, std::int32_t y)
        {
            EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(std::uint16_t { 1 }, 1, x, y);
            oxf::test::settle();
        }
        // Up and then down, so it makes exactly one hole whichever side the needle starts on, and
        // leaves the needle in the fabric.
        void stitch()
        {
            item("NeedleBar", 1.0);
            item("NeedleBar", 0.0);
        }
        // The first call for the model is what makes the fabric items and the pointer count;
        // needle, feed dog and hoop values count without it.
        void withModel()
        {
            runOn(ui, [this] { fabric->getFabricModel(); });
        }
        void press(int x, int y)
        {
            runOn(ui, [&] { fabric->getPressedAction()->onPosition(nullptr, x, y); });
        }
        void release(int x, int y)
        {
            runOn(ui, [&] { fabric->getReleasedAction()->onPosition(nullptr, x, y); });
        }
        void move(int x, int y)
        {
            runOn(ui, [&] { fabric->getMovedAction()->onPosition(nullptr, x, y); });
        }

        MSBITest::CTestThread ui;
        std::unique_ptr<CFabricItems> items;
        std::unique_ptr<CSimFabricObserver> fabric;
    };

    // The first part sends one value at a time, so each expectation shows the effect of the values
    // just above it.
    TEST_F(SimFabricTest, TheNeedleMakesAHoleOnEachMoveDownAndTheListKeepsTheNewest800)
    {
        item("NeedleBar", 0.5);
        EXPECT_TRUE(fabric->isNeedleDown()) << "0.5 counts as down";
        ASSERT_EQ(fabric->getHoles().size(), 1U);
        item("NeedleBar", 0.2);
        EXPECT_EQ(fabric->getHoles().size(), 1U) << "a repeat on one side makes no hole";

        // The feed dog's travel counts while it is up, from where it was when lowered.
        item("NeedleBar", 1.0);
        // At -1 the feed dog is down, so the move to 3 is no travel. At 0 it counts as up, and the
        // move from 3 to 5 gives the next hole its moveY of 2.
        item("FeedDogZPosition", -1.0);
        item("FeedDogYPosition", 3.0);
        item("FeedDogZPosition", 0.0);
        item("FeedDogYPosition", 5.0);
        item("NeedlePosition", 2.0);
        item("NeedleBar", 0.0);
        ASSERT_EQ(fabric->getHoles().size(), 2U);
        EXPECT_FLOAT_EQ(fabric->getHoles().front().moveY, 2.0F);
        EXPECT_FLOAT_EQ(fabric->getHoles().front().needleX, 2.0F);

        // The hoop's travel: a tenth of its position, the other way.
        item("NeedleBar", 1.0);
        hoop(0, 0);
        // A step of 100 in x gives a tenth with the sign turned, -10, and the hole made after it
        // carries that move.
        hoop(100, 0);
        item("NeedleBar", 0.0);
        EXPECT_FLOAT_EQ(fabric->getHoles().front().moveX, -10.0F);

        // Three holes exist by now, so 800 more make 803 and the oldest must drop out.
        for (int i = 0; i < 800; ++i)
            stitch();
        EXPECT_EQ(fabric->getHoles().size(), CSimFabricObserver::kMaxHoles);
    }

    // Shows that no value of a burst is lost and that each takes effect in its turn, not just the
    // latest of each item.
    TEST_F(SimFabricTest, ValuesSentWhileTheUiThreadIsBusyCountInTheirOrderWithoutFillingItsQueue)
    {
        withModel();
        // The posted loop reads this local by reference, so nothing may leave the test before it
        // is set to false: an ASSERT placed in between would return with the UI thread still
        // spinning on it.
        std::atomic<bool> held { true };
        ui.runner->post([&held] {
            while (held.load())
                std::this_thread::yield();
        });
        // Stitches at speed, far more values than the thread's queue holds:
        // the feed dog up and forward in steps, down and back, the needle
        // moved sideways, down and up, then the fabric pushed 1 unit.
        constexpr int kStitches = 30;
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender sender;
        // Twelve values a stitch make 360 in all, against a queue of 100.
        for (int i = 1; i <= kStitches; ++i) {
            const double forward = 0.1 * i;
            sender.send(std::string("FeedDogZPosition"), 0.2);
            // The stroke starts from 0 and ends at the full length, so the steps add up to 0.1 *
            // i. The way back is sent with the feed dog down and must add nothing.
            for (const double step : { 0.25, 0.5, 1.0 })
                sender.send(std::string("FeedDogYPosition"), forward * step);
            sender.send(std::string("FeedDogZPosition"), -0.2);
            for (const double step : { 0.5, 0.0 })
                sender.send(std::string("FeedDogYPosition"), forward * step);
            sender.send(std::string("NeedlePosition"), static_cast<double>(i));
            sender.send(std::string("NeedleBar"), 0.0);
            // The needle goes back to 0 before it rises. Were only the latest position kept,
            // needleX would read 0 and not i.
            sender.send(std::string("NeedlePosition"), 0.0);
            sender.send(std::string("NeedleBar"), 1.0);
            // The item holds a position, not a step: each stitch raises it by 0.001, which is the
            // push of 1 expected in moveX. It comes after the needle bar, so it belongs to the
            // hole just made.
            sender.send(std::string("FabricPositionX"), 0.001 * i);
        }
        held.store(false);
        oxf::test::settle();

        const auto& holes = fabric->getHoles();
        ASSERT_EQ(holes.size(), static_cast<std::size_t>(kStitches));
        double fed = 0.0;
        for (int i = 1; i <= kStitches; ++i) {
            // Stitch 1 is the oldest hole, at index 29, and stitch 30 the newest, at index 0.
            const CSimFabricObserver::SHole& hole = holes[static_cast<std::size_t>(kStitches - i)];
            EXPECT_NEAR(hole.moveY, 0.1 * i, 1e-5) << "the travel made while the feed dog was up, stitch " << i;
            EXPECT_FLOAT_EQ(hole.needleX, static_cast<float>(i)) << "the needle where the hole was made";
            EXPECT_NEAR(hole.moveX, 1.0, 1e-4) << "the fabric's push after its hole, stitch " << i;
            fed += hole.moveY;
        }
        // The sum 0.1 * (1 + 2 + ... + 30) is 46.5; it would show travel lost or counted twice
        // between the holes.
        EXPECT_NEAR(fed, 0.1 * kStitches * (kStitches + 1) / 2, 1e-4);
    }

    // The hoop moves the fabric and nothing else of the seven items changes:
    // the needle bar's values come as one run.
    TEST_F(SimFabricTest, ANeedleBarRunWhileTheUiThreadIsBusyStillMakesAHoleOnEachMoveDown)
    {
        withModel();
        std::atomic<bool> held { true };
        ui.runner->post([&held] {
            while (held.load())
                std::this_thread::yield();
        });
        constexpr int kStitches = 20;
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender sender;
        for (int i = 0; i < kStitches; ++i) {
            // Each stitch is 41 values and crosses 0.5 once on the way down, at step 10. A run cut
            // to its last value, 1.0, would make no hole at all.
            for (int step = 20; step >= 0; --step)
                sender.send(std::string("NeedleBar"), step / 20.0);
            for (int step = 1; step <= 20; ++step)
                sender.send(std::string("NeedleBar"), step / 20.0);
        }
        held.store(false);
        oxf::test::settle();
        EXPECT_EQ(fabric->getHoles().size(), static_cast<std::size_t>(kStitches));
        EXPECT_FALSE(fabric->isNeedleDown());
    }

    // A zig-zag as the emulated machine delivers it: each tick of the shaft
    // the needle bar, the feed dog's stroke and its height, in that order;
    // the needle's steps a burst where the needle leaves the fabric. The
    // holes lie on both sides of the centre, a stitch length apart.
    TEST_F(SimFabricTest, AZigZagSewnAsTheEmulatorDeliversItsValuesDrawsItsHolesOnBothSides)
    {
        withModel();
        constexpr double kPi = 3.14159265358979323846;
        constexpr double kLength = 1.5;
        constexpr double kStep = 0.0225;
        constexpr int kStitches = 8;
        std::atomic<bool> held { true };
        ui.runner->post([&held] {
            while (held.load())
                std::this_thread::yield();
        });
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender sender;
        double needle = 0.0;
        for (int i = 0; i < kStitches; ++i) {
            for (int degrees = 0; degrees < 360; degrees += 10) {
                const double a = degrees * kPi / 180.0;
                if (degrees == 270) {
                    // Sent at 270 degrees, after this turn's hole, so the position serves the next
                    // one. The first hole therefore lies at the centre, and the last of the eight
                    // uses the target of turn 6, on the negative side.
                    const double target = i % 2 == 0 ? -89 * kStep : 89 * kStep;
                    // Stopping within half a step keeps the rounding of the added steps from
                    // carrying the loop past its target forever.
                    while (std::abs(target - needle) > kStep / 2) {
                        needle += target > needle ? kStep : -kStep;
                        sender.send(std::string("NeedlePosition"), needle);
                    }
                }
                // The bar is capped at 1 near the top and reaches the 0.5 that counts as down at
                // about 100 degrees.
                sender.send(std::string("NeedleBar"), std::min(1.0, 0.6050691563653016 * (1.0 + std::cos(a))));
                // While the height's cosine is positive the stroke runs from -0.75 to 0.75, which
                // is the 1.5 stitch length. In ticks of 10 degrees about 0.01 is lost at each end.
                sender.send(std::string("FeedDogYPosition"), kLength * 0.5 * std::sin(a));
                sender.send(std::string("FeedDogZPosition"), 0.5 * std::cos(a));
            }
        }
        held.store(false);
        oxf::test::settle();

        const auto& holes = fabric->getHoles();
        ASSERT_EQ(holes.size(), static_cast<std::size_t>(kStitches));
        const CSimFabricObserver::SLayout at = CSimFabricObserver::layout(PegRect(385, 530, 500, 719), 4.0F);
        PegPoint newer;
        ASSERT_TRUE(fabric->holePosition(at, 0, newer));
        // The needle stood at -89 * 0.0225 = -2.0025, so x is 442.5 - 2.0025 * 4 = 434.49, cut to
        // 434. The other side gives 450.51, cut to 450.
        EXPECT_EQ(newer.x, 434);
        // Index 0 is the starting point, and the oldest hole is left out because it was made at
        // the centre before the first swing.
        for (std::size_t k = 1; k + 1 < holes.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(holes[k].needleX, k % 2 == 0 ? -89 * kStep : 89 * kStep, 1e-4);
            EXPECT_NEAR(holes[k - 1].moveY, kLength, 0.05) << "the stroke, but for a tick at each end";
            PegPoint hole;
            ASSERT_TRUE(fabric->holePosition(at, k, hole));
            EXPECT_EQ(hole.x, k % 2 == 0 ? 434 : 450);
            // Each older hole lies one stitch further up the screen, 1.5 * 4 = 6 pixels, by the
            // moveY of the hole made after it. The tolerance of 1 covers whole pixels.
            EXPECT_NEAR(hole.y, newer.y - 4 * kLength, 1.0);
            newer = hole;
        }
    }

    // Layout and places are worked out without a screen or a widget, from a rectangle and the
    // scale.
    TEST_F(SimFabricTest, TheDrawingsLayoutAndPlacesFollowTheWidgetAndTheHoles)
    {
        const CSimFabricObserver::SLayout at = CSimFabricObserver::layout(PegRect(385, 530, 500, 719), 4.0F);
        EXPECT_EQ(at.baseY, 656);
        EXPECT_DOUBLE_EQ(at.centreX, 442.5);
        EXPECT_DOUBLE_EQ(CSimFabricObserver::layout(PegRect(0, 0, 9, 9), 0.0F).scale, 9.0) << "no positive tag";
        item("NeedlePosition", 2.0);
        PegPoint needle;
        // 442.5 + 2 * 4 is 450.5, cut to 450.
        ASSERT_TRUE(fabric->needlePoint(at, needle));
        EXPECT_EQ(needle.x, 450);
        EXPECT_EQ(needle.y, 656);

        // Values no widget can hold: a non-number places nothing, a huge
        // one stays inside the kit's coordinates.
        item("NeedlePosition", std::numeric_limits<double>::quiet_NaN());
        EXPECT_FALSE(fabric->needlePoint(at, needle));
        item("NeedlePosition", 1e30);
        ASSERT_TRUE(fabric->needlePoint(at, needle));
        EXPECT_EQ(needle.x, 32767);
        item("NeedlePosition", -1e30);
        // The hole takes the needle's huge negative position, so its place is held at the lower
        // limit just as the needle's is at the upper.
        item("NeedleBar", 0.0);
        PegPoint hole;
        ASSERT_TRUE(fabric->holePosition(at, 0, hole));
        EXPECT_EQ(hole.x, -32768);
    }

    TEST_F(SimFabricTest, ClicksMeasureAndTheTextSaysWhatIsSet)
    {
        EXPECT_EQ(fabric->measureText(4.0), "Click to measure");
        press(100, 100);
        EXPECT_EQ(fabric->measureText(4.0), "Click to measure") << "without the fabric model nothing happens";
        withModel();
        // A point at (0, 0) stands for one not set, so a press there starts no measurement.
        press(0, 0);
        EXPECT_EQ(fabric->measureText(4.0), "Click to measure") << "(0, 0) is no point";
        release(0, 0);
        press(100, 100);
        release(100, 100);
        EXPECT_EQ(fabric->measureText(4.0), "Click next point");
        // After the first click the end moves with the pointer though no button is down, until the
        // second click fixes it.
        move(120, 90);
        EXPECT_EQ(fabric->getMeasureEnd(), (PegPoint { 120, 90 })) << "the end follows the pointer";
        press(140, 70);
        release(140, 70);
        // At a scale of 4, 40 pixels to the right are 10 and 30 pixels up are 7.5: dY counts
        // upward, against the screen's y.
        EXPECT_EQ(fabric->measureText(4.0), "dX=10.00, dY=7.50");
        press(10, 10);
        EXPECT_EQ(fabric->measureText(4.0), "Click to measure") << "a third click clears both points";
    }

    TEST_F(SimFabricTest, ADragMovesTheFabricWithTheNeedleUpAndClearsTheMeasurement)
    {
        move(60, 0);
        item("FabricPositionX", 0.5);
        EXPECT_TRUE(gAsked.empty());
        EXPECT_TRUE(fabric->getHoles().empty()) << "without the model the fabric items change nothing";

        withModel();
        item("NeedleBar", 1.0);
        press(100, 100);
        move(160, 100);
        // Dragging 60 pixels to the right asks 0.01 in X; Y is asked as well, though it did not
        // change. The fabric itself moves only when the emulator reports the new value.
        EXPECT_EQ(gAsked, (std::vector<std::string> { "FabricPositionX=0.0100", "FabricPositionY=0.0000" }));
        EXPECT_EQ(fabric->getMeasureStart(), (PegPoint { 0, 0 })) << "a drag clears the measurement";
        release(160, 100);

        gAsked.clear();
        // Puts the needle down, which blocks the drag and also makes the hole that the report
        // below moves.
        item("NeedleBar", 0.0);
        press(100, 100);
        move(160, 100);
        EXPECT_TRUE(gAsked.empty()) << "the needle is in the fabric";
        release(160, 100);

        // The emulator's answer moves the newest hole; the model's value clears all.
        item("FabricPositionX", 0.01);
        ASSERT_FALSE(fabric->getHoles().empty());
        // A rise of 0.01 counts as 10. It is measured from 0, so the 0.5 sent before the model
        // existed was not kept as a starting point.
        EXPECT_FLOAT_EQ(fabric->getHoles().front().moveX, 10.0F);
        runOn(ui, [this] { fabric->getFabricModel()->setValue(1.0F); });
        EXPECT_TRUE(fabric->getHoles().empty());
    }

    // There is nothing to expect here: the test passes if the calls after the observer's end do no
    // harm. The added references keep both objects alive until the test releases them.
    TEST_F(SimFabricTest, TheModelAndCallbacksTheTreeHoldsOutliveTheObserverInert)
    {
        CSimFabricObserver::CFabric* model = nullptr;
        UIF::IUIFActionPosCB* pressed = nullptr;
        runOn(ui, [&] {
            model = fabric->getFabricModel();
            model->addRef();
            pressed = fabric->getPressedAction();
            pressed->addRef();
            fabric.reset();
            // What the widget tree may still do while the panel ends.
            model->setValue(1.0F);
            model->getBitmapProvider()->drawDirect(nullptr);
            pressed->onPosition(nullptr, 10, 10);
            pressed->release();
            model->release();
        });
    }

} // namespace
} // namespace UICSim
