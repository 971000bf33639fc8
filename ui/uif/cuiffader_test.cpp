// The fader: its path, the slide on the kit's ticks, the frame it leaves
// behind, and the fader model that waits for a slide-out.

#include "ui/uif/cuiffader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "peg/L32Screen.h"
#include "peg/PegPresentationManager.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/KitHost.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifactionposcb.h"

namespace UIF {
namespace {

    using test::CCountingAction;
    using test::CHeld;
    using test::CTestWidget;

    TEST(UIFFaderPath, StepsFollowTheEasingAndEndAtTheEnd)
    {
        test::ensureOsServices();
        const auto in1 = CUIFFader::computePoints(0, -145, 0, 1, 500);
        const auto in0 = CUIFFader::computePoints(0, -145, 0, 0, 500);
        // A duration of 500 at 50 ms a tick makes ten steps, and the starting point brings the
        // path to 11 points.
        ASSERT_EQ(in1.size(), 11U);
        ASSERT_EQ(in0.size(), 11U);
        // The expected points are worked out here by formula. For easing 1 at u = 0.1 that is -145
        // + 0.5 * 145 = -72.5, cut to -72. For easing 0 the product is cut before the offset is
        // added, so step 1 is -145 + 14 = -131.
        for (int i = 0; i <= 10; ++i) {
            const double u = i / 10.0;
            EXPECT_EQ(in1[i].x, static_cast<int>(std::trunc(-145.0 + (1.0 - std::pow(2.0, -10.0 * u)) * 145.0))) << i;
            EXPECT_EQ(in0[i].x, -145 + static_cast<int>(std::trunc(145.0F / 10.0F * static_cast<float>(i)))) << i;
            EXPECT_EQ(in1[i].y, 0);
        }
        EXPECT_EQ(in1.front().x, -145);
        // At u = 1 the exponential curve is still about 0.14 short of home; truncation towards
        // zero makes that 0, so the path ends exactly at home without an extra point.
        EXPECT_EQ(in1.back().x, 0);

        // The quadratic case has its middle at -145 * 0.5 * 0.5 = -36.25, cut to -36. The unknown
        // curve gives one point more than two steps need: its steps stay at the start and the end
        // is appended, so even that slide arrives.
        const struct {
            std::int32_t direction, easing, duration;
            std::vector<PegPoint> points;
        } cases[] = {
            { 0, 0, 30, { { -145, 0 }, { 0, 0 } } }, // below one tick: one step
            { 1, 3, 100, { { 0, 0 }, { -36, 0 }, { -145, 0 } } }, // quadratic in, out to the offset
            { 1, 99, 100, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { -145, 0 } } }, // unknown curve, then the end
            { 2, 1, 100, { { 0, 0 }, { 0, 0 }, { 0, 0 } } }, // no direction: no movement
        };
        for (const auto& c : cases) {
            const auto points = CUIFFader::computePoints(c.direction, -145, 0, c.easing, c.duration);
            EXPECT_EQ(points, c.points) << c.direction << " " << c.easing << " " << c.duration;
        }
    }

    // A widget of 100 x 50 at (200, 100) and a slide in from 145 pixels left.
    template <class Screen> class CFaderFixture : public test::CUIFKitFixtureOn<Screen> {
    protected:
        void SetUp() override
        {
            // The base fixture has to be up before addWidget can put the widget into its tree.
            test::CUIFKitFixtureOn<Screen>::SetUp();
            widget = this->addWidget(200, 100, 100, 50, model.get());
        }
        // Makes a fader for the fixture's widget that takes ten steps and reports to done. The
        // extra reference lets a test still question the fader after its slide is over; TearDown
        // gives it back.
        CUIFFader* slideIn(std::int32_t easing, std::int32_t snapshotMode)
        {
            auto* fader = new CUIFFader(widget, 0, -145, 0, easing, 500, done.get(), snapshotMode);
            fader->addRef();
            held.push_back(fader);
            return fader;
        }
        void TearDown() override
        {
            // The faders are released before the base fixture goes down. The model and done are
            // members, so they are still held while this loop runs.
            for (CUIFFader* fader : held)
                fader->release();
            test::CUIFKitFixtureOn<Screen>::TearDown();
        }
        void tick()
        {
            // The drain handles what the tick has queued, so a position read after tick() is the
            // new one.
            this->queue->timerTick();
            this->drain();
        }
        int left() const { return widget->outerRect().left; }

        CHeld<CUIFDefaultPresentationModel> model;
        CHeld<CCountingAction> done;
        CTestWidget* widget = nullptr;
        std::vector<CUIFFader*> held;
    };

    using UIFFader = CFaderFixture<test::CRecordingScreen>;

    TEST_F(UIFFader, SlidesInOnePointPerTick)
    {
        CUIFFader* fader = slideIn(1, 0);
        fader->execute(nullptr);
        EXPECT_EQ(left(), 200); // the start goes through the queue
        // The path is complete as soon as execute returns, although the widget has not moved yet.
        const std::vector<PegPoint> points = fader->getPoints();
        drain();
        EXPECT_EQ(left(), 55);
        // Point 0 was taken by the drain above, so the ticks start at point 1. With easing 1 the
        // first tick puts the widget at 200 - 72 = 128.
        for (std::size_t i = 1; i < points.size(); ++i) {
            tick();
            EXPECT_EQ(left(), 200 + points[i].x) << i;
        }
        // The loop has used up the path. By one tick later the fader must have stopped, given up
        // its step timer and called done exactly once.
        tick();
        EXPECT_FALSE(fader->isRunning());
        EXPECT_FALSE(queue->hasTimer(fader, CUIFFader::kStepTimer));
        EXPECT_EQ(done->count, 1);
        EXPECT_EQ(done->widgets.front(), widget);
        // The edges are inclusive: 200 + 100 - 1 = 299 and 100 + 50 - 1 = 149.
        EXPECT_EQ(widget->outerRect(), PegRect(200, 100, 299, 149));
    }

    TEST_F(UIFFader, AHiddenWidgetFinishesAtOnce)
    {
        model->setVisible(false);
        CUIFFader* fader = slideIn(1, 0);
        fader->execute(nullptr);
        // No tick follows: with nothing to be seen the slide ends within the drain, and done is
        // still called, so whoever waits for the end is not left waiting.
        drain();
        EXPECT_FALSE(fader->isRunning());
        EXPECT_EQ(done->count, 1);
    }

    // Hidden by its model half way, the widget collapses where the slide
    // had got to; shown again it must slide in from its offset and end at
    // home, not from the place it was hidden at.
    TEST_F(UIFFader, AWidgetHiddenMidSlideSlidesInAgainFromItsOffset)
    {
        CUIFFader* fader = slideIn(1, 0);
        // The fader is itself an action callback, so as a show callback it starts a new slide
        // whenever the widget is shown.
        widget->addShowCB(fader);
        fader->execute(nullptr);
        drain();
        tick();
        ASSERT_EQ(left(), 200 + fader->getPoints()[1].x);
        model->setVisible(false);
        // One tick is enough for the running slide to notice that its widget is hidden; it ends
        // early and counts as done.
        tick();
        EXPECT_FALSE(fader->isRunning());
        EXPECT_EQ(done->count, 1);
        model->setVisible(true);
        // The widget is back home as soon as it is shown, before the queue has run. The new slide
        // measures its offset from there, so the drain puts it at 200 - 145 = 55 and not 145
        // pixels left of the place where it was hidden.
        EXPECT_EQ(widget->outerRect(), PegRect(200, 100, 299, 149));
        drain();
        EXPECT_EQ(left(), 55);
        while (fader->isRunning())
            tick();
        EXPECT_EQ(widget->outerRect(), PegRect(200, 100, 299, 149));
        EXPECT_EQ(done->count, 2);
    }

    TEST_F(UIFFader, ExecutingARunningFaderFinishesItFirst)
    {
        CUIFFader* fader = slideIn(0, 0);
        fader->execute(nullptr);
        drain();
        tick();
        tick();
        // Two linear steps lead to -145 + 29 = -116, so the widget stands at 84, clearly under
        // way, when the fader is executed again.
        ASSERT_NE(left(), 200);
        fader->execute(nullptr);
        // Ending the old run happens inside execute, while the new start waits in the queue.
        // Between the two the widget is seen at home, and done has been called for the first run.
        EXPECT_EQ(left(), 200); // home at once
        EXPECT_EQ(done->count, 1);
        EXPECT_TRUE(fader->isRunning());
        drain();
        EXPECT_EQ(left(), 55); // and over again
    }

    class CPositions : public IUIFActionPosCB {
    public:
        // Keeps the place and the step of each call apart, so that a test can check both.
        void execute(CUIFWidget*, const CUIFPositionRecord& r) override
        {
            points.push_back(PegPoint { r.x, r.y });
            moves.push_back(PegPoint { r.movementX, r.movementY });
        }
        std::vector<PegPoint> points;
        std::vector<PegPoint> moves;
    };

    TEST_F(UIFFader, WithoutAWidgetThePositionsGoToTheCallback)
    {
        CHeld<CPositions> positions;
        // The slide goes from (10, 20) by an offset of (40, 0) in 100 ms, which makes two linear
        // steps of 20 pixels.
        CHeld<CUIFFader> fader(1, 10, 20, 40, 0, 0, 100, positions.get(), done.get());
        fader->execute(nullptr);
        drain();
        for (int i = 0; i < 3; ++i)
            tick();
        // The starting point (10, 20) is not reported; the callback hears of the two places moved
        // to, 10 + 20 = 30 and 10 + 40 = 50.
        EXPECT_EQ(positions->points, (std::vector<PegPoint> { { 30, 20 }, { 50, 20 } }));
        EXPECT_EQ(positions->moves, (std::vector<PegPoint> { { 20, 0 }, { 20, 0 } }));
        EXPECT_EQ(done->count, 1);
    }

    TEST_F(UIFFader, TheModelTakesAValueAfterTheSlideOut)
    {
        CHeld<CUIFDefaultValueModel> inner;
        // The maximum is set first so that the 3 and the 5 used below lie within the range.
        inner->setMax(10.0F);
        CHeld<CUIFFader::CModel> faded(inner.get());

        // The current value again turns into the exit value.
        inner->setValue(3.0F);
        faded->setExitValue(0.0F);
        // The model already holds 3, so setting 3 again acts as switching off and stores the exit
        // value 0. No exit fader is set yet, so this happens without a slide.
        faded->setValue(3.0F);
        EXPECT_EQ(inner->getValue(), 0.0F);
        struct CCount : CUIFModelCB {
            int count = 0;
            void modelChanged() override { ++count; }
        } listener;
        faded->addListener(&listener);
        faded->setValue(0.0F); // at the exit value: only told
        EXPECT_EQ(listener.count, 1);
        EXPECT_EQ(inner->getValue(), 0.0F);

        // The test takes no reference of its own to this fader; it passes it to the action, which
        // registers it with the model. Its 100 ms make two steps out to 300 pixels right.
        auto* out = new CUIFFader(widget, 1, 300, 0, 1, 100, nullptr, 0);
        CHeld<CUIFFader::CModel::CActionRegisterExitValueFader> registering(faded.get(), out);
        registering->execute(widget);
        ASSERT_EQ(faded->getExitFader(), out);
        // From here the new value has to wait: the inner model keeps 0 for as long as the fader
        // runs and gets 5 when it stops.
        faded->setValue(5.0F);
        drain();
        EXPECT_EQ(inner->getValue(), 0.0F);
        EXPECT_TRUE(out->isRunning());
        // The limit of four turns makes a slide that never ends fail the test instead of hanging
        // it.
        for (int i = 0; i < 4 && out->isRunning(); ++i) {
            EXPECT_EQ(inner->getValue(), 0.0F);
            tick();
        }
        EXPECT_FALSE(out->isRunning());
        EXPECT_EQ(inner->getValue(), 5.0F);
        // Nothing brings the widget back after an exit slide: it stays at 200 + 300 = 500.
        EXPECT_EQ(left(), 500); // slid out
        // The listener is a local declared after the model and is destroyed before it, so it has
        // to be taken off the list here.
        faded->removeListener(&listener);
    }

    TEST_F(UIFFader, AMissingWidgetOrModelIsReported)
    {
        CHeld<CUIFFader> fader(nullptr, 0, -10, 0, 0, 100, nullptr);
        CHeld<CUIFFader::CModel::CActionRegisterExitValueFader> registering(nullptr, fader.get());
        // The fader without a widget reports first, the action without a model second; both are
        // compared in that order.
        EXPECT_EQ(probe.files(), (std::vector<std::string> { "cuiffader", "cuiffader" }));
        EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 257, 67 }));
        // Both reports were expected, so they are cleared before the test ends.
        probe.clear();
    }

    using UIFFaderFrame = CFaderFixture<L32Screen>;

    TEST_F(UIFFaderFrame, TheSnapshotMovesAndLeavesTheBackground)
    {
        CUIFVisualAspect* aspect = widget->getVisualAspect(0);
        aspect->setBorderStyle(1);
        aspect->getFillColor() = CUIFColor(0xFF0000u);
        // The whole root is marked dirty and drawn once, so the slide starts from a known picture:
        // a red widget on white.
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        // Reads a pixel on row 125, the middle of the widget's rows 100 to 149, and masks off the
        // top byte so that the colour alone is compared.
        auto at = [&](int x) { return screen->getPixel(x, 125) & 0xFFFFFFu; };
        ASSERT_EQ(at(250), 0xFF0000u);

        CUIFFader* fader = slideIn(0, 1);
        fader->execute(nullptr);
        drain();
        EXPECT_NE(widget->getSnapshot(), nullptr);
        // At the offset the picture covers 200 - 145 = 55 to 154. Pixel 155 is the first one to
        // its right, and 299 was the widget's last one at home.
        EXPECT_EQ(at(55), 0xFF0000u);
        EXPECT_EQ(at(154), 0xFF0000u);
        EXPECT_EQ(at(155), 0xFFFFFFu); // the strip it left
        EXPECT_EQ(at(299), 0xFFFFFFu);
        while (fader->isRunning())
            tick();
        // With the snapshot dropped the widget draws itself again, so the dirty area is flushed
        // before the pixels are read.
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(widget->getSnapshot(), nullptr);
        EXPECT_EQ(at(199), 0xFFFFFFu);
        EXPECT_EQ(at(200), 0xFF0000u);
        EXPECT_EQ(at(299), 0xFF0000u);
    }

    // A slide of a child while its parent moves as a picture is not seen:
    // the child stays in its place within the parent and its slide ends at
    // once, so an exit slide's value still applies.
    TEST_F(UIFFaderFrame, UnderAMovingPictureAChildsSlideEndsAtOnce)
    {
        auto* child = new CTestWidget(10, 5, 40, 20, model.get());
        widget->addChild(child, true);
        // The carrier moves as a snapshot while the child inside it has a fader of its own.
        CUIFFader* carrier = slideIn(1, 1);
        CHeld<CCountingAction> childDone;
        CHeld<CUIFFader> inner(child, 0, -145, 0, 1, 500, childDone.get(), 2);
        CHeld<CUIFDefaultValueModel> value;
        value->setMax(1.0F);
        CHeld<CUIFFader::CModel> faded(value.get());
        faded->setExitFader(new CUIFFader(child, 1, 300, 0, 1, 500, nullptr, 0));

        // The carrier is started first, so its picture is already moving when the child's slide
        // has its turn in the queue.
        carrier->execute(nullptr);
        inner->execute(nullptr);
        drain();
        ASSERT_NE(widget->getSnapshot(), nullptr);
        EXPECT_EQ(left(), 55);
        // The child keeps its 10 pixels from the parent's edge, 55 + 10 = 65; its own offset of
        // -145 is not applied.
        EXPECT_EQ(child->outerRect().left, 65);
        EXPECT_FALSE(inner->isRunning());
        EXPECT_EQ(childDone->count, 1);

        faded->setValue(1.0F);
        drain();
        // The exit slide ended without a tick, so the drain alone brings the value through, and
        // the child has not gone 300 pixels to the right.
        EXPECT_EQ(value->getValue(), 1.0F);
        EXPECT_FALSE(faded->getExitFader()->isRunning());
        EXPECT_EQ(child->outerRect().left, 65);

        while (carrier->isRunning()) {
            tick();
            EXPECT_EQ(child->outerRect().left, left() + 10);
        }
        EXPECT_EQ(child->outerRect(), PegRect(210, 105, 249, 124));
        EXPECT_EQ(childDone->count, 1);
    }

    // The same slide on the kit host's own thread over the headless window:
    // the window timer's 50 ms ticks on the virtual clock move it.
    class UIFFaderOnTheKitHost : public oxf::test::Fixture {
    protected:
        void SetUp() override
        {
            // The services are made ready before the base fixture and the host thread start.
            test::ensureOsServices();
            oxf::test::Fixture::SetUp();
            platform::window::KitHost::Options options;
            options.width = 800;
            options.height = 480;
            host = std::make_unique<platform::window::KitHost>(
                std::make_unique<platform::window::HeadlessBackend>(), options);
            host->setFlush([] { CUIFWidget::flushDirtyRect(); });
            host->start();
            ASSERT_TRUE(oxf::test::settle());
            // A host that did not come up ends the test here, with its own error text as the
            // message.
            ASSERT_EQ(host->state(), platform::window::KitHost::State::running) << host->error();
        }
        void TearDown() override
        {
            // The objects were made on the kit's thread and are released there, which needs the
            // host still alive; it is reset only afterwards.
            onKit([this] {
                if (fader != nullptr)
                    fader->release();
                if (model != nullptr)
                    model->release();
            });
            host.reset();
            oxf::test::Fixture::TearDown();
        }
        void onKit(std::function<void()> f)
        {
            // Runs f on the kit's thread and waits for things to settle. ASSERT_TRUE works only in
            // a function returning void, so callers get results out through captured references.
            ASSERT_TRUE(host->call(std::move(f)));
            ASSERT_TRUE(oxf::test::settle());
        }
        // The colours along the row through the widget's middle, read on
        // the kit's thread.
        std::vector<std::uint32_t> row(const std::vector<int>& xs)
        {
            std::vector<std::uint32_t> colours;
            onKit([&] {
                for (int x : xs)
                    colours.push_back(host->screen()->getPixel(x, 125) & 0xFFFFFFu);
            });
            return colours;
        }

        std::unique_ptr<platform::window::KitHost> host;
        // Plain pointers with counted references instead of CHeld members, since a member would be
        // released on the test's thread.
        CUIFDefaultPresentationModel* model = nullptr;
        CUIFFader* fader = nullptr;
    };

    TEST_F(UIFFaderOnTheKitHost, TheSnapshotSlidesHomeOnTheWindowTicks)
    {
        onKit([this] {
            model = new CUIFDefaultPresentationModel();
            model->addRef();
            auto* widget = new CTestWidget(200, 100, 100, 50, model);
            CUIFVisualAspect* aspect = widget->getVisualAspect(0);
            aspect->setBorderStyle(1);
            aspect->getFillColor() = CUIFColor(0xFF0000u);
            host->root()->addChild(widget, true);
            fader = new CUIFFader(widget, 0, -145, 0, 0, 500, nullptr, 1);
            fader->addRef();
            fader->execute(nullptr);
        });
        // The points are the two edges of the picture at its start, 55 and 154, the pixel beyond
        // it, the last pixel before home and the two edges at home.
        const std::vector<int> xs = { 55, 154, 155, 199, 200, 299 };
        constexpr std::uint32_t r = 0xFF0000u;
        constexpr std::uint32_t w = 0xFFFFFFu;
        EXPECT_EQ(row(xs), (std::vector<std::uint32_t> { r, r, w, w, w, w }));
        // Ten steps of 50 ms make up the 500 ms; the clock is moved by one timer period at a time,
        // one for each point of the path.
        for (int i = 0; i < 10; ++i)
            oxf::test::advance(std::chrono::milliseconds(50));
        EXPECT_EQ(row(xs), (std::vector<std::uint32_t> { w, w, w, w, r, r }));
        bool running = true;
        // The fader belongs to the kit's thread, so even this flag is read there.
        onKit([&] { running = fader->isRunning(); });
        EXPECT_FALSE(running);
    }

} // namespace
} // namespace UIF
