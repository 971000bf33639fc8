// The embroidery settings of the setup over the real window: the menu and
// its header, the tension and speed pages, the cutter and fabric pages, the
// hoop reference point and the switch pages.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr rangedInt(std::int32_t id, std::int32_t defaultValue, std::int32_t min, std::int32_t max,
        std::int32_t value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXSetupEmbroidery : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            listen({ 16, 104, 133, 134, 136, 308, 510, 778, 780, 781, 783, 813, 817, 833 });
            onUi([this] {
                enter(1);
                ticks(1);
                select("setupDeck", 1);
            });
            requests();
        }
        // The embroidery-settings deck to the card, its slide played. UI thread.
        void page(int card)
        {
            select("ebyDeck", card);
            ticks(11);
        }
        std::string card(const std::string& deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            const int index = d->getCurrentIndex();
            if (index < 0)
                return "none";
            UIF::CUIFWidget* widget = d->getCard(static_cast<std::size_t>(index))->getWidget();
            for (const auto& [name, built] : window->getBuiltIndex())
                if (built == widget)
                    return name;
            return "unnamed";
        }
        std::string textOf(const std::string& name) const
        {
            UIF::CUIFPresentationModel* model = built(name)->getPresentationModel();
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        int left(const std::string& name) const { return built(name)->outerRect().left; }
        int centre(const std::string& name) const
        {
            const PegRect r = built(name)->outerRect();
            return (r.left + r.right) / 2;
        }
    };

    TEST_F(UIMRXSetupEmbroidery, TheMenuOpensItsPagesAndAsksForItsSubModeOnEveryShow)
    {
        struct SCell {
            const char* name;
            std::int16_t x, y;
            const char* help;
            int card;
        };
        onUi([this] { EXPECT_EQ(card("ebyDeck"), "ebyMenu"); });
        EXPECT_EQ(requests(), Texts {});
        onUi([this] { select("setupDeck", 0); });
        requests();
        onUi([this] { select("setupDeck", 1); });
        EXPECT_EQ(requests(), Texts { "mode 3,167" });
        for (const SCell c : { SCell { "ebyMenuTension", 44, 83, "w4899", 1 }, SCell { "ebyMenuSpeed", 284, 83, "w5058", 2 },
                 SCell { "ebyMenuCentring", 524, 83, "w5522", 7 }, SCell { "ebyMenuHoop", 44, 203, "w4948", 5 },
                 SCell { "ebyMenuFabric", 284, 203, "w5059", 4 }, SCell { "ebyMenuWiper", 524, 203, "w5584", 8 },
                 SCell { "ebyMenuTie", 44, 323, "w5487", 6 }, SCell { "ebyMenuCutter", 284, 323, "w5486", 3 },
                 SCell { "ebyMenuUnit", 524, 323, "w5621", 9 } }) {
            onUi([&] {
                EXPECT_EQ(built(c.name)->outerRect(), PegRect(c.x, c.y, c.x + 231, c.y + 111)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(shown("ebyDeck"), c.card) << c.name;
            });
            requests();
            // Back through the category crumb (the hoop page has none).
            onUi([this] { select("ebyDeck", 0); });
            EXPECT_EQ(requests(), Texts { "mode 3,167" }) << c.name;
        }
        onUi([this] {
            click("ebyMenuCutter");
            click("cutterCategory");
            EXPECT_EQ(shown("ebyDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,167" }) << "through H2";
        // The button behind the menu's tail does nothing.
        onUi([this] {
            click("ebyMenuTailButton");
            EXPECT_EQ(shown("ebyDeck"), 0);
            EXPECT_EQ(shown("setupDeck"), 1);
        });
        EXPECT_EQ(requests(), Texts {});
    }

    TEST_F(UIMRXSetupEmbroidery, TheCategoryOpensOnThePageLastShown)
    {
        onUi([this] {
            page(3);
            click("cutterCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        onUi([this] {
            click("menuFiveEmbroidery");
            EXPECT_EQ(card("ebyDeck"), "cutterPage");
        });
        EXPECT_EQ(requests(), Texts {}) << "no menu shown";
    }

    TEST_F(UIMRXSetupEmbroidery, EveryTailSlidesInFromTheLeftOnEveryShow)
    {
        const std::vector<int> path { -64, -32, -16, -8, -4, -2, -1, 0, 0, 0, 0 };
        onUi([&] {
            for (const char* tail : { "tensionTail", "tensionTail", "unitTail", "ebyMenuTail" }) {
                const std::string name = tail;
                const int card = name == "tensionTail" ? 1 : name == "unitTail" ? 9 : 0;
                select("ebyDeck", card == 0 ? 2 : 0);
                ticks(11);
                select("ebyDeck", card);
                std::vector<int> seen;
                for (int tick = 0; tick <= 10; ++tick) {
                    seen.push_back(left(name) - built(name)->parent()->outerRect().left);
                    ticks(1);
                }
                EXPECT_EQ(seen, path) << name;
            }
        });
    }

    struct SEditor {
        const char* page;
        int card;
        std::int32_t id;
        float step;
        float defaultValue, min, max;
    };

    const SEditor kEditors[] = { { "tension", 1, 16, 0.025F, 0.0F, -1.0F, 1.0F },
        { "speed", 2, 308, 10.0F, 800.0F, 100.0F, 1000.0F } };

    class UIMRXSetupEditors : public UIMRXSetupEmbroidery {
    protected:
        void at(const SEditor& e, float value)
        {
            if (e.id == 308)
                publish(rangedInt(e.id, static_cast<std::int32_t>(e.defaultValue), static_cast<std::int32_t>(e.min),
                    static_cast<std::int32_t>(e.max), static_cast<std::int32_t>(value)));
            else
                publish(ranged(e.id, e.defaultValue, e.min, e.max, value));
        }
        static std::string change(const SEditor& e, float value)
        {
            if (e.id == 308)
                return "change 308=" + std::to_string(static_cast<int>(value));
            PARI::CVariant v(value);
            std::string text;
            v.toText(text);
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            return "change " + std::to_string(e.id) + "=" + text;
        }
    };

    TEST_F(UIMRXSetupEditors, MinusAndPlusStopAtTheLimitsAndTheDialGoesBackToTheDefault)
    {
        for (const SEditor& e : kEditors) {
            const std::string p = e.page;
            onUi([&] { page(e.card); });
            at(e, e.max);
            onUi([&] {
                EXPECT_FALSE(built(p + "Plus")->isEnabled()) << p;
                EXPECT_TRUE(built(p + "Minus")->isEnabled()) << p;
                click(p + "Plus");
            });
            EXPECT_EQ(requests(), Texts {}) << p << ": plus at the maximum is silent";
            at(e, e.max - e.step / 2);
            onUi([&] { click(p + "Plus"); });
            EXPECT_EQ(requests(), Texts { change(e, e.max) }) << p << ": clamped";
            at(e, e.min);
            onUi([&] {
                EXPECT_FALSE(built(p + "Minus")->isEnabled()) << p;
                click(p + "Minus");
            });
            EXPECT_EQ(requests(), Texts {}) << p;
            at(e, e.min + e.step / 2);
            onUi([&] { click(p + "Minus"); });
            EXPECT_EQ(requests(), Texts { change(e, e.min) }) << p;
            // At the default the dial is disabled, the marker under the handle.
            at(e, e.defaultValue + 0.00005F);
            onUi([&] {
                EXPECT_FALSE(built(p + "Dial")->isEnabled()) << p;
                EXPECT_EQ(centre(p + "SliderHandle"), centre(p + "SliderMarker")) << p;
            });
            at(e, e.max);
            onUi([&] {
                EXPECT_TRUE(built(p + "Dial")->isEnabled()) << p;
                EXPECT_GT(centre(p + "SliderHandle"), centre(p + "SliderMarker")) << p << ": moved at once";
                click(p + "Dial");
            });
            EXPECT_EQ(requests(), Texts { change(e, e.defaultValue) }) << p;
        }
    }

    TEST_F(UIMRXSetupEditors, PlusHeldRepeatsFasterAndFaster)
    {
        const SEditor& e = kEditors[1];
        at(e, 200.0F);
        onUi([&] {
            page(e.card);
            touch("speedPlus", PegMessage::pointerDown);
        });
        EXPECT_EQ(requests(), Texts { "change 308=210" }) << "on the press";
        onUi([&] { ticks(8); });
        EXPECT_EQ(requests(), Texts {}) << "no repeat before 9 ticks";
        // Each repeat adds from the value the parameter holds, which stays.
        std::vector<std::string> repeats;
        for (int i = 0; i < 9; ++i) {
            onUi([&] { ticks(i == 0 ? 1 : 7); });
            for (const std::string& r : requests())
                repeats.push_back(r);
        }
        onUi([&] { touch("speedPlus", PegMessage::pointerUp); });
        EXPECT_EQ(repeats, (Texts { "change 308=210", "change 308=210", "change 308=220", "change 308=230",
                               "change 308=240", "change 308=260", "change 308=280", "change 308=290",
                               "change 308=300" }));
    }

    TEST_F(UIMRXSetupEditors, TheDialBindsBothKnobsWhileItsPageShows)
    {
        at(kEditors[0], 0.5F);
        std::vector<std::size_t> before;
        onUi([&] { before = knobs.bindings(); });
        for (const char* leave : { "tensionCrumb", "tensionCategory", "tensionClose" }) {
            onUi([&] {
                page(1);
                EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << leave;
                click(leave);
                if (std::string(leave) == "tensionClose")
                    select("ebyDeck", 0);
                EXPECT_EQ(knobs.bindings(), before) << leave;
                select("setupDeck", 1);
                select("ebyDeck", 0);
            });
        }
    }

    TEST_F(UIMRXSetupEmbroidery, TheCutterSwitchesToggleAndTheTrimDistanceStepsInWholeMillimetres)
    {
        publish(flag(136, true));
        publish(flag(510, false));
        publish(ranged(778, 3.0F, 0.0F, 20.0F, 12.0F));
        onUi([this] {
            page(3);
            EXPECT_TRUE(built("cutterAuto")->isSelected());
            EXPECT_FALSE(built("cutterStop")->isSelected());
            EXPECT_EQ(textOf("trimValue"), "12");
            click("cutterAuto");
            click("cutterStop");
            click("trimPlus");
            click("trimMinus");
            click("trimDial");
        });
        EXPECT_EQ(requests(), (Texts { "change 136=0", "change 510=1", "change 778=1.300000e+01",
                                  "change 778=1.100000e+01", "change 778=3.000000e+00" }));
        publish(flag(510, true));
        onUi([this] { EXPECT_TRUE(built("cutterStop")->isSelected()) << "moves at once"; });
    }

    TEST_F(UIMRXSetupEmbroidery, OneFabricButtonIsSelectedWhileTheThicknessHoldsItsValue)
    {
        struct SThickness {
            float value;
            bool thin, medium, thick;
        };
        onUi([this] { page(4); });
        for (const SThickness t : { SThickness { 4.0F, true, false, false }, SThickness { 7.5F, false, true, false },
                 SThickness { 10.0F, false, false, true }, SThickness { 6.0F, false, false, false } }) {
            publish(ranged(104, 4.0F, 4.0F, 10.0F, t.value));
            onUi([&] {
                EXPECT_EQ(built("fabricThin")->isSelected(), t.thin) << t.value;
                EXPECT_EQ(built("fabricMedium")->isSelected(), t.medium) << t.value;
                EXPECT_EQ(built("fabricThick")->isSelected(), t.thick) << t.value;
            });
        }
        publish(ranged(104, 4.0F, 4.0F, 10.0F, 7.5F));
        onUi([this] {
            click("fabricMedium");
            EXPECT_TRUE(built("fabricMedium")->isSelected());
            click("fabricThick");
        });
        EXPECT_EQ(requests(), (Texts { "change 104=7.500000e+00", "change 104=1.000000e+01" }));
    }

} // namespace
} // namespace UIMRX
