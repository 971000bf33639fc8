#include "ui/uimrx/cuiwinsewing.h"

#include "peg/PegMessage.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/crecordingstitcheditor.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicsew/cuistitcheditorimpl.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Actions = std::vector<std::int32_t>;
    using Log = std::vector<std::string>;

    // The Pirelform screen over a recording stitch editor, with a knob map
    // that writes down its pushes and pops.
    class UIMRXSewingPirelform : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            CSewingWindowFixture::SetUp();
            // The factory and the editor outlive the window, which lets go
            // of the editor last.
            atKitEnd([this] {
                onUi([this] {
                    endSewing();
                    UICSew::CUICSewWin::setPartsFactory(nullptr);
                    parts->editor->release();
                    knobs.reset();
                });
            });
            onUi([this] {
                knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
                parts->editor = new test::CRecordingEditor();
                parts->editor->addRef();
                UICSew::CUICSewWin::setPartsFactory(parts.get());
                initOnScreen();
                sewing->onStartRunMode(0, 1);
                drain();
            });
        }
        test::CRecordingEditor& editor() { return *parts->editor; }
        // On the UI thread: the screen deck to the card, its slide played.
        void show(int card)
        {
            UIF::CUIFValueModel* screen = window->getScreenModel();
            screen->setValue(screen->getMin() + static_cast<float>(card));
            drain();
            ticks(12);
        }
        int screen() const
        {
            UIF::CUIFValueModel* model = window->getScreenModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        int shownCard(const char* name) const
        {
            UIF::CUIFCardDeck* d = deck(name);
            for (std::size_t i = 0; d != nullptr && i < d->getCardCount(); ++i) {
                if (d->getCurrentCard() == d->getCard(i))
                    return static_cast<int>(i);
            }
            return -1;
        }
        // The pointer at (dx, dy) inside the widget, through the kit's hit
        // test as the touch screen sends it (held while it moves).
        void pointer(const char* name, std::uint16_t type, int dx, int dy)
        {
            UIF::CUIFWidget* widget = built(name);
            ASSERT_NE(widget, nullptr) << name;
            PegMessage m(type);
            m.point = PegPoint { static_cast<std::int16_t>(widget->clipRect().left + dx),
                static_cast<std::int16_t>(widget->clipRect().top + dy) };
            m.data = type == PegMessage::pointerUp ? 0 : 1;
            queue->push(m);
            drain();
        }
        // The editor's state changed: its models tell their widgets.
        void changed()
        {
            editor().notifyListeners();
            drain();
        }
        static std::string text(const char* name, UIF::CUIFWidget* widget)
        {
            UIF::CUIFPresentationModel* model = widget != nullptr ? widget->getPresentationModel() : nullptr;
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            EXPECT_NE(t, nullptr) << name;
            return t != nullptr ? t : "";
        }

        // The knob map's pushes and pops of value mappings (the main screen
        // maps its parameters).
        Log valueKnobs() const
        {
            Log out;
            for (const std::string& entry : knobs->log)
                if (entry.find(" value ") != std::string::npos)
                    out.push_back(entry);
            return out;
        }

        std::shared_ptr<test::CEditorParts> parts = std::make_shared<test::CEditorParts>();
        std::unique_ptr<test::CKnobApp> knobs;
    };

    // Showing the editor page gives the drawing and the preview their views,
    // maps the knobs onto the current point and runs action 15; leaving runs
    // action 14 and gives each knob back its own push.
    TEST_F(UIMRXSewingPirelform, TheEditorPageFocusesMapsTheKnobsAndRunsItsActions)
    {
        onUi([this] {
            show(15);
            EXPECT_EQ(UICSew::CUICSewStitchView::getOrCreateView("EditorView")->getFocusWidget(), built("pirelDrawing"));
            EXPECT_EQ(UICSew::CUICSewStitchView::getOrCreateView("EditorPreviewView")->getFocusWidget(),
                built("pirelPreview"));
            EXPECT_EQ(valueKnobs(), (Log { "push 1 value 0/200", "push 2 value 0/-200" }));
            EXPECT_EQ(editor().actions, Actions { 15 });
            // The knobs turn the current point's distances.
            ASSERT_EQ(knobs->values.size(), 2u);
            knobs->values[0]->setValue(400.0F);
            knobs->values[1]->setValue(-200.0F);
            EXPECT_EQ(editor().xDistance->getValue(), 400.0F);
            EXPECT_EQ(editor().yDistance->getValue(), -200.0F);

            knobs->log.clear();
            show(0);
            EXPECT_EQ(editor().actions, (Actions { 15, 14 }));
            EXPECT_EQ(valueKnobs(), (Log { "pop 1 of push 1 value 0/200", "pop 2 of push 2 value 0/-200" }));
        });
    }

    // The mode button opens the popup (leaving the editor page); each mode
    // runs its action and returns to the editor page, which runs 15 again.
    TEST_F(UIMRXSewingPirelform, AModeOfThePopupRunsAndReturnsToTheEditorPage)
    {
        struct SCase {
            const char* button;
            std::int32_t mode;
        };
        const SCase cases[] = { { "pirelMode8", 8 }, { "pirelMode9", 9 }, { "pirelMode10", 10 } };
        onUi([&] {
            show(15);
            for (const SCase& c : cases) {
                editor().actions.clear();
                knobs->log.clear();
                click("pirelModeButton");
                EXPECT_EQ(shownCard("pirelDeck"), 1) << c.button;
                EXPECT_EQ(editor().actions, Actions { 14 }) << c.button;
                EXPECT_EQ(valueKnobs(), (Log { "pop 1 of push 1 value 0/200", "pop 2 of push 2 value 0/-200" }))
                    << c.button;
                editor().actions.clear();
                click(c.button);
                EXPECT_EQ(shownCard("pirelDeck"), 0) << c.button;
                EXPECT_EQ(editor().actions, (Actions { c.mode, 15 })) << c.button;
            }
        });
    }

    // Undo, redo and the start hint follow what the editor allows; a mode
    // icon shows while its mode is the editor's.
    TEST_F(UIMRXSewingPirelform, UndoRedoTheStartHintAndTheModeIconsFollowTheEditor)
    {
        onUi([this] {
            editor().allEnabled = false;
            show(15);
            changed();
            EXPECT_FALSE(built("pirelUndo")->isEnabled());
            EXPECT_FALSE(built("pirelRedo")->isEnabled());
            // The hint's disabled face (an empty drawing) shows it centred.
            EXPECT_EQ(built("pirelStartHint")->getState(), 1);
            EXPECT_FALSE(built("pirelModeButton")->isEnabled());

            editor().enabled = { 1, 17 };
            editor().selected = { 9 };
            changed();
            EXPECT_TRUE(built("pirelUndo")->isEnabled());
            EXPECT_FALSE(built("pirelRedo")->isEnabled());
            EXPECT_EQ(built("pirelStartHint")->getState(), 0);
            EXPECT_TRUE(built("pirelModeButton")->isEnabled());
            EXPECT_TRUE(built("pirelModeIcon9")->isSelected());
            EXPECT_FALSE(built("pirelModeIcon8")->isSelected());

            editor().actions.clear();
            click("pirelUndo");
            EXPECT_EQ(editor().actions, Actions { 17 });
        });
    }

    // Confirm runs the editor's action 0 and then returns to the main
    // screen; cancel only returns. Zoom in runs action 15.
    TEST_F(UIMRXSewingPirelform, ConfirmRunsActionZeroThenReturnsCancelOnlyReturns)
    {
        onUi([this] {
            // A point to step to.
            editor().last = 5.0F;
            show(15);
            UIF::CUIFValueModel* selectionType = window->getSelectionTypeModel();
            ASSERT_NE(selectionType, nullptr);
            EXPECT_EQ(built("pirelConfirm")->isEnabled(), selectionType->isEnabled());
            EXPECT_EQ(built("pirelPointDown")->isEnabled(), selectionType->isEnabled());

            editor().actions.clear();
            click("pirelZoomIn");
            EXPECT_EQ(editor().actions, Actions { 15 });

            editor().actions.clear();
            click("pirelCancel");
            ticks(12);
            EXPECT_EQ(screen(), 0);
            EXPECT_EQ(editor().actions, Actions { 14 });

            show(15);
            editor().actions.clear();
            click("pirelConfirm");
            ticks(12);
            EXPECT_EQ(screen(), 0);
            EXPECT_EQ(editor().actions, (Actions { 0, 14 }));
        });
    }

    // The info deck shows the drawing's size, and in mode 10 the current
    // point's position in millimetres with one decimal.
    TEST_F(UIMRXSewingPirelform, ModeTenShowsThePositionInMillimetres)
    {
        struct SCase {
            float x, y;
            const char* shownX;
            const char* shownY;
        };
        const SCase cases[] = { { 0.0F, 0.0F, "0.0", "0.0" }, { 1234.0F, -56789.0F, "1.2", "-56.8" },
            { 99960.0F, 60.0F, "100.0", "0.1" } };
        onUi([&] {
            show(15);
            EXPECT_EQ(shownCard("pirelInfo"), 0);
            editor().selected = { 10 };
            changed();
            EXPECT_EQ(shownCard("pirelInfo"), 1);
            for (const SCase& c : cases) {
                editor().xDistance->setValue(c.x);
                editor().yDistance->setValue(c.y);
                drain();
                EXPECT_EQ(text("pirelInfoX", built("pirelInfoX")), c.shownX) << c.x;
                EXPECT_EQ(text("pirelInfoY", built("pirelInfoY")), c.shownY) << c.y;
            }
        });
    }

    // The finger on the drawing, the touch modes, the width lock, the point
    // keys and counter and the nine tools all reach the editor.
    TEST_F(UIMRXSewingPirelform, TouchesToolsModesAndPointKeysReachTheEditor)
    {
        onUi([this] {
            show(15);
            pointer("pirelDrawing", PegMessage::pointerDown, 10, 20);
            pointer("pirelDrawing", PegMessage::pointerMove, 30, 40);
            pointer("pirelDrawing", PegMessage::pointerUp, 30, 40);
            // One touch input for all three, with screen positions: the
            // drawing stands 152 from the left edge.
            EXPECT_EQ(editor().touches->log, (Log { "162,20 pressed", "182,40 pressed", "182,40" }));

            struct SMode {
                const char* button;
                std::int32_t mode;
            };
            for (const SMode& m : { SMode { "pirelPan", 2 }, SMode { "pirelMove", 3 }, SMode { "pirelDraw", 1 } }) {
                click(m.button);
                EXPECT_EQ(editor().touchMode->getValue(), static_cast<float>(m.mode)) << m.button;
                EXPECT_TRUE(built(m.button)->isSelected()) << m.button;
            }
            click("pirelWidthLockButton");
            EXPECT_EQ(editor().widthLock->getValue(), 9.0F);
            EXPECT_TRUE(built("pirelWidthLockButton")->isSelected());
            click("pirelWidthLockButton");
            EXPECT_EQ(editor().widthLock->getValue(), 0.0F);

            editor().last = 5.0F;
            editor().setValue(3.0F);
            click("pirelPointUp");
            EXPECT_EQ(editor().point, 2.0F);
            editor().setValue(5.0F);
            click("pirelPointDown");
            EXPECT_EQ(editor().point, 5.0F) << "no step past the last point";

            editor().actions.clear();
            click("pirelPointCounter");
            for (const char* tool : { "pirelTool11", "pirelTool4", "pirelTool5", "pirelTool1", "pirelTool3",
                     "pirelTool2", "pirelTool12", "pirelTool13", "pirelTool16" })
                click(tool);
            EXPECT_EQ(editor().actions, (Actions { 19, 11, 4, 5, 1, 3, 2, 12, 13, 16 }));
        });
    }


    // A sewing sub-application made without a test's factories installs the
    // real ones: touches on the drawing place the real editor's points, and
    // confirm applies them and tells the control the pattern came from the
    // editor.
    TEST_F(UIMRXSewingPirelform, TheRealEditorTakesTouchesAndConfirmApplies)
    {
        onUi([this] {
            endSewing();
            UICSew::CUICSewWin::setPartsFactory(nullptr);
            UICSew::CUICSewControl::setPartsFactory(nullptr);
            sewing = std::make_unique<test::CSewing>(worker.thread.get());
            ASSERT_TRUE(sewing->create());
            EXPECT_NE(UICSew::CUICSewWin::getPartsFactory(), nullptr);
            EXPECT_NE(UICSew::CUICSewControl::getPartsFactory(), nullptr);
            initOnScreen();
            sewing->onStartRunMode(0, 1);
            drain();
            auto* real = dynamic_cast<UICSew::CUIStitchEditorImpl*>(window->getStitchEditor());
            ASSERT_NE(real, nullptr);
            show(15);
            EXPECT_FALSE(real->isPlaying());
            const std::int32_t before = real->getNodeCount();
            pointer("pirelDrawing", PegMessage::pointerDown, 100, 100);
            pointer("pirelDrawing", PegMessage::pointerUp, 100, 100);
            pointer("pirelDrawing", PegMessage::pointerDown, 150, 250);
            pointer("pirelDrawing", PegMessage::pointerUp, 150, 250);
            EXPECT_EQ(real->getNodeCount(), before + 2);
            EXPECT_EQ(real->getHistory().getCount(), 2) << "a snapshot at each lifting";
            UICSew::CUICSewControl* control = window->getSewControl();
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->isEditedInStitchEditor());
            ASSERT_TRUE(built("pirelConfirm")->isEnabled());
            click("pirelConfirm");
            ticks(12);
            EXPECT_TRUE(control->isEditedInStitchEditor());
            EXPECT_EQ(screen(), 0);
        });
    }

} // namespace
} // namespace UIMRX
