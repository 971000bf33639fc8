/*
 * These tests drive the context-help model through real pointer messages and a clock they advance
 * by hand. The widgets, the panel and the model live on the worker, so they are built, changed and
 * deleted there through runOn, while the test body sends, advances and settles. The expected times
 * follow from the model's own periods: 600 ms to settle, 8 s at the top, 100 ms a step and 4 s at
 * the end.
 */
#include "ui/uicsim/cuisimmodelcontexthelp.h"

#include "messaging/testing/msbitestsupport.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICSim {
namespace {

    using std::chrono::milliseconds;

    // A kit on the worker, the UI thread of the test: a key with a help id,
    // a widget without one and the help panel.
    class SimContextHelp : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // The scroll flag is static and outlives a model, so a test that ended in mid-scroll
            // would otherwise make the next one skip its rest at the top.
            CUISimModelContextHelp::resetAutoScroll();
            runOn(worker, [this] {
                screen = std::make_unique<UIF::test::CRecordingScreen>(PegRect(0, 0, 1123, 735));
                queue = std::make_unique<PegMessageQueue>();
                root = new PegPresentationManager(PegRect(0, 0, 1123, 735));
                PegThing::install(screen.get(), queue.get(), root);
                model = new CUISimModelContextHelp();
                // The test holds its own reference, so the model can still be used after the panel
                // that draws with it is deleted.
                model->addRef();
                key = new UIF::test::CTestWidget(942, 88, 57, 48, new UIF::CUIFDefaultPresentationModel());
                key->setHelpId("t091");
                plain = new UIF::test::CTestWidget(0, 0, 50, 50, new UIF::CUIFDefaultPresentationModel());
                panel = new UIF::CUIFHTMLPanel(511, 532, 462, 180, model);
                root->addChild(key);
                root->addChild(plain);
                root->addChild(panel);
            });
        }
        void TearDown() override
        {
            runOn(worker, [this] {
                // The timer stops before the widgets go: a tick uses the model's plain pointer to
                // the panel and searches the widget tree, and both end with the delete below.
                model->stopTimer();
                delete root;
                model->release();
                queue.reset();
                // The dirty rectangle is flushed while the screen still exists, and the screen
                // goes last.
                UIF::CUIFWidget::flushDirtyRect();
                screen.reset();
            });
            CUISimModelContextHelp::resetAutoScroll();
            WorkerFixture::TearDown();
        }
        void point(std::int32_t x, std::int32_t y)
        {
            PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender().send(0, 0, x, y);
            oxf::test::settle();
        }
        std::string page()
        {
            // The name is read on the worker, where ticks load pages, so the read cannot fall in
            // the middle of a load.
            std::string name;
            runOn(worker, [&] { name = panel->getCurrentPageName(); });
            return name;
        }

        std::unique_ptr<UIF::test::CRecordingScreen> screen;
        std::unique_ptr<PegMessageQueue> queue;
        PegPresentationManager* root = nullptr;
        CUISimModelContextHelp* model = nullptr;
        UIF::CUIFWidget* key = nullptr;
        UIF::CUIFWidget* plain = nullptr;
        UIF::CUIFHTMLPanel* panel = nullptr;
    };

    TEST_F(SimContextHelp, ThePageOfTheWidgetUnderThePointerLoadsAfterItSettles)
    {
        // This second model is given no panel. The pointer message reaches it as well, but its
        // handler then leaves the timer alone, which isArmed shows even after 1000 ms, well past
        // the settle time.
        CUISimModelContextHelp* idle = nullptr;
        runOn(worker, [&] {
            idle = new CUISimModelContextHelp();
            idle->addRef();
        });
        point(10, 10);
        oxf::test::advance(milliseconds(1000));
        oxf::test::settle();
        EXPECT_FALSE(idle->isArmed()) << "nothing runs before an HTML panel has drawn with the model";
        runOn(worker, [&] { idle->release(); });

        // Calling beforeDraw directly binds the panel without a real draw.
        runOn(worker, [this] { model->beforeDraw(panel); });
        EXPECT_EQ(model->getHelpPanel(), panel);
        // A known page is loaded first, so that the check at 599 ms can tell an untouched panel
        // from one whose page has changed.
        runOn(worker, [this] { panel->loadPage("w0111", false); });
        // The point lies on the key, which begins at 942, 88 and is 57 wide and 48 high. 599 ms
        // plus 1 ms then pins the load to exactly 600 ms.
        point(970, 112);
        oxf::test::advance(milliseconds(599));
        oxf::test::settle();
        EXPECT_EQ(page(), "w0111.htm");
        oxf::test::advance(milliseconds(1));
        oxf::test::settle();
        EXPECT_EQ(page(), "t091.htm");
        EXPECT_EQ(model->getShownHelpId(), "t091");

        point(10, 10);
        // 1200 ms holds two settle periods, so the lookup has run over the plain widget and come
        // back without an id.
        oxf::test::advance(milliseconds(1200));
        oxf::test::settle();
        EXPECT_EQ(page(), "t091.htm") << "a widget without help id keeps the page";
    }

    // What lies under a still pointer decides: the topmost widget there or
    // the nearest parent with an id; a cover without ids keeps the page and
    // shows none of what it hides; once it is gone, what lies there now.
    // However the timer runs, a tick comes within the longest rest.
    TEST_F(SimContextHelp, TheTopmostWidgetUnderAStillPointerGivesThePage)
    {
        UIF::CUIFWidget* cover = nullptr;
        UIF::CUIFWidget* slider = nullptr;
        runOn(worker, [&] {
            model->beforeDraw(panel);
            // The cover spans the key and has no id yet. Its slider takes the point 915, 20, while
            // 970, 112 falls on the cover alone, so the two points tell child and parent apart.
            cover = new UIF::test::CTestWidget(900, 0, 200, 300, new UIF::CUIFDefaultPresentationModel());
            slider = new UIF::test::CTestWidget(10, 10, 100, 40, new UIF::CUIFDefaultPresentationModel());
            cover->addChild(slider);
        });
        // 9000 ms is longer than the 8 s rest, the longest period the model sets. Whatever state
        // the scrolling is in, at least one tick sees the changed widgets without a new pointer
        // message.
        const auto rest = [] {
            oxf::test::advance(milliseconds(CUISimModelContextHelp::kRestAtTopMs + 1000));
            oxf::test::settle();
        };
        point(970, 112);
        oxf::test::advance(milliseconds(600));
        oxf::test::settle();
        ASSERT_EQ(page(), "t091.htm");

        runOn(worker, [&] { root->addChild(cover); });
        rest();
        EXPECT_EQ(page(), "t091.htm") << "a cover without ids keeps the page";
        runOn(worker, [&] { cover->setHelpId("w4900"); });
        rest();
        EXPECT_EQ(page(), "w4900.htm") << "the cover's own page, not the key's beneath it";
        runOn(worker, [&] { slider->setHelpId("w4941"); });
        point(915, 20);
        oxf::test::advance(milliseconds(600));
        oxf::test::settle();
        EXPECT_EQ(page(), "w4941.htm") << "the widget under the pointer before its parent";
        point(970, 112);
        oxf::test::advance(milliseconds(600));
        oxf::test::settle();
        EXPECT_EQ(page(), "w4900.htm");

        // Removing the cover hands it back to the test, which deletes it below; the teardown's
        // delete of the root no longer reaches it.
        runOn(worker, [&] { root->removeChild(cover); });
        rest();
        EXPECT_EQ(page(), "t091.htm") << "the cover gone, the pointer unmoved: the key's page again";
        runOn(worker, [&] { delete cover; });
    }

    TEST_F(SimContextHelp, APageThatStaysRestsScrollsToItsEndRestsAndStartsOver)
    {
        UIF::CUIFDefaultValueModel* scroll = nullptr;
        runOn(worker, [&] {
            model->beforeDraw(panel);
            scroll = panel->getContentScrollModel();
            scroll->setMin(0.0F);
            // A range of three gives exactly three steps, at 9200, 9300 and 9400 ms, and puts the
            // end within the table below.
            scroll->setMax(3.0F);
        });
        // The table holds times counted from the pointer message, while the clock moves by
        // differences; now keeps the last time reached, so the rows must ascend.
        std::int64_t now = 0;
        auto at = [&](std::int64_t ms) {
            oxf::test::advance(milliseconds(ms - now));
            oxf::test::settle();
            now = ms;
            float value = 0.0F;
            runOn(worker, [&] { value = scroll->getValue(); });
            return value;
        };
        // The wrap at 13400 ms leaves a 100 ms period behind; the tick at 13500 ms arms the 8 s
        // rest, which is why the next step comes at 21500 ms and not at 21400 ms.
        point(970, 112);
        // Loaded at 600 ms, seen again at 1200 ms: a rest of 8 s, then a
        // pixel every 100 ms, 4 s at the end, back to the top, 8 s again.
        for (const auto& [ms, value] : std::vector<std::pair<std::int64_t, float>> { { 600, 0 }, { 9199, 0 },
                 { 9200, 1 }, { 9300, 2 }, { 9400, 3 }, { 13399, 3 }, { 13400, 0 }, { 21499, 0 }, { 21500, 1 } })
            EXPECT_EQ(at(ms), value) << ms << " ms";
        EXPECT_EQ(page(), "t091.htm");
    }

} // namespace
} // namespace UICSim
