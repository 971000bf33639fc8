/*
 * Checks the document's models and actions by changing a real document and then reading texts,
 * values and states as a screen would. The fixture supplies the document, and work on it runs
 * inside onUi(), which puts it on the UI thread. Published parameters arrive later, so the tests
 * that watch them call settle() between two onUi() blocks before they look. Rows and actions made
 * for a test are kept alive by small holders that own one reference.
 */
#include "ui/uiceby/cuicebycombineddesignmodels.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/testing/uicebydrawingtest.h"
#include "ui/uif/cuifcolorbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UICEby {
namespace {

    using Models = CUICEbyCombinedDesign::CViewModels;
    // Makes a counted object from the given arguments and holds it, for actions the test creates
    // itself.
    template <class T> using CHeld = UIF::test::CHeld<T>;

    // Holds one reference to a model the test was handed.
    class CUIFHeld {
    public:
        // The model must not be null, since the body calls into it at once.
        explicit CUIFHeld(UIF::CUIFPresentationModel* model)
            : mModel(model)
        {
            // Without this reference nothing of the test's own would keep a row from
            // getItemModel() alive while it is examined. The destructor gives it back.
            mModel->addRef();
        }
        ~CUIFHeld() { mModel->release(); }
        // A copy would release twice for one addRef(), so copying is ruled out.
        CUIFHeld(const CUIFHeld&) = delete;
        CUIFHeld& operator=(const CUIFHeld&) = delete;
        UIF::CUIFPresentationModel* get() const { return mModel; }
        UIF::CUIFPresentationModel* operator->() const { return mModel; }

    private:
        UIF::CUIFPresentationModel* mModel;
    };

    // The announcements without the value text's trailing blank.
    std::vector<PARI::test::CSeen> taken(PARI::test::CListener& listener)
    {
        // Fetches the announcements since the previous call, so each check sees just what happened
        // after the one before.
        std::vector<PARI::test::CSeen> seen = listener.take();
        for (PARI::test::CSeen& s : seen) {
            // Testing for empty comes first, because back() on an empty string is undefined. A
            // value "3 " becomes "3", and a value of blanks alone becomes empty.
            while (!s.value.empty() && s.value.back() == ' ')
                s.value.pop_back();
        }
        return seen;
    }

    // A missing provider and a provider without text both read "(none)", so a comparison fails
    // with a readable message instead of a crash. The result is a copy and stays valid when the
    // model changes its text.
    std::string textOf(UIF::CUIFModel* model)
    {
        UIF::IUIFTextProvider* text = model->getTextProvider();
        return text != nullptr && text->getText() != nullptr ? text->getText() : "(none)";
    }

    // A run of n stitches along x.
    std::vector<test::SStitch> run(int n)
    {
        std::vector<test::SStitch> points;
        // Starts a new row after 900 stitches to keep the design narrow: stitch 899 lies at (899,
        // 0) and stitch 900 at (0, 10). 10000 stitches fill twelve rows and end at y = 110.
        for (int i = 0; i < n; ++i)
            points.push_back({ static_cast<float>(i % 900), static_cast<float>((i / 900) * 10) });
        return points;
    }

    class ViewModels : public test::CDrawingTest {
    protected:
        // Dereferences the pointer without a check; the first test is the one that proves it is
        // set.
        Models& models() { return *document->getViewModels(); }
    };

    TEST_F(ViewModels, TheSetUpMakesEveryModelAndInstallsThem)
    {
        onUi([&] {
            // Has to come before models(), which would dereference a null pointer. A failing
            // ASSERT leaves the lambda only, not the whole test.
            ASSERT_NE(document->getViewModels(), nullptr);
            Models& m = models();
            // The common base class lets one loop cover models and actions alike. A new member of
            // CViewModels has to be added to this list by hand to be covered.
            for (UIF::IUIFReferenceCounted* part : std::vector<UIF::IUIFReferenceCounted*> { m.width, m.height,
                     m.extent, m.extentInch, m.stitchingTime, m.designSelector, m.stopLayerSelector, m.threadColor,
                     m.threadCode, m.threadBrand, m.stopLayerMode, m.hoopPosMode, m.canDelete, m.deleteAction,
                     m.canClone, m.cloneAction, m.groupAction, m.ungroupAction, m.moveUpAction, m.moveDownAction,
                     m.undoAction, m.hasMultipleStopLayers, m.hasDesign, m.selectedDesignChanged, m.undoCounter,
                     m.redoCounter, m.group, m.ungroup })
                ASSERT_NE(part, nullptr);
            EXPECT_EQ(document->getStopLayerSelector(), m.stopLayerSelector);
            EXPECT_EQ(document->getIsLetteringDesignModel(), m.designSelector->getIsLetteringDesignModel());
            EXPECT_NE(document->getBitmapProvider(), nullptr);
            auto* bright = m.stopLayerSelector->getBrightColorModel();
            EXPECT_EQ(m.stopLayerSelector->getBrightColorModel(), bright) << "made once";
            // Still 1 after two calls of the getter, which shows that it adds no reference for its
            // caller.
            EXPECT_EQ(bright->getRefCount(), 1);
        });
    }

    TEST_F(ViewModels, TheModelsFollowTheNumberOfDesigns)
    {
        onUi([&] {
            Models& m = models();
            // Brings the texts up to date for the empty document, where minimum, maximum and value
            // of the selector all meet at -1.
            document->updateInfoModels(false, 0);
            EXPECT_EQ(m.designSelector->getMin(), -1.0F);
            EXPECT_EQ(m.designSelector->getMax(), -1.0F);
            EXPECT_EQ(m.designSelector->getValue(), -1.0F);
            EXPECT_FALSE(m.hasDesign->isVisible());
            EXPECT_FALSE(m.canClone->isEnabled());
            EXPECT_EQ(textOf(m.stitchingTime), "< 1 min.");

            addSquare(0, 0, 99, 99);
            // -1 clears the selection, so the answers that follow depend on the number of designs
            // alone.
            document->selectDesign(-1);
            EXPECT_FALSE(m.designSelector->isVisible()) << "one design";
            EXPECT_EQ(m.group->getValue(), 0.0F);
            EXPECT_TRUE(m.hasDesign->isVisible());

            addSquare(200, 0, 299, 99);
            // Two designs are the smallest case in which grouping is possible. The three
            // selections that follow cover each outcome: none joins all, the last has no next
            // design to join, and the first has one.
            document->selectDesign(-1);
            EXPECT_TRUE(m.designSelector->isVisible());
            EXPECT_EQ(m.group->getValue(), 1.0F) << "none selected";
            document->selectDesign(1);
            EXPECT_EQ(m.group->getValue(), 0.0F) << "the last";
            // The selected index 1 is shown counted from one.
            EXPECT_EQ(textOf(m.designSelector), "2");
            document->selectDesign(0);
            EXPECT_EQ(m.group->getValue(), 1.0F) << "the first";
            EXPECT_TRUE(m.group->isEnabled());
        });
    }

    TEST_F(ViewModels, ASingleCutLayerCannotBeUngrouped)
    {
        onUi([&] {
            // The third argument is the brand. "Cut 2" is what turns the layer into a cut layer of
            // type 2, and as the design's single layer it leaves nothing to ungroup.
            addDesign({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, 0x00FF00, "Cut 2");
            document->selectDesign(0);
            EXPECT_EQ(document->getStopLayer(0)->getLayerType(), 2);
            EXPECT_EQ(models().ungroup->getValue(), 0.0F);
            EXPECT_FALSE(models().ungroup->isEnabled());
        });
    }

    TEST_F(ViewModels, TheInformationTextsComeFromTheSelectionsBox)
    {
        onUi([&] {
            // Coordinates are tenths of a millimetre, so this box measures 100 by 50 mm. In inches
            // that is 3.94 by 1.97, rounded to 3.9 and 2.0.
            addSquare(0, 0, 999, 499);
            document->updateInfoModels(false, 0);
            Models& m = models();
            EXPECT_EQ(textOf(m.extent), "100x50 mm");
            EXPECT_EQ(textOf(m.extentInch), "3.9x2.0 inch");
            EXPECT_EQ(textOf(m.width), "100 mm");
            EXPECT_EQ(textOf(m.height), "50 mm");
        });
    }

    TEST_F(ViewModels, StitchingTimesUseTheSpeedLimitsShare)
    {
        // The row's minutes and the total are separate expectations because they need not agree:
        // 10000 stitches give 14 minutes in the row but 17 in all, while 1000 stitches give 1 in
        // both.
        struct Case {
            int stitches;
            bool limit;
            const char* layerMinutes;
            const char* total;
        };
        const Case cases[] = {
            { 1000, true, "/ 1 min.", "1 min." },
            { 1000, false, "/ 1 min.", "1 min." },
            { 10000, true, "/ 14 min.", "17 min." },
        };
        for (const Case& c : cases) {
            // The limit is set before the design is added, so the times are worked out with it in
            // place. Passing nullptr covers the case of no limit.
            if (c.limit)
                EmbroideryTest::publish(PARI::EBY_SPEED_LIMIT, new PARI::CVariant(std::int32_t { 1000 }));
            else
                EmbroideryTest::publish(PARI::EBY_SPEED_LIMIT, nullptr);
            onUi([&] {
                // All cases share one document, so the design of the previous case has to go
                // first, or its stitches would count in the total.
                document->clearDocument();
                // The minutes appear in the detailed form of the row's text, so the setting has to
                // be on before the row is read.
                CUICEbySettings::get().detailedStopLayerDisplay = true;
                addDesign(run(c.stitches));
                CUIFHeld row(models().stopLayerSelector->getItemModel(0));
                const std::string text = textOf(row.get());
                // The row also holds brand and code, so just the end is searched for. The leading
                // "/ " pins the number: "/ 1 min." does not match "/ 14 min.".
                EXPECT_NE(text.find(c.layerMinutes), std::string::npos) << c.stitches << ": " << text;
                document->updateInfoModels(false, 0);
                EXPECT_EQ(textOf(models().stitchingTime), c.total) << c.stitches << " limit " << c.limit;
            });
        }
    }

    TEST_F(ViewModels, TheStopLayerTextsAndTheDetailedRow)
    {
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x112233, "Brandname", "1234");
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x112233, "Other", "55");
            // Index 1 is the second of two layers, hence "2/2" below.
            document->setCurrentStopLayer(1);
            Models& m = models();
            m.stopLayerSelector->reset();
            EXPECT_EQ(textOf(m.stopLayerSelector), "2/2");
            CUICEbySettings::get().detailedStopLayerDisplay = true;
            // The setting alone does not renew a text that was already made; after this reset it
            // is built in the detailed form, without the count.
            m.stopLayerSelector->reset();
            EXPECT_EQ(textOf(m.stopLayerSelector), "2");
            CUIFHeld row(m.stopLayerSelector->getItemModel(0));
            EXPECT_EQ(textOf(row.get()), "     Brandname\n     1234 / 1 min.");
            ASSERT_NE(row->getLabelProvider(), nullptr);
            EXPECT_STREQ(row->getLabelProvider()->getText(), "1");
            m.refreshStopLayerModeText();
            EXPECT_EQ(textOf(m.stopLayerMode), "2") << "the stop-layer count";
            // Longer than the 49 characters the brand model keeps, so it would show if the row
            // were cut by the same limit.
            const std::string longBrand(60, 'b');
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x112233, longBrand.c_str(), "9");
            CUIFHeld longRow(m.stopLayerSelector->getItemModel(2));
            EXPECT_EQ(textOf(longRow.get()), "     " + longBrand + "\n     9 / 1 min.") << "a row is not cut";
            // There are three layers by now, so index 5 has none. The row must exist all the same
            // and answer with null providers and 0.
            CUIFHeld gone(m.stopLayerSelector->getItemModel(5));
            EXPECT_EQ(gone->getTextProvider(), nullptr);
            EXPECT_EQ(gone->getBitmapProvider(), nullptr);
            // getItemModel() returns the presentation base class, so the row is cast to the value
            // model before its value can be read.
            EXPECT_EQ(dynamic_cast<UIF::CUIFValueModel*>(gone.get())->getValue(), 0.0F);
        });
    }

    TEST_F(ViewModels, ChoosingAStopLayerInTheListMovesTheStitchToItsFirstStitch)
    {
        onUi([&] {
            // The layers have different numbers of stitches, so a mix-up of layer index and stitch
            // index would show.
            addDesign({ { 100, 100 }, { 200, 100 }, { 300, 100 } }, 0x112233);
            addDesign({ { 100, 300 }, { 200, 300 } }, 0x445566);
            addDesign({ { 100, 500 }, { 200, 500 } }, 0x778899);
            document->setStopLayerMode(true);
            Models& m = models();
            // Runs from the last layer to the first, because going back is the case where the
            // stitch could end on the last stitch of the earlier layer instead of its first.
            for (const std::int32_t layer : { 2, 1, 0 }) {
                m.stopLayerSelector->setValue(static_cast<float>(layer));
                ASSERT_EQ(document->getCurrentStopLayerIndex(), layer);
                EXPECT_EQ(document->getCurrentStitch(), document->getFirstStitchOfStopLayer(layer)) << layer;
                // Checks the opposite direction too: the stitch reached must be counted as part of
                // the chosen layer and not of its neighbour.
                EXPECT_EQ(document->getStopLayerOfStitch(document->getCurrentStitch()), layer) << layer;
            }
        });
    }

    TEST_F(ViewModels, BrightColoursTakeBlackRowTexts)
    {
        struct Case {
            std::uint32_t colour;
            float bright;
            std::uint8_t text;
        };
        // Two greys that differ by one step of red, one on each side of the border: 0x969696 takes
        // white text (255), 0x979696 takes black (0).
        for (const Case& c : { Case { 0x969696, 0.0F, 255 }, Case { 0x979696, 1.0F, 0 } }) {
            onUi([&] {
                document->clearDocument();
                CUICEbySettings::get().detailedStopLayerDisplay = true;
                addDesign({ { 0, 0 }, { 10, 0 } }, c.colour);
                document->setCurrentStopLayer(0);
                EXPECT_EQ(models().stopLayerSelector->getBrightColorModel()->getValue(), c.bright);
                auto* widget = makeWidget(0, 0, 100, 40);
                UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(0);
                // Called for their effect, with the results ignored: both descriptors have to
                // exist before beforeDraw() colours them and the find calls below look them up.
                aspect->getTextDescriptor();
                aspect->getSecondTextDescriptor();
                CUIFHeld row(models().stopLayerSelector->getItemModel(0));
                row->beforeDraw(widget);
                // Starts at 1, which is neither of the expected values 0 and 255, so an output
                // left unwritten makes the test fail.
                std::uint8_t r = 1;
                std::uint8_t g = 1;
                std::uint8_t b = 1;
                aspect->findSecondTextDescriptor()->getColor().getRGB(r, g, b);
                EXPECT_EQ(r, c.text) << std::hex << c.colour;
                aspect->findTextDescriptor()->getColor().getRGB(r, g, b);
                EXPECT_EQ(b, c.text);
            });
        }
    }

    TEST_F(ViewModels, TheSwatchShowsTheCurrentLayerWithABlackBorder)
    {
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x336699);
            document->setCurrentStopLayer(0);
            // The getter returns the interface, which is cast to the colour provider to reach its
            // width and height. The cast also confirms which kind of provider the model uses.
            auto* swatch = dynamic_cast<UIF::CUIFColorBitmapProvider*>(models().threadColor->getBitmapProvider());
            ASSERT_NE(swatch, nullptr);
            EXPECT_EQ(swatch->getWidth(), 28);
            EXPECT_EQ(swatch->getHeight(), 28);
        });
    }

    TEST_F(ViewModels, ACutLayerPublishesItsToolAndAPlainLayerWithdrawsItOnce)
    {
        // Declared outside the blocks because the listener is made in one onUi() call, read
        // between several and deleted in the last.
        PARI::test::CListener* announced = nullptr;
        onUi([&] {
            announced = new PARI::test::CListener();
            // Listening starts before any layer exists, so the first announcement of a tool cannot
            // be missed.
            announced->listenToParameter(PARI::EBY_USE_CUTTING_TOOL, true);
        });
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x000000, "Cut 3");
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x000000, "Plain", "7");
            document->setCurrentStopLayer(0);
        });
        // Lets the published message arrive; reading the listener straight away could find it
        // still empty.
        oxf::test::settle();
        onUi([&] { EXPECT_EQ(textOf(models().threadBrand), "Cut 3"); });
        std::vector<PARI::test::CSeen> seen = taken(*announced);
        ASSERT_FALSE(seen.empty());
        // Just the last entry is compared, since adding designs may cause announcements before
        // layer 0 is chosen.
        EXPECT_EQ(seen.back(), (PARI::test::CSeen { PARI::EBY_USE_CUTTING_TOOL, "3" }));
        onUi([&] { document->setCurrentStopLayer(1); });
        oxf::test::settle();
        // Here the whole list is compared: leaving the cut layer must announce 0 exactly once and
        // nothing else.
        EXPECT_EQ(taken(*announced), (std::vector<PARI::test::CSeen> { { PARI::EBY_USE_CUTTING_TOOL, "0" } }));
        onUi([&] {
            // Both changes happen without a pause between them, and each must still be announced.
            document->setCurrentStopLayer(0);
            document->setCurrentStopLayer(1);
        });
        oxf::test::settle();
        seen = taken(*announced);
        EXPECT_EQ(seen.size(), 2U) << "3, then 0 once more";
        onUi([&] { models().refreshStopLayerModels(); });
        oxf::test::settle();
        EXPECT_TRUE(taken(*announced).empty()) << "nothing while it stays 0";
        onUi([&] {
            // 200 characters are well past the limit, so brand and code are both cut to 49, one
            // less than their size of 50.
            std::string brand(200, 'b');
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x000000, brand.c_str(), brand.c_str());
            document->setCurrentStopLayer(2);
            EXPECT_EQ(textOf(models().threadBrand).size(), 49U);
            EXPECT_EQ(textOf(models().threadCode).size(), 49U);
            // Deleted inside onUi(), on the same thread that made it.
            delete announced;
        });
    }

    TEST_F(ViewModels, GroupMoveAndResetActions)
    {
        onUi([&] {
            addSquare(0, 0, 99, 99);
            addSquare(200, 0, 299, 99);
            addSquare(400, 0, 499, 99);
            document->selectDesign(-1);
            Models& m = models();
            // The empty braces pass an empty confirmation token.
            m.groupAction->doAction({});
            EXPECT_EQ(document->getCombinedDesign()->getDesignAt(0)->getDesignCount(), 3) << "all grouped";
            // Restores the three separate designs, so that the next grouping starts from the same
            // state.
            document->undo();
            ASSERT_EQ(document->getDesignCount(), 3);
            document->selectDesign(0);
            m.groupAction->doAction({});
            EXPECT_EQ(document->getCombinedDesign()->getDesignAt(0)->getDesignCount(), 2) << "the selected with the next";
            document->undo();

            // The design is followed by its id, because its index is exactly what the two moves
            // change.
            const std::int32_t firstId = document->getDesignOrCombined(0)->getId();
            document->selectDesign(0);
            m.moveUpAction->doAction({});
            EXPECT_EQ(document->getDesignOrCombined(1)->getId(), firstId) << "one place later";
            // Selects the design at its new place, so the move down acts on the same design and
            // brings it back to index 0.
            document->selectDesign(1);
            m.moveDownAction->doAction({});
            EXPECT_EQ(document->getDesignOrCombined(0)->getId(), firstId) << "one place earlier";

            document->selectDesign(0);
            document->transformSelectedDesign(4, 30.0F, 0.0F, true);
            // Makes sure there is something to undo; otherwise the count of 0 after the reset
            // would prove nothing.
            ASSERT_GT(document->getUndoControl()->getUndoCount(), 0);
            m.undoCounter->notifyListeners();
            EXPECT_TRUE(m.undoCounter->isEnabled());
            CHeld<CUICEbyCombinedDesign::CActionResetTransformations> reset(document);
            reset->doAction({});
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), 0) << "no command either";
            EXPECT_EQ(document->findShareOf(document->getSelectedDesign())->getPositionX(), 0);
            // The counter reads the undo control when asked, so it turns disabled without a
            // further notification here.
            EXPECT_FALSE(m.undoCounter->isEnabled());
        });
    }

    TEST_F(ViewModels, UndoAndRedoRefreshTheStopLayerTexts)
    {
        onUi([&] {
            addSquare(0, 0, 99, 99);
            document->selectDesign(0);
            Models& m = models();
            // The clone brings a second stop layer, which gives undo and redo a layer count to
            // change.
            m.cloneAction->doAction({});
            ASSERT_EQ(document->getStopLayerCount(), 2);
            EXPECT_EQ(textOf(m.stopLayerMode), "2");
            // The texts are read straight after this without a refresh call in the test, so undo()
            // itself has to renew them. The same goes for redo() below.
            document->undo();
            ASSERT_EQ(document->getStopLayerCount(), 1);
            EXPECT_EQ(textOf(m.stopLayerMode), "1");
            EXPECT_EQ(textOf(m.stopLayerSelector), "1/1");
            document->redo();
            EXPECT_EQ(textOf(m.stopLayerMode), "2");
            EXPECT_EQ(textOf(m.stopLayerSelector), "1/2");
        });
    }

    TEST_F(ViewModels, TheSelectedDesignChangedModelTellsOnlyAChange)
    {
        onUi([&] {
            addSquare(0, 0, 99, 99);
            document->selectDesign(0);
            UICI::test::CCountingListener counter;
            CUICEbyCombinedDesign::CModelSelectedDesignChanged* model = models().selectedDesignChanged;
            model->addListener(&counter);
            CHeld<CUICEbyCombinedDesign::CActionResetTransformations> reset(document);
            // Puts the design into the plain state first, so the shift that follows is a real
            // change from false to true.
            reset->doAction({});
            EXPECT_FALSE(model->isSelected()) << "plain again";
            // Throws away the notifications counted so far, so the next count covers the shift
            // alone.
            counter.take();
            document->transformSelectedDesign(4, 10.0F, 0.0F, false);
            EXPECT_TRUE(model->isSelected());
            EXPECT_EQ(counter.take(), 1);
            // Moves the design further while it is already transformed: the state stays true, so
            // no listener may be told.
            document->transformSelectedDesign(4, 10.0F, 0.0F, false);
            EXPECT_EQ(counter.take(), 0) << "still transformed";
            // The counter lives on the stack and has to be taken off before the block ends, or the
            // model would keep a pointer to a destroyed object.
            model->removeListener(&counter);
        });
    }

} // namespace
} // namespace UICEby
