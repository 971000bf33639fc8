#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegMessageQueue.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewusbstickdevice.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // The sewing screens up, with the enlarged home menu reached through
    // the screen model; presses touch the buttons through the hit test.
    class UIMRXSewingHomeBig : public test::CSewingWindowFixture {
    protected:
        // The tree is built anew under the kit's root, so that its cards
        // show and run their show callbacks.
        void up()
        {
            onUi([this] {
                sewing->init();
                window->close();
                window->buildLayout(root);
                sewing->onStartRunMode(0, 1);
                drain();
                // The mode deck shows a card once parameter 81 is known.
                setCombinationMode(0);
            });
        }
        // The control takes category choices once its main catalogue
        // reports to it, as its initialisation does on the machine; UI
        // thread.
        void takeCategories()
        {
            UICSew::CUICSewControl* control = window->getSewControl();
            control->getMainCatalog()->setCatalogCB(control);
            drain();
        }
        void down()
        {
            onUi([this] { sewing->deinit(); });
        }
        UIF::CUIFValueModel* screenModel() const { return window->getScreenModel(); }
        float screen() const { return screenModel()->getValue() - screenModel()->getMin(); }
        // Ticks of 50 ms until the exit slide has applied the value.
        void showScreen(int k)
        {
            screenModel()->setValue(screenModel()->getMin() + static_cast<float>(k));
            settle();
        }
        void settle()
        {
            for (int i = 0; i < 20; ++i) {
                queue->timerTick();
                drain();
            }
        }
        // A touch on the button through the kit's hit test, once what slides
        // in has come to rest.
        void press(const char* name)
        {
            settle();
            click(name);
        }
        UIF::CUIFWidget* shown(const char* deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            return d != nullptr && d->getCurrentCard() != nullptr ? d->getCurrentCard()->getWidget() : nullptr;
        }
        void setCombinationMode(int on)
        {
            window->getParamAdapter(PARI::SEW_MODE_IS_COMBINATION)
                ->onParameter(PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(static_cast<std::int32_t>(on)))));
            drain();
        }
        float value(const char* binding) const
        {
            UIF::CUIFValueModel* m = deck(binding)->getValueModel();
            return m->getValue() - m->getMin();
        }
    };

    // The slide-in, the exit fader, the mode deck over parameter 81 and the
    // minimise button from every card that can be up.
    TEST_F(UIMRXSewingHomeBig, TheScreenFollowsTheModeAndTheMinimiseButtonLeavesFromEveryCard)
    {
        up();
        onUi([this] {
            auto* faderModel = dynamic_cast<UIF::CUIFFader::CModel*>(screenModel());
            ASSERT_NE(faderModel, nullptr);
            // The mode swaps the card while the screen stays up.
            showScreen(1);
            setCombinationMode(1);
            EXPECT_EQ(shown("bigModeDeck"), built("cCard"));
            setCombinationMode(0);
            EXPECT_EQ(shown("bigModeDeck"), built("sCard"));
            EXPECT_FLOAT_EQ(screen(), 1.0F);
            showScreen(0);
            takeCategories();
            for (const char* from : { "single", "combination", "stick" }) {
                const std::string card = from;
                setCombinationMode(card == "combination" ? 1 : 0);
                showScreen(1);
                ASSERT_EQ(shown("screenDeck"), built("screen1")) << from;
                EXPECT_NE(faderModel->getExitFader(), nullptr) << "the slide-out is registered on show";
                EXPECT_EQ(shown("bigModeDeck"), built(card == "combination" ? "cCard" : "sCard")) << from;
                if (card == "stick") {
                    // The stick's source button stands on the personal
                    // program's list page.
                    press("sCat6");
                    press("sFileOpen");
                    press("sSourceUsb");
                    EXPECT_EQ(shown("sSourceDeck"), built("uCard"));
                }
                press("bigMinimise");
                settle();
                EXPECT_FLOAT_EQ(screen(), 0.0F) << "minimised from the " << from << " card";
                if (card == "stick") {
                    showScreen(1);
                    press("uSourceMachine");
                    EXPECT_EQ(shown("sSourceDeck"), built("sMachine"));
                }
            }
        });
        down();
    }

    // Which choices leave the screen, from the wiring table: every item of
    // the closing lists and the single-mode confirm key select screen 0 after
    // their own actions; folders and the combination card's lists but its
    // history stay.
    TEST_F(UIMRXSewingHomeBig, OnlyTheClosingListsAndTheSingleConfirmKeyLeaveTheScreen)
    {
        struct SList {
            const char* prefix;
            int items;
            bool closes;
        };
        const SList lists[] = { { "sPp", 24, true }, { "sPf", 6, false }, { "sPl", 36, true }, { "sFl", 24, false },
            { "sAl", 27, true }, { "sBl", 12, true }, { "sHl", 24, true }, { "cPp", 18, false }, { "cPf", 6, false },
            { "cPl", 27, false }, { "cFl", 18, false }, { "cAl", 27, false }, { "cBl", 9, false },
            { "cHl", 18, true }, { "u", 10, false } };
        std::map<std::string, int> leaving;
        int scrollLinks = 0;
        for (const char* late : sewing::kLateBindings) {
            const std::string text = late;
            const auto item = text.find("Item");
            if (item != std::string::npos && text.ends_with(" selects screenDeck+0"))
                ++leaving[text.substr(0, item)];
            const char first = text[0];
            if (text.find(" scroll ") != std::string::npos && (first == 's' || first == 'c' || first == 'u'))
                ++scrollLinks;
        }
        int closing = 0;
        for (const SList& l : lists) {
            EXPECT_EQ(leaving[l.prefix], l.closes ? l.items : 0) << l.prefix;
            closing += leaving[l.prefix];
        }
        EXPECT_EQ(closing, 141);
        EXPECT_EQ(scrollLinks, 30) << "fifteen lists, a back and a forward link each";
        const auto has = [](const char* text) {
            for (const char* late : sewing::kLateBindings)
                if (std::string(late) == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(has("sKeyConfirm selects screenDeck+0"));
        EXPECT_FALSE(has("cKeyConfirm selects screenDeck+0"));

        up();
        onUi([this, &lists] {
            for (const SList& l : lists) {
                auto* list = dynamic_cast<UIF::CUIFList*>(built((std::string(l.prefix) + "List").c_str()));
                ASSERT_NE(list, nullptr) << l.prefix;
                EXPECT_EQ(list->getItemCount(), l.items) << l.prefix;
            }
            // The confirm key leaves also with an empty field.
            showScreen(1);
            press("sSearch");
            EXPECT_EQ(shown("sTypeDeck"), built("sKeyCard"));
            EXPECT_STREQ(window->getSewControl()->getPatternNumberText()->getText(), "");
            press("sKeyConfirm");
            settle();
            EXPECT_FLOAT_EQ(screen(), 0.0F);
        });
        down();
    }

    // The grid's deviations, relative to the list.
    TEST_F(UIMRXSewingHomeBig, ItemsStandWhereTheGridDeviates)
    {
        struct SItem {
            const char* list;
            int index;
            int x;
            int y;
        };
        const SItem items[] = { { "sPpList", 23, 525, 242 }, { "sPpList", 22, 420, 240 }, { "sFlList", 12, 0, 161 },
            { "sFlList", 13, 105, 160 }, { "sFlList", 16, 420, 161 }, { "sFlList", 18, 0, 240 },
            { "cFlList", 12, 0, 161 }, { "cFlList", 16, 420, 161 }, { "sBlList", 5, 422, 80 },
            { "sBlList", 4, 210, 80 } };
        up();
        onUi([this, &items] {
            for (const SItem& i : items) {
                auto* list = dynamic_cast<UIF::CUIFList*>(built(i.list));
                ASSERT_NE(list, nullptr);
                UIF::CUIFWidget* button = list->getItemButton(i.index);
                ASSERT_NE(button, nullptr) << i.list << " " << i.index;
                // Item places stand as the table gives them, in the list.
                EXPECT_EQ(button->outerRect().left, i.x) << i.list << " " << i.index;
                EXPECT_EQ(button->outerRect().top, i.y) << i.list << " " << i.index;
            }
        });
        down();
    }

    // The personal pages and the sources of the single card: the personal
    // button of the single card resets the page, the combination card's
    // keeps it, and the sources leave it alone. (Which category is taken is
    // the sewing control's; only the buttons' own effects are checked.)
    TEST_F(UIMRXSewingHomeBig, ThePersonalPagesAndTheSourcesOfTheSingleCard)
    {
        up();
        onUi([this] {
            takeCategories();
            showScreen(1);
            press("sCat6");
            EXPECT_EQ(shown("sPersonalPageDeck"), built("sFileMenu"));
            press("sFileOpen");
            EXPECT_EQ(shown("sPersonalPageDeck"), built("sPersLists"));
            EXPECT_EQ(shown("sSourceButtonDeck"), built("sSourceButtons"));
            EXPECT_EQ(shown("cPersonalPageDeck"), built("cPersLists")) << "one page model for both cards";
            // The combination card's personal button, on that card.
            setCombinationMode(1);
            press("cCat6");
            EXPECT_FLOAT_EQ(value("sPersonalPageDeck"), 1.0F) << "the combination card keeps the page";
            setCombinationMode(0);
            press("sSourceUsb");
            EXPECT_EQ(shown("sSourceDeck"), built("uCard"));
            EXPECT_FLOAT_EQ(value("sPersonalPageDeck"), 1.0F) << "the source leaves the page alone";
            press("uSourceMachine");
            EXPECT_EQ(shown("sSourceDeck"), built("sMachine"));
            press("sSourceUsb");
            press("uBack");
            EXPECT_EQ(shown("sSourceDeck"), built("sMachine"));
            press("sPersBack");
            EXPECT_FLOAT_EQ(value("sPersonalPageDeck"), 0.0F) << "back to the file-handling menu";
            press("sFileOpen");
            press("sCat6");
            EXPECT_FLOAT_EQ(value("sPersonalPageDeck"), 0.0F) << "the personal button resets the page";
            // At the catalogue's top level the folder crumbs and the
            // folder-up buttons are hidden.
            for (const char* name : { "sPersFolderCrumb", "sPersFolderUp", "sCatFolderCrumb", "sCatFolderUp",
                     "cCatFolderUp", "cPersFolderUp", "uFolderUp", "uFolderCrumb" })
                EXPECT_FALSE(built(name)->isVisible()) << name;
        });
        down();
    }

    // The keypad: digits append, delete takes one, the field clears when
    // pressed and on every show; cancel and search-close ask for type 0,
    // which brings back the list shown before.
    TEST_F(UIMRXSewingHomeBig, TheKeypadEditsThePatternNumber)
    {
        up();
        onUi([this] {
            showScreen(1);
            press("sCat1");
        });
        onUi([this] {
            UIF::CUIFWidget* before = shown("sTypeDeck");
            UICUtil::CUIModelText* text = window->getSewControl()->getPatternNumberText();
            press("sSearch");
            ASSERT_EQ(shown("sTypeDeck"), built("sKeyCard"));
            EXPECT_EQ(shown("sSearchDeck"), built("sSearchClose"));
            for (const char* key : { "sKey1", "sKey2", "sKey0" })
                press(key);
            EXPECT_STREQ(text->getText(), "120");
            press("sKeyDelete");
            EXPECT_STREQ(text->getText(), "12");
            press("sKeyField");
            EXPECT_STREQ(text->getText(), "");
            press("sKey7");
            press("sKeyCancel");
            EXPECT_EQ(shown("sTypeDeck"), before);
            press("sSearch");
            EXPECT_STREQ(text->getText(), "") << "cleared when shown again";
            press("sSearchClose");
            EXPECT_EQ(shown("sTypeDeck"), before);
        });
        down();
    }

    // Each show of the alphabet card selects the selector's first button,
    // in both mode cards.
    TEST_F(UIMRXSewingHomeBig, TheCharacterTypeSelectorOpensOnUpperCase)
    {
        up();
        onUi([this] {
            showScreen(1);
            UIF::CUIFValueModel* type = window->getSewControl()->getSelectionTypeModel();
            for (const char* mode : { "s", "c" }) {
                const std::string m = mode;
                setCombinationMode(m == "c" ? 1 : 0);
                type->setValue(4);
                drain();
                ASSERT_EQ(shown((m + "TypeDeck").c_str()), built((m + "AlCard").c_str())) << mode;
                UIF::CUIFValueModel* selector = dynamic_cast<UIF::CUIFList*>(built((m + "Sel").c_str()))->getValueModel();
                EXPECT_FLOAT_EQ(selector->getMax() - selector->getMin(), 3.0F);
                EXPECT_FLOAT_EQ(selector->getValue(), 0.0F) << mode;
                // The catalogue holds no lower-case letter, digit or special
                // character: each of those keys is disabled and takes no
                // touch, the upper-case key stays enabled; the selector is
                // then moved as a found one would move it.
                for (const char* key : { "SelLower", "SelDigits", "SelSpecial" }) {
                    auto* button = dynamic_cast<UIF::CUIFClickable*>(built((m + key).c_str()));
                    ASSERT_NE(button, nullptr) << m + key;
                    EXPECT_FALSE(button->isEnabled()) << m + key;
                    press((m + key).c_str());
                    EXPECT_FLOAT_EQ(selector->getValue(), 0.0F) << m + key << ": nothing of its kind to show";
                }
                EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built((m + "SelUpper").c_str()))->isEnabled()) << mode;
                selector->setValue(2);
                drain();
                type->setValue(1);
                drain();
                type->setValue(4);
                drain();
                EXPECT_FLOAT_EQ(selector->getValue(), 0.0F) << mode << " shown again";
                type->setValue(1);
                drain();
            }
        });
        down();
    }

    // The action bar's stepping over a stand-in for the pattern position
    // (-1 the whole combination, then patterns 0 to 2): previous stops at
    // -1, next at the last pattern, neither wraps.
    TEST_F(UIMRXSewingHomeBig, ThePatternStepsStopAtTheWholeCombinationAndTheLastPattern)
    {
        up();
        onUi([this] {
            auto* position = new UIF::CUIFDefaultValueModel();
            position->addRef();
            position->setMin(-1);
            position->setMax(2);
            position->setValue(0);
            auto* previous = dynamic_cast<UIF::CUIFValueButton*>(built("cPrevPattern"));
            auto* next = dynamic_cast<UIF::CUIFValueButton*>(built("cNextPattern"));
            ASSERT_NE(previous, nullptr);
            ASSERT_NE(next, nullptr);
            previous->setValueModel(position);
            next->setValueModel(position);
            struct SStep {
                const char* button;
                float after;
            };
            const SStep steps[] = { { "cPrevPattern", -1 }, { "cPrevPattern", -1 }, { "cNextPattern", 0 },
                { "cNextPattern", 1 }, { "cNextPattern", 2 }, { "cNextPattern", 2 } };
            // The action bar of the combination card.
            setCombinationMode(1);
            showScreen(1);
            for (const SStep& st : steps) {
                press(st.button);
                EXPECT_FLOAT_EQ(position->getValue(), st.after) << st.button;
            }
            previous->setValueModel(nullptr);
            next->setValueModel(nullptr);
            position->release();
        });
        down();
    }

    TEST_F(UIMRXSewingHomeBig, TheTreeCarriesItsFlagsViewNamesAndStripStyle)
    {
        up();
        onUi([this] {
            for (const char* name : { "screen1", "bigModeDeck", "sCard", "sSourceDeck", "sMachine", "sHome", "uCard",
                     "cCard", "cHome", "sTypeDeck", "cTypeDeck", "sPlCard", "cHlCard", "sKeyCard" })
                EXPECT_TRUE(built(name)->hasStatus(0x8000)) << name;
            auto* strip = dynamic_cast<UIF::CUIFList*>(built("cPatternStrip"));
            ASSERT_NE(strip, nullptr);
            EXPECT_NE(strip->getStyle() & 0x4000U, 0U);
            ASSERT_EQ(strip->getItemCount(), 7);
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(strip->getItemButton(i)->getName(), std::string("CombiHorizontalActionView")) << i;
            // The combination history list is taller than its holder.
            EXPECT_EQ(built("cHlList")->outerRect().height(), 320);
            EXPECT_EQ(built("cHlHolder")->outerRect().height(), 240);
        });
        down();
    }

    // Where the breadcrumbs of the storing screens overlap, the one built
    // later lies in front: the delete screen's machine page builds the
    // folder, the operation and then the first breadcrumb, every other page
    // the first one first.
    TEST_F(UIMRXSewingHomeBig, TheStoringScreensBreadcrumbsLieInFrontInTheirBuildOrder)
    {
        struct SPage {
            const char* page;
            std::vector<std::string> frontToBack;
        };
        const SPage pages[] = {
            { "dMachine", { "dFirst", "dOpHolder", "dFolderHolder" } },
            { "dUsb", { "dUFolderHolder", "dUOpHolder", "dUFirst" } },
            { "vMachine", { "vFolderHolder", "vOpHolder", "vFirst" } },
            { "vUsb", { "vUFolderHolder", "vUOpHolder", "vUFirst" } },
            { "screen4", { "lOpHolder", "lFirst" } },
            { "screen5", { "wOpHolder", "wFirst" } },
            { "screen6", { "xOpHolder", "xFirst" } },
        };
        up();
        onUi([&] {
            for (const SPage& p : pages) {
                std::vector<std::string> seen;
                for (PegThing* child = built(p.page)->first(); child != nullptr; child = child->next())
                    for (const std::string& name : p.frontToBack)
                        if (child == built(name.c_str()))
                            seen.push_back(name);
                EXPECT_EQ(seen, p.frontToBack) << p.page;
            }
        });
        down();
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // The ways out of the personal pattern and stored combination screens,
    // from the wiring table, and the buttons that act on release.
    TEST_F(UIMRXSewingHomeBig, TheStoringScreensLeaveByTheirColumnsLeaveButtonsAndSavedEntries)
    {
        const auto has = [](const std::string& text) {
            for (const char* late : sewing::kLateBindings)
                if (text == late)
                    return true;
            return false;
        };
        for (const char* button : { "dColumn", "dUColumn", "dLeave", "dULeave", "dMinimise", "dUMinimise", "vColumn",
                 "vUColumn", "vLeave", "vULeave", "vCancel", "vUCancel", "vSavedOk", "lColumn", "lLeave", "lMinimise",
                 "lItem0", "lItem7", "wColumn", "wLeave", "wCancel", "wSaved", "xColumn", "xLeave", "xMinimise" })
            EXPECT_TRUE(has(std::string(button) + " selects screenDeck+0")) << button;
        for (const char* button : { "dCat1", "dUCat1", "lCat1" })
            EXPECT_TRUE(has(std::string(button) + " selects screenDeck+1")) << button;
        for (const char* button : { "dCat2", "xItem0", "wItem0", "vConfirm", "wConfirm" })
            EXPECT_FALSE(has(std::string(button) + " selects screenDeck+0")) << button;
        up();
        onUi([this] {
            int previews = 0;
            for (const char* name : { "wReadyPreview", "wSavingPreview", "wSavedPreview", "vReadyPreview" })
                previews += std::string(built(name)->getName() != nullptr ? built(name)->getName() : "")
                    == "SaveCombiView";
            EXPECT_EQ(previews, 3);
            // Released, not pressed: the style word 0 and the cleared frame bit.
            for (const char* name : { "vConfirm", "vCancel", "wConfirm", "wCancel", "vUConfirm", "vUCancel" })
                EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(built(name))->firesOnPress()) << name;
            EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built("vReady"))->firesOnPress());
            EXPECT_FALSE(built("vReadyCard")->hasStatus(0x8000));
            EXPECT_FALSE(built("wSavedCard")->hasStatus(0x8000));
            for (const char* name : { "vSavingCard", "vSavedCard", "wReadyCard", "wSavingCard", "screen2", "dMachine",
                     "dUsb", "screen6" })
                EXPECT_TRUE(built(name)->hasStatus(0x8000)) << name;
            // The column button is made last, so it lies over the category
            // buttons and takes every touch in the column.
            EXPECT_EQ(built("dHome")->first(), built("dColumn"));
        });
        down();
    }

    // The saved entries click themselves once, after 300 ms on screen 3 and
    // 600 ms on screen 5; hiding the entry before stops the timer, and a
    // window closed meanwhile runs nothing.
    TEST_F(UIMRXSewingHomeBig, TheSavedEntriesClickThemselvesOnTheVirtualClockUnlessHiddenBefore)
    {
        struct SCase {
            int screen;
            const char* saved;
            int ticks; // until the click
            int hideAfter; // ticks; -1: stays shown
        };
        const SCase cases[] = { { 3, "vSavedOk", 6, -1 }, { 3, "vSavedOk", 6, 5 }, { 5, "wSaved", 12, -1 },
            { 5, "wSaved", 12, 11 } };
        up();
        for (const SCase& c : cases) {
            onUi([this, &c] {
                showScreen(c.screen);
                if (c.screen == 3)
                    press("vSrcMachine");
                UIF::CUIFValueModel* progress = window->getSewControl()->getSaveProgressModel();
                progress->setValue(2);
                drain();
                auto* faderModel = dynamic_cast<UIF::CUIFFader::CModel*>(screenModel());
                const auto clicked = [&] {
                    return faderModel->getExitFader() != nullptr && faderModel->getExitFader()->isRunning();
                };
                int tick = 0;
                for (; tick < c.ticks - 1; ++tick) {
                    if (tick == c.hideAfter)
                        break;
                    queue->timerTick();
                    drain();
                }
                EXPECT_FALSE(clicked()) << c.saved << " before its time";
                if (c.hideAfter >= 0) {
                    progress->setValue(0);
                    drain();
                }
                for (int i = 0; i < 3; ++i) {
                    queue->timerTick();
                    drain();
                }
                EXPECT_EQ(clicked(), c.hideAfter < 0) << c.saved << " hidden after " << c.hideAfter;
                settle();
                progress->setValue(0);
                showScreen(0);
            });
        }
        // The screen left by its leave button a tick before the click: the
        // slide out runs its 500 ms (10 ticks) undisturbed, no click cuts it.
        for (const SCase& c : { cases[0], cases[2] }) {
            onUi([this, &c] {
                showScreen(c.screen);
                UIF::CUIFValueModel* progress = window->getSewControl()->getSaveProgressModel();
                progress->setValue(2);
                drain();
                for (int tick = 0; tick < c.ticks - 1; ++tick) {
                    queue->timerTick();
                    drain();
                }
                // At once, without waiting for the screen to come to rest.
                click(c.screen == 3 ? "vLeave" : "wLeave");
                for (int tick = 0; tick < 5; ++tick) {
                    queue->timerTick();
                    drain();
                }
                EXPECT_FLOAT_EQ(screen(), static_cast<float>(c.screen)) << c.saved << ": still sliding out";
                settle();
                EXPECT_FLOAT_EQ(screen(), 0.0F);
                progress->setValue(0);
                drain();
            });
        }
        // Closed 100 ms after the saved card shows: the timer goes with the
        // widget.
        onUi([this] {
            showScreen(3);
            window->getSewControl()->getSaveProgressModel()->setValue(2);
            drain();
            queue->timerTick();
            queue->timerTick();
            sewing->deinit();
            drain();
            for (int i = 0; i < 10; ++i) {
                queue->timerTick();
                drain();
            }
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    // Items, confirm and the new-entry buttons take no press while the
    // sewing control allows no selection (type 6).
    TEST_F(UIMRXSewingHomeBig, TheStoringButtonsAreInertWithoutSelection)
    {
        up();
        onUi([this] {
            const char* names[] = { "lItem0", "wItem0", "xItem0", "wConfirm", "wReady", "vConfirm", "vReady",
                "cDelete", "sSelUpper" };
            for (const char* name : names)
                EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built(name))->isEnabled()) << name;
            window->getSewControl()->getSelectionTypeModel()->setValue(6);
            drain();
            ASSERT_FLOAT_EQ(window->getSewControl()->getSelectionTypeModel()->getValue(), 6.0F);
            for (const char* name : names)
                EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(built(name))->isEnabled()) << name;
        });
        down();
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // A stick device that records the kinds it is asked for and keeps the
    // completion action, which the test runs as the device would after a
    // file read.
    class CRecordingStick : public UICSew::CUICSewUSBStickDevice {
    public:
        ~CRecordingStick() override { UIF::dropReference(completion); }
        UICUtil::CUIStorageDeviceCatalog* getCatalog() override { return nullptr; }
        void runAction(std::int32_t kind, UIF::IUIFActionCB* action) override
        {
            kinds.push_back(kind);
            if (kind == eSetCompletion)
                UIF::assignReference(completion, action);
        }
        void fileRead()
        {
            if (completion != nullptr)
                completion->execute(nullptr);
            UIF::dropReference(completion);
        }
        std::vector<std::int32_t> kinds;
        UIF::IUIFActionCB* completion = nullptr;
    };

    class CStickFactory : public UICSew::CUICSewWin::IPartsFactory {
    public:
        UICSew::CUIStitchEditor* createStitchEditor(UICSew::CUICSewWin&) override { return nullptr; }
        void releaseStitchEditor(UICSew::CUIStitchEditor*) override {}
        UICSew::CUICSewUSBStickDevice* createUsbStickDevice(UICUtil::CUIStorageDeviceCatalog*,
            UICSew::IUICSewStitchSnapshotCombination*, UICSew::CUIStitchEditor*) override
        {
            stick = new CRecordingStick();
            return stick;
        }
        void deleteUsbStickDevice(UICSew::CUICSewUSBStickDevice* device) override
        {
            delete device;
            stick = nullptr;
        }
        CRecordingStick* stick = nullptr;
    };

    class UIMRXSewingHomeBigStick : public UIMRXSewingHomeBig {
    protected:
        void SetUp() override
        {
            UICSew::CUICSewWin::setPartsFactory(&factory);
            UIMRXSewingHomeBig::SetUp();
        }
        void TearDown() override
        {
            UIMRXSewingHomeBig::TearDown();
            UICSew::CUICSewWin::setPartsFactory(nullptr);
        }
        std::vector<std::int32_t> kinds() { return std::exchange(factory.stick->kinds, {}); }
        CStickFactory factory;
    };

    // The stick pages put the device into their mode when shown; the
    // enlarged home menu's stick card and the save page install the way
    // back to the main sewing screen, which the device runs after a read.
    TEST_F(UIMRXSewingHomeBigStick, TheStickPagesRunTheDevicesActionsInOrder)
    {
        up();
        onUi([this] {
            ASSERT_NE(factory.stick, nullptr);
            showScreen(1);
            takeCategories();
            press("sCat6");
            kinds();
            press("sFileOpen");
            press("sSourceUsb");
            EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0, 4 })) << "load mode, then the way back";
            press("uSourceMachine");
            EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 0 })) << "load mode again on hide";
            factory.stick->fileRead();
            settle();
            EXPECT_FLOAT_EQ(screen(), 0.0F) << "a read file closes the screen";

            showScreen(2);
            press("dSrcUsb");
            EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 2 })) << "delete mode";
            showScreen(0);
            showScreen(3);
            press("vSrcUsb");
            EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 1, 4 })) << "save mode, then the way back";
            press("vUConfirm");
            EXPECT_EQ(kinds(), (std::vector<std::int32_t> { 3 }));
        });
        down();
    }

} // namespace
} // namespace UIMRX
