// The design edit view over the real embroidery sub-application: what its
// card maps and resets while it shows, and where its command column leads.
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    class UIMRXEmbroideryEdit : public test::CEmbroideryWindowFixture {
    protected:
        UIF::CUIFValueModel* value(embroidery::EBinding binding) { return window->getBoundValueModel(binding); }
        void press(const std::string& name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            ASSERT_NE(button, nullptr) << name;
            button->fireAction(0);
            drain();
        }
        void show(float view)
        {
            value(embroidery::eViewNumber)->setValue(view);
            drain();
        }
        std::unique_ptr<test::CKnobApp> knobs;
    };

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

} // namespace
} // namespace UIMRX
