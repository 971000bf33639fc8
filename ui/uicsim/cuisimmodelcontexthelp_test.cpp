#include "ui/uicsim/cuisimmodelcontexthelp.h"

#include "messaging/testing/msbitestsupport.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifhtmlpanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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
            CUISimModelContextHelp::resetAutoScroll();
            runOn(worker, [this] {
                screen = std::make_unique<UIF::test::CRecordingScreen>(PegRect(0, 0, 1123, 735));
                queue = std::make_unique<PegMessageQueue>();
                root = new PegPresentationManager(PegRect(0, 0, 1123, 735));
                PegThing::install(screen.get(), queue.get(), root);
                model = new CUISimModelContextHelp();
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
                model->stopTimer();
                delete root;
                model->release();
                queue.reset();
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

        runOn(worker, [this] { model->beforeDraw(panel); });
        EXPECT_EQ(model->getHelpPanel(), panel);
        runOn(worker, [this] { panel->loadPage("w0111", false); });
        point(970, 112);
        oxf::test::advance(milliseconds(599));
        oxf::test::settle();
        EXPECT_EQ(page(), "w0111.htm");
        oxf::test::advance(milliseconds(1));
        oxf::test::settle();
        EXPECT_EQ(page(), "t091.htm");
        EXPECT_EQ(model->getShownHelpId(), "t091");

        point(10, 10);
        oxf::test::advance(milliseconds(1200));
        oxf::test::settle();
        EXPECT_EQ(page(), "t091.htm") << "a widget without help id keeps the page";
    }

} // namespace
} // namespace UICSim
