// The design edit view over the real embroidery sub-application: what its
// card maps and resets while it shows, and where its command column leads.
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/keycodemaptestsupport.h"
#include "ui/uiceby/cmodeldesigntransformation.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebyapp.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiffader.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    class UIMRXEmbroideryEdit : public test::CEmbroideryWindowFixture {
    protected:
        // A widget's place within its parent, with its size.
        std::vector<int> placeOf(const std::string& name)
        {
            UIF::CUIFWidget* w = built(name);
            if (w == nullptr)
                return {};
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, w->getWidth(), w->getHeight() };
        }
        std::unique_ptr<test::CKnobApp> knobs;
    };

    // Opening the tool panel slides its frame in from the right by 96 as a
    // picture of itself, which carries the tool grid in its place (the
    // grid's own slide under it is not seen). Then a page's crumb slides in
    // from the left by 64 pixels and its controls from the right by 145;
    // back from a page the tool grid slides in from the left by 145; each is
    // in place after its 500 ms.
    TEST_F(UIMRXEmbroideryEdit, TheToolGridAndPagesSlideInByTheirOffsets)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(6);
            value(embroidery::eEditViewMode)->setValue(1);
            drain();
            UIF::CUIFWidget* frame = built("toolFrame");
            ASSERT_NE(frame, nullptr);
            EXPECT_NE(frame->getSnapshot(), nullptr);
            const std::vector<PegPoint> path = UIF::CUIFFader::computePoints(0, 96, 0, 1, 500);
            ASSERT_EQ(path.size(), 11U);
            for (std::size_t i = 0; i < path.size(); ++i) {
                if (i > 0)
                    ticks(1);
                EXPECT_EQ(placeOf("toolFrame"), (std::vector<int> { 500 + path[i].x, 0, 300, 480 })) << i;
                EXPECT_EQ(placeOf("toolGrid"), (std::vector<int> { 0, 0, 146, 555 })) << i;
            }
            ticks(1);
            EXPECT_EQ(frame->getSnapshot(), nullptr);
            EXPECT_EQ(placeOf("toolFrame"), (std::vector<int> { 500, 0, 300, 480 }));
            EXPECT_EQ(placeOf("toolGrid"), (std::vector<int> { 0, 0, 146, 555 }));
            UIF::CUIFValueModel* tools = deck("toolDeck")->getValueModel();
            for (const char* name : { "Move", "Rotate" }) {
                const std::string page = name;
                tools->setValue(tools->getMin() + (page == "Move" ? 1.0F : 2.0F));
                drain();
                ASSERT_EQ(showing("toolDeck"), "tool" + page + "Card");
                EXPECT_EQ(placeOf("tool" + page + "CrumbIcon"), (std::vector<int> { -64, 0, 60, 43 })) << page;
                EXPECT_EQ(placeOf("tool" + page + "Content"), (std::vector<int> { 145, 0, 145, 395 })) << page;
                ticks(11);
                EXPECT_EQ(placeOf("tool" + page + "CrumbIcon"), (std::vector<int> { 0, 0, 60, 43 })) << page;
                EXPECT_EQ(placeOf("tool" + page + "Content"), (std::vector<int> { 0, 0, 145, 395 })) << page;
            }
            tools->setValue(tools->getMin());
            drain();
            EXPECT_EQ(placeOf("toolGrid"), (std::vector<int> { -145, 0, 146, 555 }));
            ticks(11);
            EXPECT_EQ(placeOf("toolGrid"), (std::vector<int> { 0, 0, 146, 555 }));
        });
    }

    // Both knobs move the selected design by 100 a turn while the card
    // shows, each given back by its own pop; every visit starts in the small
    // view unzoomed, whatever zoom the last one left, and the tool panel
    // stays as it was.
    TEST_F(UIMRXEmbroideryEdit, TheCardMapsTheKnobsWhileShownAndStartsEveryVisitUnzoomed)
    {
        onUi([&] {
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        onUi([&] {
            UIF::CUIFValueModel* zoom = value(embroidery::eEditZoom);
            UIF::CUIFValueModel* saved = value(embroidery::eEditSavedZoom);
            UIF::CUIFValueModel* size = value(embroidery::eEditViewSize);
            UIF::CUIFValueModel* mode = value(embroidery::eEditViewMode);
            ASSERT_NE(zoom, nullptr);
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(size, value(embroidery::eEditViewSize)) << "one selector a build";
            EXPECT_EQ(deck("editModeDeck")->getValueModel(), mode);
            // Made with the tree: each knob's push of its move, 100 a turn
            // (the edit view's first; the move-motif screen's follow, the
            // other screens' pushes left out).
            std::vector<test::CKnobApp::SPush> moves;
            for (const test::CKnobApp::SPush& push : knobs->pushes)
                if (dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(push.action) != nullptr)
                    moves.push_back(push);
            ASSERT_GE(moves.size(), 2U);
            const std::int32_t kinds[] = { 1, 3 };
            for (std::size_t k = 0; k < 2; ++k) {
                const test::CKnobApp::SPush& push = moves[k];
                EXPECT_EQ(push.code, static_cast<std::int16_t>(k + 1));
                EXPECT_EQ(push.perRotation, 100.0F);
                auto* move = dynamic_cast<UICEby::CUIActionEbyTransformDesign*>(push.action);
                ASSERT_NE(move, nullptr);
                EXPECT_EQ(move->getKind(), kinds[k]);
            }
            for (int visit = 0; visit < 3; ++visit) {
                zoom->setValue(3);
                saved->setValue(3);
                mode->setValue(1);
                knobs->log.clear();
                show(6);
                EXPECT_EQ(showing("viewDeck"), "view06Card") << visit;
                EXPECT_EQ(zoom->getValue(), 0.0F) << visit;
                EXPECT_EQ(saved->getValue(), 0.0F) << visit;
                EXPECT_EQ(size->getValue(), 0.0F) << visit;
                EXPECT_EQ(mode->getValue(), 1.0F) << "the tool panel stays open";
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "push", "push" })) << visit;
                knobs->log.clear();
                zoom->setValue(2);
                saved->setValue(2);
                show(30);
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "pop 1 of push", "pop 2 of push" })) << visit;
                EXPECT_EQ(zoom->getValue(), 0.0F) << visit;
                EXPECT_EQ(saved->getValue(), 0.0F) << visit;
            }
        });
        // The tree goes before the knob map its pushes record into.
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] { knobs.reset(); });
    }

    // The command column: design files go to view 31 directly; the editing
    // tools open card 1 of the mode deck.
    TEST_F(UIMRXEmbroideryEdit, TheCommandColumnLeadsToTheFileScreenAndTheToolPanel)
    {
        onUi([&] { start(); });
        onUi([&] {
            show(6);
            press("editFilesButton");
            EXPECT_EQ(value(embroidery::eViewNumber)->getValue(), 31.0F);
            show(6);
            EXPECT_EQ(showing("editModeDeck"), "editPlainCard");
            press("editToolsButton");
            // Card 1 is blank until the tool panel fills it: its model says it.
            UIF::CUIFValueModel* mode = value(embroidery::eEditViewMode);
            EXPECT_EQ(mode->getValue() - mode->getMin(), 1.0F);
        });
    }

    // Key function 17 resets the selected design's transformations while
    // the card shows, and does nothing once it is left.
    TEST_F(UIMRXEmbroideryEdit, KeyFunction17ResetsTheSelectedDesignWhileTheCardShows)
    {
        constexpr std::uint16_t kReset = 17;
        onUi([&] {
            UICI::test::mapKeyFunction(kReset);
            start();
        });
        onUi([&] {
            UICEby::CUICEbyCombinedDesign* document = loadDesign();
            drain();
            UICEby::CModelDesignTransformation* x = document->createDesignTransformationModel(0, true);
            x->addRef();
            VFM::CKeyCodeHandler* keys = app->getParts().getKeyDelegator()->getKeyCodeHandler();
            auto fire = [&] {
                VFMI::CMsgVFMVirtualFunction function;
                function.mFunctionId = kReset;
                keys->onMessage(function);
                drain();
            };
            show(6);
            EXPECT_TRUE(keys->isRegistered(kReset));
            const float home = x->getValue();
            x->setValue(300.0F);
            drain();
            ASSERT_EQ(x->getValue(), 300.0F);
            fire();
            EXPECT_EQ(x->getValue(), home) << "reset while shown";
            x->setValue(300.0F);
            show(30);
            EXPECT_FALSE(keys->isRegistered(kReset));
            fire();
            EXPECT_EQ(x->getValue(), 300.0F) << "untouched once left";
            x->release();
        });
        // The map goes after the handler that holds its entry.
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] { VFM::CKeyCodeMap::release(); });
    }

    // Ten rounds through the edit view (with the tool panel on each of its
    // pages), the position check, positioning, border and file screens give
    // back every knob mapping they take and leave key function 17 with the
    // callback it had before.
    TEST_F(UIMRXEmbroideryEdit, TenRoundsThroughTheScreensLeaveTheKnobAndKeyStacksAsTheyWere)
    {
        constexpr std::uint16_t kReset = 17;
        struct CCount : VFM::IVirtualFunctionCB {
            void onVirtualFunction() override { ++fired; }
            int fired = 0;
        } before;
        VFM::CKeyCodeHandler* keys = nullptr;
        onUi([&] {
            UICI::test::mapKeyFunction(kReset);
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
        });
        onUi([&] {
            keys = app->getParts().getKeyDelegator()->getKeyCodeHandler();
            keys->registerVirtualFunctionCB(kReset, &before);
            auto fire = [&] {
                VFMI::CMsgVFMVirtualFunction function;
                function.mFunctionId = kReset;
                keys->onMessage(function);
                drain();
            };
            auto step = [&](embroidery::EBinding binding, float v) {
                value(binding)->setValue(v);
                drain();
                ticks(12);
            };
            UIF::CUIFValueModel* tools = deck("toolDeck")->getValueModel();
            knobs->log.clear();
            for (int round = 0; round < 10; ++round) {
                step(embroidery::eViewNumber, 6);
                step(embroidery::eEditViewMode, 1);
                for (int page = 0; page < 8; ++page) {
                    tools->setValue(tools->getMin() + static_cast<float>(page));
                    drain();
                    ticks(12);
                }
                step(embroidery::eEditViewMode, 0);
                for (float view : { 12.0F, 33.0F, 26.0F, 25.0F, 31.0F })
                    step(embroidery::eViewNumber, view);
            }
            fire();
            EXPECT_EQ(before.fired, 1) << "the callback from before is on top again";
            const auto starts = [&](const char* head) {
                return std::count_if(knobs->log.begin(), knobs->log.end(),
                    [&](const std::string& entry) { return entry.rfind(head, 0) == 0; });
            };
            EXPECT_GT(starts("push"), 0) << "the rounds map the knobs";
            EXPECT_EQ(starts("push"), starts("pop ")) << "each mapping given back";
            keys->unregisterVirtualFunctionCB(&before);
        });
        onUi([&] { app->deinit(); });
        onUi([&] { endApp(); });
        onUi([&] {
            knobs.reset();
            VFM::CKeyCodeMap::release();
        });
    }

    // The tool panel's view pair follows the view size while the panel is
    // closed: a size chosen on the plain card is the one the reopened panel
    // shows, and its show keeps it. Both pairs show the card of the size
    // also when a leaving view writes the size back as it goes.
    TEST_F(UIMRXEmbroideryEdit, TheReopenedToolPanelShowsTheViewSizeChosenWhileItWasClosed)
    {
        struct SCase {
            const char* name;
            float sizeWhileOpen;
            const char* pressWhileClosed;
            float size;
            const char* plainView;
            const char* toolView;
        };
        const SCase cases[] = {
            { "big, then back to small", 1.0F, "editBigBack", 0.0F, "editSmallView", "toolSmallView" },
            { "small, then zoomed in", 0.0F, "editSmallZoomIn", 1.0F, "editBigView", "toolBigView" },
            // Size 0 at zoom level 1: the big view's hide stores level 1 back
            // into the size, and the pair stays on (or returns to) the big view.
            { "big, then size 0 while zoomed", 1.0F, nullptr, 1.0F, "editBigView", "toolBigView" },
        };
        onUi([&] { start(); });
        for (const SCase& c : cases) {
            onUi([&] {
                auto step = [&](embroidery::EBinding binding, float v) {
                    value(binding)->setValue(v);
                    drain();
                    ticks(12);
                };
                step(embroidery::eViewNumber, 30);
                step(embroidery::eViewNumber, 6);
                step(embroidery::eEditViewMode, 1);
                if (c.sizeWhileOpen > 0.0F) {
                    press("toolSmallZoomIn");
                    ticks(12);
                }
                ASSERT_EQ(showing("toolPairDeck"), c.sizeWhileOpen > 0.0F ? "toolBigView" : "toolSmallView") << c.name;
                step(embroidery::eEditViewMode, 0);
                ASSERT_EQ(showing("editModeDeck"), "editPlainCard") << c.name;
                if (c.pressWhileClosed != nullptr)
                    press(c.pressWhileClosed);
                else
                    value(embroidery::eEditViewSize)->setValue(0);
                drain();
                ticks(12);
                UIF::CUIFValueModel* size = value(embroidery::eEditViewSize);
                ASSERT_EQ(size->getValue(), c.size) << c.name;
                EXPECT_EQ(showing("editPairDeck"), c.plainView) << c.name;
                step(embroidery::eEditViewMode, 1);
                EXPECT_EQ(showing("toolPairDeck"), c.toolView) << c.name;
                EXPECT_EQ(size->getValue(), c.size) << c.name;
                EXPECT_EQ(value(embroidery::eEditZoom)->getValue(), c.size) << c.name;
            });
        }
    }

    // On the real knob map the move page's knobs shift the selected design
    // by 100 position units a turn: a quarter turn of knob 1 moves it 25
    // across, half a turn of knob 2 50 down; once the page is left the knobs
    // move it no more.
    TEST_F(UIMRXEmbroideryEdit, TheMovePagesKnobsShiftTheDesignByTheirShareOfATurn)
    {
        test::CKnobServices turns;
        std::unique_ptr<test::CKnobMainApp> main;
        UICEby::CModelDesignTransformation* x = nullptr;
        UICEby::CModelDesignTransformation* y = nullptr;
        float x0 = 0.0F;
        float y0 = 0.0F;
        onUi([&] {
            turns.make(worker.thread.get());
            main = std::make_unique<test::CKnobMainApp>(worker.thread.get(), turns);
            turns.start(worker.thread.get());
            start();
        });
        onUi([&] {
            UICEby::CUICEbyCombinedDesign* document = loadDesign();
            x = document->createDesignTransformationModel(0, true);
            y = document->createDesignTransformationModel(2, true);
            x->addRef();
            y->addRef();
            show(6);
            value(embroidery::eEditViewMode)->setValue(1);
            UIF::CUIFValueModel* tools = deck("toolDeck")->getValueModel();
            tools->setValue(tools->getMin() + 1);
            drain();
            ticks(12);
            ASSERT_EQ(showing("toolDeck"), "toolMoveCard");
            x0 = x->getValue();
            y0 = y->getValue();
        });
        turns.turn(1, 24);
        turns.turn(2, 48);
        onUi([&] {
            EXPECT_FLOAT_EQ(x->getValue() - x0, 25.0F);
            EXPECT_FLOAT_EQ(y->getValue() - y0, 50.0F);
            x0 = x->getValue();
            y0 = y->getValue();
            show(30);
        });
        turns.turn(1, 24);
        turns.turn(2, 24);
        onUi([&] {
            EXPECT_FLOAT_EQ(x->getValue(), x0) << "the page left, the knob moves nothing";
            EXPECT_FLOAT_EQ(y->getValue(), y0);
            x->release();
            y->release();
            app->deinit();
            turns.stop();
        });
        onUi([&] { endApp(); });
        onUi([&] {
            main.reset();
            turns.drop();
        });
    }

} // namespace
} // namespace UIMRX
