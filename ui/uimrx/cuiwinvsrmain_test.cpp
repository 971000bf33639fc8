// The stitch-regulator main screen over the real window: the settings side
// deck with its slides, the pattern-selection card's decks, and the
// stitch-size cards' mode and measure decks.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/cvsrwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXVsrMain : public test::CVSRWindowFixture {
    protected:
        void start()
        {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
        }
        UIF::CUIFValueModel* side() const { return deck("sideDeck")->getValueModel(); }
        void press(const char* name)
        {
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            ASSERT_NE(button, nullptr) << name;
            button->fireAction(0);
            drain();
        }
        int left(const char* name) const { return built(name)->outerRect().left; }
    };

    TEST_F(UIMRXVsrMain, TheSideDeckSlidesItsCardOutBeforeTheNextSlidesIn)
    {
        onUi([this] {
            start();
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(side());
            ASSERT_NE(fader, nullptr);
            EXPECT_LT(fader->getExitValue(), 0.0F) << "no home value";
            EXPECT_EQ(side()->getMax() - side()->getMin(), 3.0F);
            EXPECT_EQ(side()->getValue(), side()->getMin());
            EXPECT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("patternCard"));
            EXPECT_EQ(deck("sideDeck")->getCardCount(), 4U);
            // The side deck's slide-out waits on the screen deck.
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(window->getScreenModel())->getExitFader(), nullptr);
            ticks(12);

            // 0 -> 1: the pattern card's inner panel slides 350 px out in ten
            // steps on the curve, then the width card shows.
            const int home = left("patternInner");
            side()->setValue(side()->getMin() + 1);
            drain();
            ticks(1); // the slide starts
            std::vector<int> path;
            for (int step = 1; step <= 10; ++step) {
                EXPECT_EQ(side()->getValue(), side()->getMin()) << "step " << step;
                path.push_back(left("patternInner") - home);
                ticks(1);
            }
            for (int step = 1; step <= 10; ++step)
                EXPECT_NEAR(path[step - 1], 350.0 * (1.0 - std::pow(2.0, -step)), 1.0) << "step " << step;
            EXPECT_EQ(side()->getValue(), side()->getMin() + 1);
            EXPECT_EQ(deck("sideDeck")->getCurrentCard()->getWidget(), built("widthCard"));
            ticks(12);
            // The shown card again: nothing slides.
            const int shown = left("widthInner");
            side()->setValue(side()->getMin() + 1);
            drain();
            ticks(2);
            EXPECT_EQ(left("widthInner"), shown);
            EXPECT_EQ(side()->getValue(), side()->getMin() + 1);
            // Back and close of both size cards return to the pattern card.
            for (const char* name : { "widthBack", "widthClose", "lengthBack", "lengthClose" }) {
                const bool width = std::string(name).rfind("width", 0) == 0;
                side()->setValue(side()->getMin() + (width ? 1 : 2));
                ticks(24);
                press(name);
                ticks(12);
                EXPECT_EQ(side()->getValue(), side()->getMin()) << name;
            }
            vsr->deinit();
        });
    }

    // Closing the window in the middle of a slide leaves nothing to run on
    // the freed tree.
    TEST_F(UIMRXVsrMain, ClosingTheWindowDuringASlideAppliesNothingAfterwards)
    {
        onUi([this] {
            start();
            ticks(12);
            UIF::CUIFValueModel* screen = window->getScreenModel();
            side()->setValue(side()->getMin() + 2);
            ticks(3);
            window->close();
            ticks(20);
            EXPECT_EQ(window->getRoot(), nullptr);
            // And leaving the main screen: the side deck's own slide.
            window->buildLayout(root);
            drain();
            ticks(12);
            window->getScreenModel()->setValue(window->getScreenModel()->getMin() + 1);
            ticks(3);
            window->close();
            ticks(20);
            (void)screen;
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrMain, ThePatternCardFollowsCategoryAndSelectionType)
    {
        onUi([this] {
            start();
            UIF::CUIFValueModel* category = window->getSewControl()->getStitchCategoryModel();
            UIF::CUIFValueModel* type = window->getSewControl()->getSelectionTypeModel();
            EXPECT_EQ(deck("categoryDeck")->getValueModel(), category);
            EXPECT_EQ(deck("selectionTypeDeck")->getValueModel(), type);
            EXPECT_EQ(deck("categoryDeck")->getSelectionMode(), 2);
            EXPECT_EQ(deck("selectionTypeDeck")->getSelectionMode(), 1);
            EXPECT_EQ(deck("categoryDeck")->getCard(1)->getWidget(), built("listCard"));
            EXPECT_EQ(deck("selectionTypeDeck")->getCard(0)->getWidget(), built("patternPage"));
            // Twelve buttons, three to a row, 70 x 80 each.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 3; ++c) {
                    UIF::CUIFWidget* item = built(("pattern" + std::to_string(r) + "_" + std::to_string(c)).c_str());
                    ASSERT_NE(item, nullptr) << r << " " << c;
                    EXPECT_EQ(item->getPosition().x, 70 * c);
                    EXPECT_EQ(item->getPosition().y, 80 * r);
                }
            EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built("patternNext"))->getRepeatMode(), 1);
            EXPECT_STREQ(built("patternPrev")->getHelpId(), "w5017");
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrMain, TheSizeCardsFollowTheSelectionAndTheMeasure)
    {
        onUi([this] {
            start();
            for (const char* name : { "widthModeDeck", "lengthModeDeck" })
                EXPECT_EQ(deck(name)->getCardCount(), 2U) << name;
            EXPECT_EQ(built("widthPatternPicture")->getStyle(), 0x2001);
            EXPECT_EQ(built("lengthPatternPicture")->getStyle(), 0x2001);
            // The back button of the length card is smaller and lower.
            EXPECT_EQ(built("lengthBack")->getPosition().y, 5);
            EXPECT_EQ(built("lengthBack")->getWidth(), 68);
            EXPECT_EQ(built("lengthClose")->getStyle(), 0);
            side()->setValue(side()->getMin() + 2);
            ticks(24);
        });
        struct SMeasure {
            float measure;
            int card;
        };
        for (const SMeasure m : { SMeasure { 6.0F, 0 }, SMeasure { 6.01F, 1 }, SMeasure { 5.0F, 0 } }) {
            publish(ranged(227, 6.0F, 0.0F, 10.0F, m.measure));
            onUi([&] {
                EXPECT_EQ(deck("lsButtonDeck")->getCurrentIndex(), m.card) << m.measure;
                EXPECT_EQ(deck("lsSliderDeck")->getCurrentIndex(), m.card) << m.measure;
            });
        }
        onUi([this] { vsr->deinit(); });
    }

    // The size cards' dials map their knob while shown and give it back
    // when hidden, the mapping of another owner below staying as it was;
    // also when the window closes with a card up.
    TEST_F(UIMRXVsrMain, TheSizeDialsMapTheirKnobWhileShown)
    {
        test::CKnobServices knobs;
        std::unique_ptr<test::CKnobMainApp> app;
        onUi([&] {
            knobs.make(worker.thread.get());
            app = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobs);
            start();
            ticks(12);
        });
        publish(ranged(215, 1.0F, 0.1F, 2.0F, 1.0F));
        publish(ranged(216, 1.0F, 0.1F, 2.0F, 1.0F));
        onUi([&] {
            UICUtil::CUIManualIncrementEncoder& knob1 = *knobs.encoders[0];
            UICUtil::CUIManualIncrementEncoder& knob2 = *knobs.encoders[1];
            // Another owner's mapping lies below.
            knob1.push(std::make_unique<UICUtil::CUIManualIncrementEncoder::CActionItem>(nullptr, 0.0F));
            const std::size_t below1 = knob1.getBindingCount();
            const std::size_t below2 = knob2.getBindingCount();
            side()->setValue(side()->getMin() + 1);
            ticks(24);
            EXPECT_EQ(knob1.getBindingCount(), below1 + 1) << "the width dial";
            EXPECT_EQ(knob2.getBindingCount(), below2);
            side()->setValue(side()->getMin() + 2);
            ticks(24);
            EXPECT_EQ(knob1.getBindingCount(), below1) << "width card left";
            EXPECT_EQ(knob2.getBindingCount(), below2 + 1) << "the length dial";
            side()->setValue(side()->getMin() + 1);
            ticks(24);
            EXPECT_EQ(knob2.getBindingCount(), below2);
            EXPECT_EQ(knob1.getBindingCount(), below1 + 1);
            window->close();
            drain();
            EXPECT_EQ(knob1.getBindingCount(), below1) << "closed with the width card up";
            knob1.pop();
            vsr->deinit();
            drain();
            app.reset();
        });
        onUi([&] { knobs.drop(); });
    }

} // namespace
} // namespace UIMRX
