// Facts of the whole setup tree: the help ids its widgets carry, the decks'
// ranges, a visit of every page and the widget pools over repeated builds.

#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"
#include "ui/testing/widgetpools.h"

#include "parameters/pari/cvariant.h"
#include "platform/os/Time.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using test::collect;
    using test::heapWidget;
    using test::poolCounts;
    using test::SPoolCounts;
    using Texts = std::vector<std::string>;

    // Every help id the setup's pages give their widgets, each once.
    const std::set<std::string> kHelpIds = { "w0100", "w0266", "w0315", "w4568", "w4569", "w4607", "w4608", "w4609",
        "w4610", "w4611", "w4612", "w4613", "w4614", "w4683", "w4684", "w4685", "w4687", "w4696", "w4697", "w4701",
        "w4705", "w4706", "w4707", "w4708", "w4709", "w4712", "w4713", "w4724", "w4731", "w4732", "w4733", "w4734",
        "w4740", "w4744", "w4750", "w4751", "w4752", "w4753", "w4762", "w4763", "w4764", "w4787", "w4789", "w4790",
        "w4898", "w4899", "w4902", "w4907", "w4922", "w4923", "w4924", "w4925", "w4943", "w4945", "w4946", "w4947",
        "w4948", "w4949", "w4951", "w4952", "w4953", "w5017", "w5018", "w5052", "w5053", "w5054", "w5055", "w5056",
        "w5057", "w5058", "w5059", "w5061", "w5062", "w5063", "w5064", "w5065", "w5066", "w5067", "w5068", "w5069",
        "w5070", "w5071", "w5072", "w5073", "w5074", "w5075", "w5076", "w5101", "w5102", "w5103", "w5104", "w5105",
        "w5106", "w5107", "w5108", "w5109", "w5110", "w5111", "w5112", "w5113", "w5114", "w5115", "w5116", "w5117",
        "w5118", "w5206", "w5463", "w5486", "w5487", "w5488", "w5489", "w5490", "w5491", "w5492", "w5513", "w5522",
        "w5523", "w5524", "w5584", "w5619", "w5621", "w5622", "w5623", "w5677", "w5684" };

    // The decks that hold the pages, each with the card of its parent that
    // holds it.
    struct SPageDeck {
        const char* name;
        const char* parent;
        int card;
    };
    const SPageDeck kPageDecks[] = {
        { "setupDeck", nullptr, 0 },
        { "ebyDeck", "setupDeck", 1 },
        { "machineDeck", "setupDeck", 4 },
        { "infoDeck", "machineDeck", 3 },
        { "serviceDeck", "machineDeck", 4 },
        { "resetDeck", "machineDeck", 5 },
        { "sewDeck", "setupDeck", 5 },
    };

    class UIMRXSetupTree : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            registered({ "SWC", "LMS" });
            onUi([this] { clock = std::make_unique<UICUtil::CUIClock>(); });
        }
        void TearDown() override
        {
            // The clock page's hide sets the time on the clock: the tree
            // goes first.
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    leave();
                clock.reset();
            });
            CSetupWindowFixture::TearDown();
            platform::os::resetLocalTimeOffset();
        }
        std::set<UIF::CUIFWidget*> tree() const
        {
            std::set<UIF::CUIFWidget*> out;
            collect(window->getRoot(), out);
            return out;
        }
        // Every card of the deck shown once, and each page deck inside a
        // card through all of its own cards. UI thread.
        // The pages that hold a knob while they show go to lending.
        void visit(const std::string& deckName, std::vector<std::string>& seen, std::vector<std::string>& lending)
        {
            const std::vector<std::size_t> free = knobs.bindings();
            for (std::size_t k = 0; k < deck(deckName)->getCardCount(); ++k) {
                select(deckName, static_cast<int>(k));
                ticks(11);
                seen.push_back(deckName + " " + std::to_string(k));
                if (knobs.bindings() != free) {
                    lending.push_back(seen.back());
                    EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { free[0] + 1, free[1] + 1 })) << seen.back();
                }
                for (const SPageDeck& d : kPageDecks)
                    if (d.parent != nullptr && deckName == d.parent && d.card == static_cast<int>(k)) {
                        visit(d.name, seen, lending);
                        select(deckName, static_cast<int>(k));
                        ticks(11);
                    }
            }
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    PARI::CParameterPtr ranged(std::int32_t id, float min, float max)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(min),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(min));
        return p;
    }

    TEST_F(UIMRXSetupTree, ItsWidgetsCarryExactlyThePagesHelpIds)
    {
        onUi([this] {
            enter(1);
            ticks(1);
            std::set<std::string> carried;
            for (UIF::CUIFWidget* w : tree())
                if (const char* help = w->getHelpId(); help != nullptr && *help != '\0')
                    carried.insert(help);
            std::vector<std::string> extra;
            std::vector<std::string> missing;
            std::set_difference(
                carried.begin(), carried.end(), kHelpIds.begin(), kHelpIds.end(), std::back_inserter(extra));
            std::set_difference(
                kHelpIds.begin(), kHelpIds.end(), carried.begin(), carried.end(), std::back_inserter(missing));
            EXPECT_EQ(extra, Texts {}) << "carried, not listed";
            EXPECT_EQ(missing, Texts {}) << "listed, carried by no widget";
        });
    }

    // A deck over a model of its own runs from its minimum through one value
    // a card; a deck over a parameter keeps the parameter's range, and one
    // over the update state keeps that state's (the responses as they come).
    TEST_F(UIMRXSetupTree, EveryDeckRunsOverItsCardsOrKeepsItsParametersRange)
    {
        const std::map<std::int32_t, std::pair<float, float>> parameters
            = { { 58, { 0.0F, 5.0F } }, { 84, { 0.0F, 7.0F } }, { 322, { 1.0F, 9.0F } }, { 398, { 0.0F, 4.0F } },
                  { 578, { 0.0F, 2.0F } }, { 620, { 0.0F, 2.0F } }, { 625, { 1.0F, 2.0F } } };
        for (const auto& [id, range] : parameters)
            publish(ranged(id, range.first, range.second));
        onUi([&] {
            enter(1);
            ticks(1);
            std::set<std::int32_t> adapted;
            Texts unbound;
            int decks = 0;
            int states = 0;
            for (const auto& [name, w] : window->getBuiltIndex()) {
                auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w);
                if (d == nullptr)
                    continue;
                ++decks;
                UIF::CUIFValueModel* model = d->getValueModel();
                if (model == nullptr) {
                    unbound.push_back(name);
                    continue;
                }
                if (auto* adapter = dynamic_cast<UICI::CUIParamAdapter*>(model)) {
                    const std::int32_t id = adapter->getParameterId();
                    adapted.insert(id);
                    ASSERT_EQ(parameters.count(id), 1U) << name << " over " << id;
                    EXPECT_EQ(model->getMin(), parameters.at(id).first) << name;
                    EXPECT_EQ(model->getMax(), parameters.at(id).second) << name;
                    continue;
                }
                if (model == window->getUpdateStateModel()) {
                    ++states;
                    EXPECT_EQ(model->getMax(), model->getMin()) << name;
                    continue;
                }
                EXPECT_EQ(model->getMax(), model->getMin() + static_cast<float>(d->getCardCount()) - 1.0F)
                    << name << " of " << d->getCardCount() << " cards";
            }
            EXPECT_EQ(adapted.size(), parameters.size());
            EXPECT_EQ(states, 4) << "the buttonhole status and the three progress decks";
            // The hoop's models come from the embroidery, which the fixture
            // leaves out.
            EXPECT_EQ(unbound, (Texts { "hoopMagneticDeck", "hoopTypeDeck" })) << "decks without a model";
            EXPECT_GT(decks, 50);
        });
    }

    // Every page shown once, then the setup left from its menu: the knobs
    // are as they were and the leaving saves once.
    TEST_F(UIMRXSetupTree, VisitingEveryPageAndLeavingGivesTheKnobsBackAndSavesOnce)
    {
        std::vector<std::size_t> before;
        std::vector<std::string> seen;
        std::vector<std::string> lending;
        // The editors' parameters: the dials bind the knobs over them.
        for (const std::int32_t id : { 15, 16, 307, 308, 407 })
            publish(ranged(id, 0.0F, 10.0F));
        onUi([&] {
            before = knobs.bindings();
            enter(1);
            ticks(1);
            visit("setupDeck", seen, lending);
            select("setupDeck", 0);
            ticks(11);
            EXPECT_EQ(knobs.bindings(), before) << "back on the menu";
        });
        std::size_t cards = 0;
        onUi([&] {
            for (const SPageDeck& d : kPageDecks)
                cards += deck(d.name)->getCardCount();
        });
        EXPECT_EQ(seen.size(), cards);
        // The editors' dials, the clock's fields and the service's help
        // pages.
        EXPECT_EQ(lending,
            (Texts { "ebyDeck 1", "ebyDeck 2", "serviceDeck 4", "serviceDeck 5", "serviceDeck 10", "serviceDeck 11",
                "serviceDeck 12", "sewDeck 1", "sewDeck 2", "sewDeck 4" }));
        requests();
        onUi([this] { leave(); });
        EXPECT_EQ(requests(), Texts { "save" });
        onUi([&] { EXPECT_EQ(knobs.bindings(), before); });
    }

    // Leaving from a page deep in the tree saves once too; the clock page's
    // own hide saves besides (the clock's set action always does).
    TEST_F(UIMRXSetupTree, LeavingFromAnyPageSavesOnce)
    {
        struct SLeave {
            std::vector<std::pair<const char*, int>> path;
            std::size_t saves;
        };
        for (const SLeave& c :
            { SLeave { { { "setupDeck", 0 } }, 1 }, SLeave { { { "setupDeck", 5 }, { "sewDeck", 4 } }, 1 },
                SLeave { { { "setupDeck", 4 }, { "machineDeck", 4 }, { "serviceDeck", 12 } }, 1 },
                SLeave { { { "setupDeck", 4 }, { "machineDeck", 3 }, { "infoDeck", 2 } }, 1 },
                SLeave { { { "setupDeck", 4 }, { "machineDeck", 4 }, { "serviceDeck", 10 } }, 2 } }) {
            const std::string where = std::string(c.path.back().first) + " " + std::to_string(c.path.back().second);
            onUi([&] {
                enter(1);
                ticks(1);
                for (const auto& [name, card] : c.path) {
                    select(name, card);
                    ticks(11);
                }
            });
            requests();
            onUi([this] { leave(); });
            const Texts made = requests();
            EXPECT_EQ(static_cast<std::size_t>(std::count(made.begin(), made.end(), "save")), c.saves) << where;
        }
    }

    TEST_F(UIMRXSetupTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        onUi([&] {
            const SPoolCounts before = poolCounts();
            SPoolCounts first;
            for (int build = 0; build < 4; ++build) {
                enter(1);
                ticks(2);
                ASSERT_NE(window->getRoot(), nullptr);
                const std::set<UIF::CUIFWidget*> all = tree();
                for (UIF::CUIFWidget* w : all)
                    if (const char* kind = heapWidget(w))
                        ADD_FAILURE() << "build " << build << ": a " << kind << " from the heap, named "
                                      << (w->getName() != nullptr ? w->getName() : "");
                // The walk reaches every widget of the build's index.
                for (const auto& [name, w] : window->getBuiltIndex())
                    EXPECT_EQ(all.count(w), 1U) << "build " << build << ": " << name;
                if (build == 0)
                    first = poolCounts();
                else
                    EXPECT_EQ(poolCounts(), first) << "build " << build;
                leave();
                ticks(1);
                EXPECT_EQ(poolCounts(), before) << "closed after build " << build;
            }
        });
    }

} // namespace
} // namespace UIMRX
