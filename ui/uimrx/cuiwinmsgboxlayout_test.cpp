/*
 * Shows boxes by their type number and checks the tree they build, places and faces, the result of
 * each button, the keyboards, the parameters written and the drawn pixels. show() queues a script
 * and blocks in showMsgBox; each wait of the box's loop runs one step, which finds widgets by name
 * with need() and touches them with click(). The last step has to close the box, and show()
 * reports steps left over. The later fixtures put a recorder of parameter changes, an archive of
 * plain faces or a screen that checks words on top of the same loop.
 */
#include "ui/uimrx/cuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/paramids.h"
#include "parameters/pari/pariregistration.h"
#include "peg/PegMessageQueue.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/wordcheck.h"
#include "ui/uici/uiciregistration.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIMRX {
namespace {

    using UICUtil::IUIWinMsgBox;
    using Step = std::function<void(CUIWinMsgBox&)>;

    // The image a state of the widget shows as its background; empty when
    // none.
    std::string face(UIF::CUIFWidget* widget, std::int32_t state)
    {
        // A missing widget gives the same empty string as a missing image, so a comparison with ""
        // passes for either; need() is what reports the missing widget.
        UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->findVisualAspect(state) : nullptr;
        UIF::CUIFBitmapDescriptor* bitmap = aspect != nullptr ? aspect->findBackgroundBitmap() : nullptr;
        auto* provider
            = bitmap != nullptr ? dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(bitmap->getProvider()) : nullptr;
        return provider != nullptr ? provider->getName() : std::string();
    }

    // The place of the widget on the screen.
    PegRect onScreen(UIF::CUIFWidget* widget)
    {
        // Positions are relative to the parent, so they are summed up the chain until an ancestor
        // is no CUIFWidget. The edges of the result are inclusive: a button of 130 by 60 at 430,
        // 390 ends at 559, 449.
        int x = 0;
        int y = 0;
        for (PegThing* thing = widget; thing != nullptr; thing = thing->parent()) {
            auto* w = dynamic_cast<UIF::CUIFWidget*>(thing);
            if (w == nullptr)
                break;
            x += w->getPosition().x;
            y += w->getPosition().y;
        }
        return PegRect(x, y, x + widget->getWidth() - 1, y + widget->getHeight() - 1);
    }

    // A std::string can't be made from a null pointer, so a missing model, a missing provider and
    // a null text all read as the empty string.
    std::string text(UIF::CUIFPresentationModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "";
    }

    // Pressed and let go at the clickable's centre through the kit's hit
    // test, as the window sends a touch; the touch must reach it.
    void click(UIF::CUIFWidget* widget)
    {
        // The ASSERT macros return from click() only, not from the step that called it. After a
        // failed click the step goes on, and a box that should have closed stays open until the
        // script runs out.
        ASSERT_NE(widget, nullptr);
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
        ASSERT_NE(clickable, nullptr);
        PegPresentationManager* root = PegThing::presentationManager();
        ASSERT_FALSE(clickable->clipRect().isEmpty()) << "not on the screen";
        const PegRect& r = clickable->clipRect();
        // The centre of the clip rectangle, so a widget that is partly hidden is touched where it
        // can be seen. A clip with left 430 and width 130 is touched at x = 430 + 65 = 495.
        const PegPoint at { static_cast<std::int16_t>(r.left + r.width() / 2),
            static_cast<std::int16_t>(r.top + r.height() / 2) };
        // Asked before the touch is sent, so that a covered widget fails here with a message
        // instead of pressing whatever lies on top of it.
        ASSERT_EQ(test::clickableAt(root, at), clickable) << "the touch at its centre reaches another";
        for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp })
            UICI::test::touchThroughKit(at, type);
    }

    bool enabled(UIF::CUIFWidget* widget)
    {
        // False for a widget without a presentation model as well as for a disabled one; a caller
        // that accepts a widget without a model has to test for that itself.
        return widget != nullptr && widget->getPresentationModel() != nullptr
            && widget->getPresentationModel()->isEnabled();
    }

    void collect(PegThing* under, std::vector<UIF::CUIFWidget*>& out)
    {
        // Goes depth first in sibling order, each widget ahead of its children. Things that are no
        // widgets are not listed, but their children are still looked at; the starting thing
        // itself is not added.
        for (PegThing* child = under->first(); child != nullptr; child = child->next()) {
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(child))
                out.push_back(widget);
            collect(child, out);
        }
    }

    // A list of languages, each a plain item.
    class CLanguages : public UIF::CUIFDefaultValueModel {
    public:
        explicit CLanguages(int count)
        {
            // The values run from 0 to count - 1, one for each language: 17 languages give a
            // maximum of 16.
            setMin(0.0F);
            setMax(static_cast<float>(count - 1));
            // The item model is reference counted. The reference taken here is given back in the
            // destructor.
            UIF::assignReference(
                mItem, static_cast<UIF::CUIFPresentationModel*>(new UIF::CUIFDefaultPresentationModel()));
        }
        ~CLanguages() override { UIF::dropReference(mItem); }
        // The same model for whatever value is asked, so all languages share one item state.
        UIF::CUIFPresentationModel* getItemModel(float) override { return mItem; }

    private:
        UIF::CUIFPresentationModel* mItem = nullptr;
    };

    // Only the models the setup box asks of the bitmap stream factory.
    class CFactory : public UIF::IUIFBitmapStreamFactory {
    public:
        UIF::CUIFValueModel* createLanguagesModel() override { return new CLanguages(languages); }
        UIF::CUIFValueModel* createThemesModel() override { return new UIF::CUIFDefaultValueModel(); }
        UIF::CUIFValueModel* createTexturesModel() override { return new UIF::CUIFDefaultValueModel(); }
        const std::uint8_t* getPlaceholderBitmap(const char*, std::uint32_t& length) override
        {
            // A null pointer with length zero means no placeholder. With hasBitmap() false and
            // openBitmap() null as well, this factory supplies models but no pictures.
            length = 0;
            return nullptr;
        }
        UIF::IUIFStreamReader* openBitmap(const char*) override { return nullptr; }
        bool hasBitmap(const char*) override { return false; }
        void setLanguage(const char*) override {}
        // One more than the sixteen a page of the list holds, so there is a second page with a
        // single item. The paging test depends on that.
        int languages = 17;
    };

    // The real factory of the boxes; while a box is open the kit's wait
    // runs the next step of the script with the outermost box.
    class UIMRXMsgBoxLayout : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            // The send actions find their classes by name.
            UICI::registerMessages();
            PARI::registerMessages();
            onUi([this] {
                IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
                queue->setWaitFunction([this] {
                    if (steps.empty()) {
                        ADD_FAILURE() << "a box is open and the script is over";
                        if (outer != nullptr)
                            outer->close();
                        return;
                    }
                    // Taken off the queue before it runs, so a wait that happens inside the step
                    // finds the next one in front.
                    Step step = std::move(steps.front());
                    steps.pop_front();
                    // outer is filled by showMsgBox and goes back to null once the box has
                    // answered, so it is read anew for each step. When the cast fails, the
                    // assertion leaves the wait function and the step is dropped without having
                    // run.
                    auto* box = dynamic_cast<CUIWinMsgBox*>(outer);
                    ASSERT_NE(box, nullptr);
                    step(*box);
                    // A step's touch ran what it posted, the box's close too:
                    // the box's loop waits for a message before it looks
                    // whether its box has closed.
                    if (queue->isEmpty())
                        queue->fold(PegMessage(PegMessage::draw, root));
                });
            });
            // The bitmap stream factory is cleared for all tests of the fixture, because the setup
            // box test puts its own one in place.
            atKitEnd([this] {
                onUi([this] {
                    IUIWinMsgBox::uninstallFactory();
                    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
                });
            });
        }

        // Shows a box; its result once the steps have closed it.
        std::int32_t show(std::int32_t type, const std::string& message, std::vector<Step> script,
            const PARI::CParameterPtr& value = {}, const std::string& allowed = "")
        {
            // The script has to be complete before the box opens: showMsgBox returns only when the
            // box has answered, and the wait function uses up the steps in the meantime.
            steps.assign(script.begin(), script.end());
            const std::int32_t result = IUIWinMsgBox::showMsgBox(type, message, value, &outer, allowed);
            EXPECT_TRUE(steps.empty()) << steps.size() << " step(s) left when the box closed";
            // The steps may hold references to locals of the calling test, so none is kept beyond
            // this call.
            steps.clear();
            // Runs what the closing has posted, so that the window is off the root before the test
            // opens its next box.
            drain();
            return result;
        }

        // The widgets on the screen: the shown cards of every open box.
        std::vector<UIF::CUIFWidget*> top()
        {
            // Collected afresh for each call, since opening or closing a box changes the tree.
            std::vector<UIF::CUIFWidget*> all;
            collect(root, all);
            return all;
        }

        std::deque<Step> steps;
        IUIWinMsgBox* outer = nullptr;
    };

    std::int32_t intOf(const PARI::CParameterPtr& parameter)
    {
        // No test expects -999, so a missing or non-integer value turns up as a failed comparison
        // rather than a null access.
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && value->isInt() ? value->getInt() : -999;
    }

    UIF::CUIFWidget* need(CUIWinMsgBox& box, const std::string& name)
    {
        // Finds the widgets of cards that are not in front too, since the tree holds every card
        // whatever type was opened. A missing name is reported, but null is still returned and the
        // step goes on.
        UIF::CUIFWidget* widget = box.findBuilt(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // ---- the tree

    TEST_F(UIMRXMsgBoxLayout, TheTreeHoldsEveryCardByItsTagWithItsNamesPlacesAndFaces)
    {
        onUi([this] {
            show(2, "Really?", { [](CUIWinMsgBox& box) {
                UIF::CUIFWidget* layout = need(box, "root");
                EXPECT_EQ(onScreen(layout), PegRect(0, 0, 799, 479));
                EXPECT_EQ(face(layout, 0), "SWGBACKGROUND");
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "boxDeck"));
                ASSERT_NE(deck, nullptr);
                EXPECT_STREQ(deck->getName(), "default");
                std::vector<int> tags;
                for (std::size_t i = 0; i < deck->getCardCount(); ++i)
                    tags.push_back(static_cast<int>(deck->getCard(i)->getWidget()->getTag()));
                // The tag is the box type, while the order is the deck's own: type 5 sits at index
                // 1. There is no tag 3 or 16, which is why boxes of those types show the root
                // alone.
                EXPECT_EQ(tags, (std::vector<int> { 0, 5, 2, 7, 9, 1, 6, 10, 11, 12, 13, 14, 17 }));
                EXPECT_EQ(deck->getValueModel()->getMax(), 12.0F) << "one value a card";
                // The model holds the box type and not a card index. Types 13, 14 and 17 lie above
                // the maximum of 12, so the model has to take a value outside its range for their
                // cards to be found.
                EXPECT_EQ(deck->getValueModel()->getValue(), 2.0F) << "the box type is not clamped";
                ASSERT_NE(deck->getCurrentCard(), nullptr);
                EXPECT_EQ(deck->getCurrentCard()->getWidget(), need(box, "card2"));

                // Status 0x8000 on every widget with children and on no leaf.
                for (const auto& [name, widget] : box.getBuiltWidgets()) {
                    // Decks and lists count by their class, because an empty one has no child that
                    // would mark it as a container.
                    const bool container = widget->first() != nullptr
                        || dynamic_cast<UIF::CUIFCardDeck*>(widget) != nullptr
                        || dynamic_cast<UIF::CUIFList*>(widget) != nullptr;
                    EXPECT_EQ(widget->hasStatus(CUIWinMsgBox::kFullScreen), container) << name;
                }

                for (const char* name : { "kb5Pages", "kb13Pages", "kb5Field", "kb13Field" })
                    EXPECT_STREQ(need(box, name)->getName(), "list") << name;
                EXPECT_STREQ(need(box, "tap10")->getName(), "self");
                for (const char* name : { "picture7", "picture12" })
                    EXPECT_STREQ(need(box, name)->getName(), "_noPlayPauseDecoration") << name;

                EXPECT_EQ(need(box, "language6Mark")->getPosition(), (PegPoint { 139, 7 }));

                // The frame flag kept on the picture boxes' buttons only.
                auto framed = [&](const char* name) {
                    // A widget that is no clickable also gives false, so the EXPECT_FALSE lines
                    // say nothing about its class.
                    auto* clickable = dynamic_cast<UIF::CUIFClickable*>(need(box, name));
                    return clickable != nullptr && (clickable->getStyle() & UIF::CUIFClickable::kStyleFireOnPress) != 0;
                };
                EXPECT_TRUE(framed("close7"));
                EXPECT_TRUE(framed("confirm12"));
                EXPECT_FALSE(framed("close0"));
                EXPECT_FALSE(framed("cancel2"));

                // The face pairs of normal and pressed.
                struct SFaces {
                    const char* name;
                    const char* normal;
                    const char* pressed;
                };
                // State 0 is read as the normal face and state 6 as the pressed one. The two names
                // are joined with a space so that one comparison covers both. The hoop item fills
                // the same two states with its dimmed and selected pictures.
                for (const SFaces& pair :
                    std::vector<SFaces> {
                        { "cancel2", "BUTTONPANELCANCELATIONBIGNORMAL", "BUTTONPANELCANCELATIONBIGPRESSED" },
                        { "confirm0Button", "BUTTONPANELCONFIRMATIONBIGNORMAL", "BUTTONPANELCONFIRMATIONBIGPRESSED" },
                        { "close1", "BUTTONPANELCLOSENORMAL", "BUTTONPANELCLOSEPRESSED" },
                        { "kb5Confirm", "BUTTONPANELCONFIRMATIONMEDIUMNORMAL", "BUTTONPANELCONFIRMATIONMEDIUMPRESSED" },
                        { "digit7", "BUTTONPANELKEYBOARD7NORMAL", "BUTTONPANELKEYBOARD7PRESSED" },
                        { "backspace6", "INPUTFIELDACTIONBARDELSMALLNORMAL", "INPUTFIELDACTIONBARDELSMALLPRESSED" },
                        { "hoopItem", "BUTTONPANELHOOPSELECTIONDIMMED", "BUTTONPANELHOOPSELECTIONSELECTED" },
                    })
                    EXPECT_EQ(face(need(box, pair.name), 0) + " " + face(need(box, pair.name), 6),
                        std::string(pair.normal) + " " + pair.pressed)
                        << pair.name;
                EXPECT_EQ(face(need(box, "card14"), 0), "PANELMESSAGEENTERSERIALALTERNATE");
                EXPECT_EQ(face(need(box, "serialError2"), 0), "") << "the main deck shows error 1 only";
                EXPECT_EQ(face(need(box, "serialGroupError3"), 0), "SERIALERRORMESSAGEINVALIDNUMBER");

                // The character keys, each with its label's add-text action.
                auto keys = [&](const std::string& prefix) {
                    // Keys are told by their shape: an action button of 70 by 70 whose normal
                    // aspect has a text provider. A button of that size that shows only a picture
                    // is not counted.
                    int count = 0;
                    for (const auto& [name, widget] : box.getBuiltWidgets()) {
                        auto* key = dynamic_cast<UIF::CUIFActionButton*>(widget);
                        if (name.starts_with(prefix) && key != nullptr && key->getWidth() == 70
                            && key->getHeight() == 70
                            && key->findVisualAspect(0)->getTextDescriptor()->getTextProvider() != nullptr)
                            ++count;
                    }
                    return count;
                };
                EXPECT_EQ(keys("kb5"), 152);
                EXPECT_EQ(keys("kb13"), 115);
                // Ends the box without a touch, so it works whichever card is in front. The result
                // is of no interest here, as show()'s return value is dropped.
                box.confirm(IUIWinMsgBox::kResultCancelled);
            } });
        });
    }

    TEST_F(UIMRXMsgBoxLayout, EachWidgetStandsAtItsPlaceOnTheScreen)
    {
        struct SPlace {
            std::int32_t type;
            const char* name;
            PegRect place;
            // The selector button to touch first when the widget stands on a keyboard page that is
            // not in front at opening; null when the card shows the widget at once.
            const char* page;
        };
        // The digit places follow the grid that enter() computes further down. For the 5, x is 294
        // + 70 * 1 = 364 and y is 154 + 60 * 1 = 214; with a size of 70 by 60 the key ends at 433,
        // 273.
        for (const SPlace& spot : std::vector<SPlace> {
                 { 2, "cancel2", PegRect(430, 390, 559, 449), nullptr },
                 { 2, "confirm2", PegRect(565, 390, 694, 449), nullptr },
                 { 7, "close7", PegRect(663, 50, 728, 118), nullptr },
                 { 0, "close0", PegRect(659, 0, 724, 68), nullptr },
                 { 6, "digit5", PegRect(364, 214, 433, 273), nullptr },
                 { 6, "digit0", PegRect(364, 334, 433, 393), nullptr },
                 { 13, "kb13Upper1Row0_6", PegRect(505, 85, 574, 154), nullptr },
                 { 5, "kb5Digits1Row1_5", PegRect(435, 155, 504, 224), "kb5Select3" },
                 { 14, "serialField2", PegRect(392, 323, 697, 378), nullptr },
             }) {
            SCOPED_TRACE(spot.name);
            onUi([&] {
                show(spot.type, "", { [&](CUIWinMsgBox& box) {
                    if (spot.page != nullptr)
                        click(need(box, spot.page));
                    // need() has already reported a missing widget; the test for null only keeps
                    // onScreen() from reading through it.
                    if (UIF::CUIFWidget* widget = need(box, spot.name)) {
                        EXPECT_EQ(onScreen(widget), spot.place);
                    }
                    box.confirm(IUIWinMsgBox::kResultCancelled);
                } });
            });
        }
    }

    // ---- results

    TEST_F(UIMRXMsgBoxLayout, EachButtonAnswersTheResultOfItsCard)
    {
        struct SCase {
            std::int32_t type;
            const char* button;
            std::int32_t result;
        };
        // The close button does not answer the same on each card: on types 0 and 17 it gives 0, as
        // confirming does, while on types 1, 2, 11 and 12 it gives 1. A new card needs its own
        // entry here.
        for (const SCase& c : std::vector<SCase> { { 0, "confirm0Button", 0 }, { 0, "close0", 0 }, { 1, "close1", 1 },
                 { 1, "cancel1", 1 }, { 2, "confirm2", 0 }, { 2, "cancel2", 1 }, { 2, "close2", 1 },
                 { 7, "confirm7", 0 }, { 7, "cancel7", 1 }, { 12, "close12", 1 }, { 10, "tap10", 0 },
                 { 17, "close17", 0 }, { 11, "languageClose", 1 } }) {
            SCOPED_TRACE(std::to_string(c.type) + " " + c.button);
            onUi([&] {
                EXPECT_EQ(show(c.type, "text", { [&](CUIWinMsgBox& box) { click(need(box, c.button)); } }), c.result);
            });
        }
    }

    // Every button of every card of the box takes a touch inside it through
    // the kit's hit test.
    TEST_F(UIMRXMsgBoxLayout, EveryClickableOfEveryCardTakesATouchInsideIt)
    {
        onUi([&] {
            // The type only decides which card is in front at first. The walk starts at the
            // layout, so it also takes in the cards of the other types.
            show(0, "text", { [&](CUIWinMsgBox& box) {
                auto* top = dynamic_cast<UIF::CUIFWidget*>(root->first()->first());
                ASSERT_NE(top, nullptr);
                test::CTouchReach reach(root, box.getBuiltWidgets(), [this] { drain(); });
                const test::SReach found = reach.walk(top);
                EXPECT_EQ(found.covered, std::set<test::SCovered> {}) << test::describe(found.covered);
                // A lower bound on the touches, because a walk that reached nothing would also
                // find nothing covered.
                EXPECT_GT(found.touched, 20);
                box.close();
            } });
        });
    }

    TEST_F(UIMRXMsgBoxLayout, ABoxWithoutButtonsEndsOnlyWithACloseRequestOfBoxIdZero)
    {
        // Type 9 has a card, 16 and 3 have none.
        for (std::int32_t type : { 9, 16, 3 }) {
            SCOPED_TRACE(type);
            onUi([&] {
                UICI::CMsgUICMessageBoxClose other;
                other.mBoxId = 1;
                // Left with the id a new message has, the zero that ends this box; the other
                // message asks for box 1 and must have no effect.
                UICI::CMsgUICMessageBoxClose mine;
                // Starts false, so the check after the call also fails when the second step has
                // not run.
                bool stillShown = false;
                bool cardShown = true;
                EXPECT_EQ(show(type, "notice",
                              { [&](CUIWinMsgBox& box) {
                                   auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "boxDeck"));
                                   cardShown = deck->getCurrentCard() != nullptr;
                                   box.onMessage(other);
                               },
                                  [&](CUIWinMsgBox& box) {
                                      // Looked at in a step of its own: between the two steps the
                                      // box's loop handles a message, and it would have ended
                                      // there if the request for box 1 had closed the box.
                                      stillShown = box.isShown();
                                      box.onMessage(mine);
                                  } }),
                    IUIWinMsgBox::kResultCancelled);
                EXPECT_TRUE(stillShown) << "a positive id is another box's";
                EXPECT_EQ(cardShown, type == 9) << "a type without a card shows the root only";
            });
        }
    }

    TEST_F(UIMRXMsgBoxLayout, APageReferenceShowsThroughTheTextModelAndASecondShowDoesNotBuild)
    {
        onUi([this] {
            show(0, "htm://m33.htm", { [](CUIWinMsgBox& box) {
                UIF::CUIFWidget* message = need(box, "message0");
                // The message widget must share the box's own text model here, so the pointers are
                // compared and not the texts.
                EXPECT_EQ(message->getPresentationModel(), box.getValueTextModel());
                UIF::CUIFWidget* root = need(box, "root");
                // The box is already open, so show() has to return without a second loop: another
                // loop would wait, and each wait takes a step from the script. Until a button has
                // answered, the stored result is the cancelled one.
                EXPECT_EQ(box.show(), IUIWinMsgBox::kResultCancelled) << "the stored result";
                // Compared by pointer with the root found before the call, since a layout built a
                // second time would be another object.
                EXPECT_EQ(box.findBuilt("root"), root) << "no second layout";
                click(need(box, "confirm0Button"));
            } });
            show(1, "plain", { [](CUIWinMsgBox& box) {
                EXPECT_EQ(text(need(box, "message1")->getPresentationModel()), "plain");
                click(need(box, "cancel1"));
            } });
        });
    }

    // ---- keyboards

    TEST_F(UIMRXMsgBoxLayout, AllowedCharactersEnableTheirKeysOnly)
    {
        onUi([this] {
            show(5, "", { [](CUIWinMsgBox& box) {
                int letters = 0;
                for (const auto& [name, widget] : box.getBuiltWidgets()) {
                    if (!name.starts_with("kb5Upper") && !name.starts_with("kb5Lower"))
                        continue;
                    // The names without Row belong to the other buttons of a page, such as Next,
                    // Prev and Space, which the allowed characters are not checked against here.
                    if (name.find("Row") == std::string::npos)
                        continue;
                    ++letters;
                    EXPECT_FALSE(enabled(widget)) << name;
                }
                // Counted so that keys which are renamed or gone can't drop out of the loop
                // unnoticed: 113 letter keys in all.
                EXPECT_EQ(letters, 56 + 57);
                // The first row holds 1 to 9, so index c is the digit c + 1 and index 4 is the 5.
                // The 0 follows as the first key of the second row.
                for (int c = 0; c < 9; ++c)
                    EXPECT_TRUE(enabled(need(box, "kb5Digits1Row0_" + std::to_string(c))));
                EXPECT_FALSE(enabled(need(box, "kb5Upper1Row0_0"))) << "A";
                EXPECT_FALSE(enabled(need(box, "kb5Lower2Row3_1"))) << "ý";
                EXPECT_TRUE(enabled(need(box, "kb5Digits1Row0_4"))) << "5";
                EXPECT_TRUE(enabled(need(box, "kb5Digits1Row1_0"))) << "0";
                EXPECT_FALSE(enabled(need(box, "kb5Digits1Row1_2"))) << "the euro";
                click(need(box, "kb5Cancel"));
            } },
                {}, "0123456789");
            show(13, "", { [](CUIWinMsgBox& box) {
                for (const auto& [name, widget] : box.getBuiltWidgets())
                    if ((name.starts_with("kb13Digits") || name.starts_with("kb13Symbols"))
                        && name.find("Row") != std::string::npos) {
                        // On this keyboard the digit and symbol keys stay enabled although the
                        // allowed text has digits only. A key without a presentation model passes
                        // this line, so the clickable's own state is asked for as well.
                        EXPECT_TRUE(widget->getPresentationModel() == nullptr || enabled(widget)) << name;
                        auto* key = dynamic_cast<UIF::CUIFClickable*>(widget);
                        EXPECT_TRUE(key != nullptr && key->isEnabled()) << name;
                    }
                EXPECT_TRUE(enabled(need(box, "kb13Digits1Row1_1"))) << "$ has no key model";
                EXPECT_TRUE(enabled(need(box, "kb13Symbols1Row0_0"))) << "@ has no key model";
                EXPECT_FALSE(enabled(need(box, "kb13Upper1Row0_0")));
                // The space is not among the allowed characters either, yet it has to stay usable.
                auto* space = dynamic_cast<UIF::CUIFClickable*>(need(box, "kb13Upper1Space"));
                EXPECT_TRUE(space != nullptr && space->isEnabled());
                click(need(box, "kb13Cancel"));
            } },
                {}, "0123456789");
            // An allowed character may be written as a numeric reference. Here 1040 is the code
            // point U+0410, which enables the one key with that label and leaves its neighbour
            // disabled.
            show(13, "", { [](CUIWinMsgBox& box) {
                EXPECT_TRUE(enabled(need(box, "kb13Upper1Row0_0"))) << "the first Cyrillic capital";
                EXPECT_FALSE(enabled(need(box, "kb13Upper1Row0_1")));
                click(need(box, "kb13Cancel"));
            } },
                {}, "&#1040;");
            // A byte of the keys' labels counts as signed: the reference of
            // its unsigned value allows no key.
            for (const auto& [allowed, on] : { std::pair { "&#196;", false }, std::pair { "\xC4", true } })
                show(5, "", { [on](CUIWinMsgBox& box) {
                    // The byte 0xC4 is 196 when unsigned and 196 - 256 = -60 as a signed char. So
                    // the reference to 196 does not match the label, while the same byte in the
                    // allowed text does.
                    auto* key = need(box, "kb5Upper2Row0_0");
                    EXPECT_EQ(enabled(key), on) << "Ä";
                    click(need(box, "kb5Cancel"));
                } },
                    {}, allowed);
        });
    }

    TEST_F(UIMRXMsgBoxLayout, KeysTypeTheirLabelsAndBackspaceTakesAReferenceWhole)
    {
        onUi([this] {
            const PARI::CParameterPtr value = intParameter(PARI::SEW_MAX_SPEED, 1);
            show(5, "", { [](CUIWinMsgBox& box) {
                UICUtil::CUIModelText* model = box.getValueTextModel();
                model->clear();
                click(need(box, "kb5Upper1Row0_0"));
                click(need(box, "kb5Select3"));
                click(need(box, "kb5Digits1Row1_2"));
                // The euro key adds a numeric reference, so one press makes the text longer by
                // seven characters.
                EXPECT_STREQ(model->getText(), "A&#8364;");
                // One touch has to take off the whole reference. Removing just the last character
                // would leave "&#8364" behind, which no longer stands for a sign.
                click(need(box, "kb5Backspace"));
                EXPECT_STREQ(model->getText(), "A") << "the seven characters of the euro at once";
                click(need(box, "kb5Select1"));
                click(need(box, "kb5Upper1Space"));
                EXPECT_STREQ(model->getText(), "A ");
                click(need(box, "kb5Field"));
                EXPECT_STREQ(model->getText(), "") << "a tap on the field clears";
                click(need(box, "kb5Select2"));
                // Starts from the text that the tap on the field has cleared, so kCapacity + 1 =
                // 351 presses try one character too many, and the last one must leave the 350
                // before it as they are.
                for (std::size_t i = 0; i < UICUtil::CUIModelText::kCapacity + 1; ++i)
                    click(need(box, "kb5Lower1Row0_0"));
                EXPECT_EQ(std::string(model->getText()).size(), UICUtil::CUIModelText::kCapacity)
                    << "the 351st character is not added";
                click(need(box, "kb5Cancel"));
            } });
            show(6, "", { [](CUIWinMsgBox& box) {
                UICUtil::CUIModelText* model = box.getValueTextModel();
                // The pad opens with the value of the parameter and keeps it until a key is
                // pressed. The text then goes from "1" to "4" and on to "42", never to "14".
                EXPECT_STREQ(model->getText(), "1");
                click(need(box, "digit4"));
                EXPECT_STREQ(model->getText(), "4") << "the first key replaces";
                click(need(box, "digit2"));
                EXPECT_STREQ(model->getText(), "42") << "the second appends";
                click(need(box, "cancel6"));
            } },
                value);
        });
    }

    TEST_F(UIMRXMsgBoxLayout, TheSelectorShowsItsPageAndThePagesStartAtTheirFirstSubPage)
    {
        onUi([this] {
            // The first round leaves the page deck at index 3 and the capitals at their second
            // sub-page. The second round shows that nothing of this carries over into the next
            // box.
            for (int round = 0; round < 2; ++round) {
                show(5, "", { [&](CUIWinMsgBox& box) {
                    auto* pages = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "kb5Pages"));
                    auto* upper = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "kb5UpperSub"));
                    ASSERT_TRUE(pages != nullptr && upper != nullptr);
                    EXPECT_EQ(pages->getCurrentIndex(), 0) << "round " << round;
                    EXPECT_EQ(upper->getCurrentIndex(), 0) << "round " << round;
                    // Runs the messages posted so far before the states of Prev and Next are read;
                    // the same holds after each touch below.
                    drain();
                    EXPECT_FALSE(enabled(need(box, "kb5Upper1Prev")));
                    EXPECT_TRUE(enabled(need(box, "kb5Upper1Next")));
                    // The capitals have two sub-pages: on the first only Next is enabled, on the
                    // second only Prev.
                    click(need(box, "kb5Upper1Next"));
                    drain();
                    EXPECT_EQ(upper->getCurrentIndex(), 1);
                    EXPECT_TRUE(enabled(need(box, "kb5Upper2Prev")));
                    EXPECT_FALSE(enabled(need(box, "kb5Upper2Next")));
                    click(need(box, "kb5Select4"));
                    drain();
                    EXPECT_EQ(pages->getCurrentIndex(), 3);
                    // With a single sub-page there is nowhere to go, so both buttons are disabled.
                    EXPECT_FALSE(enabled(need(box, "kb5Symbols1Prev")));
                    EXPECT_FALSE(enabled(need(box, "kb5Symbols1Next")));
                    click(need(box, "kb5Close"));
                } });
            }
        });
    }

    TEST_F(UIMRXMsgBoxLayout, ConfirmingWritesTheTextIntoTheParameterAndWithoutOneWritesNothing)
    {
        onUi([this] {
            const PARI::CParameterPtr value = intParameter(PARI::SEW_MAX_SPEED, 5);
            EXPECT_EQ(show(6, "", { [](CUIWinMsgBox& box) {
                click(need(box, "digit7"));
                click(need(box, "confirm6"));
            } },
                          value),
                IUIWinMsgBox::kResultConfirmed);
            // The parameter started at 5. The first key replaces the text, so confirming writes 7
            // and not 57.
            EXPECT_EQ(intOf(value), 7);
            EXPECT_EQ(show(5, "", { [](CUIWinMsgBox& box) {
                click(need(box, "kb5Upper1Row0_1"));
                click(need(box, "kb5Confirm"));
            } }),
                IUIWinMsgBox::kResultConfirmed);
        });
    }

    // ---- the setup and the hoops

    TEST_F(UIMRXMsgBoxLayout, TheLanguageListPagesBySixteenAndAPressChoosesAndSaves)
    {
        std::unique_ptr<MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<PARI::CMsgPARSaveParameterSettings>,
            PARI::CMsgPARSaveParameterSettings>>
            saves;
        // Built on the peer before a box opens, so that no save is missed, and destroyed there
        // again at the end of the test.
        runOn(peer, [&] {
            saves = std::make_unique<MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<PARI::CMsgPARSaveParameterSettings>,
                PARI::CMsgPARSaveParameterSettings>>([](const auto&) { return std::string("save"); });
        });
        CFactory factory;
        onUi([&] {
            // Has to be in place before the box is shown, because the setup box takes its language
            // model from it.
            UIF::IUIFBitmapStreamFactory::setInstance(&factory);
            float chosen = -1.0F;
            EXPECT_EQ(show(11, "Initial User Setup", { [&](CUIWinMsgBox& box) {
                auto* list = dynamic_cast<UIF::CUIFList*>(need(box, "languageList"));
                ASSERT_NE(list, nullptr);
                // The crumb slides in from 64 pixels to the left.
                const PegRect crumb = need(box, "languageCrumb")->outerRect();
                const PegRect slot = need(box, "languageCrumbSlot")->outerRect();
                // How far the slide has come is not fixed, so a range is checked. With the slot at
                // 100, the crumb's left edge may be anywhere from 36 to 99, while its top must
                // already match.
                EXPECT_TRUE(crumb.left < slot.left && crumb.left >= slot.left - 64 && crumb.top == slot.top)
                    << crumb.left << "," << crumb.top << " in " << slot.left << "," << slot.top;
                EXPECT_EQ(onScreen(need(box, "language6")), PegRect(232, 175, 411, 239));
                // 17 languages at sixteen a page make two pages.
                EXPECT_EQ(text(need(box, "languagePosition")->getPresentationModel()), "1 / 2");
                click(need(box, "languageNext"));
                // The scroll position counts items, not pages or pixels, so one page further on is
                // 16.
                EXPECT_EQ(list->getScrollPosition(), 16);
                EXPECT_EQ(text(need(box, "languagePosition")->getPresentationModel()), "2 / 2");
                // The name stands for a place on the page and not for a language. With the list
                // scrolled by 16, the first place shows item 16 + 0 = 16. The touch also closes
                // the box, so it has to be in the last step.
                click(need(box, "language1"));
                // Copied into a local of the test while the box is still there, since the list
                // belongs to the box's tree.
                chosen = list->getValueModel()->getValue();
                auto* setup = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "setupPages"));
                EXPECT_EQ(setup->getCurrentIndex(), 0) << "the customisation page is never chosen";
            } }),
                IUIWinMsgBox::kResultConfirmed);
            EXPECT_EQ(chosen, 16.0F) << "the first item of the second page";
            EXPECT_EQ(show(11, "Initial User Setup", { [&](CUIWinMsgBox& box) { click(need(box, "languageClose")); } }),
                IUIWinMsgBox::kResultCancelled);
        });
        // The saves travel to the peer as messages, so the log is read only once they have had
        // time to arrive.
        oxf::test::settle();
        // The first box closed on a chosen language, the second through its close button. The
        // second one answers cancelled and still sends its save.
        EXPECT_EQ(saves->take(), (std::vector<std::string> { "save", "save" })) << "once a closing";
        runOn(peer, [&] { saves.reset(); });
    }

    TEST_F(UIMRXMsgBoxLayout, TheHoopBoxWritesTheSelectedHoopEvenOnClose)
    {
        onUi([this] {
            // The ids go with the hoops of the message by position. The message parts its hoops
            // with slashes, so index 1 is "HoopSelectionB.png Small" with the id -3. The negative
            // id shows that the sign is kept.
            const PARI::CParameterPtr ids(
                new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::vector<std::int32_t> { 4, -3, 7 })));
            EXPECT_EQ(show(17, "HoopSelectionA.png Big/HoopSelectionB.png Small/HoopSelectionC.png",
                          { [this](CUIWinMsgBox& box) {
                               drain();
                               auto* list = dynamic_cast<UIF::CUIFList*>(need(box, "hoopList"));
                               ASSERT_NE(list, nullptr);
                               ASSERT_EQ(list->getItemCount(), 3) << "the template cloned per hoop";
                               EXPECT_EQ(onScreen(list->getItemButton(0)), PegRect(246, 151, 330, 290));
                               click(list->getItemButton(1));
                               // The list's value is the index of the hoop; the id is looked up
                               // only when the box writes the parameter.
                               EXPECT_EQ(list->getValueModel()->getValue(), 1.0F);
                               EXPECT_TRUE(list->getItemButton(1)->getPresentationModel()->isSelected());
                               EXPECT_EQ(face(list->getItemButton(1), 2), "BUTTONPANELHOOPSELECTIONNORMAL");
                           },
                              [](CUIWinMsgBox& box) { click(need(box, "close17")); } },
                          ids),
                IUIWinMsgBox::kResultConfirmed);
            // The parameter came in with a list of three ids and now holds a single integer, the
            // one at the selected index 1.
            EXPECT_EQ(intOf(ids), -3);
        });
    }

    // ---- the serial number

    class UIMRXSerialNumber : public UIMRXMsgBoxLayout {
    protected:
        void SetUp() override
        {
            UIMRXMsgBoxLayout::SetUp();
            // The recorder is made, told what to listen to and destroyed on the peer, so each
            // access to it from here goes through runOn().
            runOn(peer, [this] { changes = std::make_unique<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>>(); });
            runOn(peer, [this] { changes->listenToParameter(PARI::ZEL_SERIAL_NUMBER, true); });
        }
        void TearDown() override
        {
            // Comes before the base TearDown, as the peer must still be running to do it.
            runOn(peer, [this] { changes.reset(); });
            UIMRXMsgBoxLayout::TearDown();
        }

        // Types the digits on the digit pad the entry field opens and ends
        // it with the button at its place in the pad.
        Step enter(const std::string& field, const std::string& digits, bool confirm = true)
        {
            // The step runs after enter() has returned, so it holds copies of the strings. It
            // works only under a wait function that serves pending; the one set in the base
            // fixture looks at steps alone.
            return [this, field, digits, confirm](CUIWinMsgBox& box) {
                // Queued before the touch at the end of the step: that touch opens the digit pad,
                // whose loop runs inside click() and takes this entry on its first wait. Queued
                // afterwards, it would come too late for the pad.
                pending.push_back([this, digits, confirm] {
                    auto at = [this](int x, int y) -> UIF::CUIFWidget* {
                        // The pad is a box of its own. The outer box also has keys named digit1
                        // and so on, but they belong to its hidden card, so need() would find the
                        // wrong ones. The search goes by place over all widgets on the screen
                        // instead.
                        for (UIF::CUIFWidget* widget : top()) {
                            // The width tells a key from a container that starts at the same
                            // corner.
                            if (onScreen(widget).left == x && onScreen(widget).top == y && widget->getWidth() == 70)
                                return widget;
                        }
                        // click() turns the null into a failed assertion.
                        return nullptr;
                    };
                    for (char digit : digits) {
                        const int d = digit - '0';
                        // The digits 1 to 9 stand three to a row, 70 apart across and 60 down. For
                        // the 8, (8 - 1) % 3 = 1 gives x = 364 and (8 - 1) / 3 = 2 gives y = 274.
                        // The 0 has its own place below the 8.
                        click(d == 0 ? at(364, 334) : at(294 + 70 * ((d - 1) % 3), 154 + 60 * ((d - 1) / 3)));
                    }
                    // The two ending buttons stand on either side of the 0, cancel to the left at
                    // 294 and confirm to the right at 434.
                    click(confirm ? at(434, 334) : at(294, 334));
                });
                click(need(box, field));
            };
        }

        std::unique_ptr<PARI::test::CRecorder<PARI::CMsgPARChangeParameter>> changes;
        // What to do in the nested digit pad, kept apart from steps, which belong to the outer
        // box.
        std::deque<std::function<void()>> pending;
    };

    TEST_F(UIMRXSerialNumber, TwoEqualEntriesSendTheNumberAndAValidAnswerClosesTheBox)
    {
        onUi([this] {
            // The nested digit pad runs the pending steps, the box its own.
            queue->setWaitFunction([this] {
                // A step's touches ran what they posted, a close too: the
                // waiting loop looks at its box only after a message.
                auto wake = [this] {
                    if (queue->isEmpty())
                        queue->fold(PegMessage(PegMessage::draw, PegThing::presentationManager()));
                };
                // An entry in pending means that the loop now waiting is the nested pad's, so it
                // goes first. A step taken from steps at this point would act on the outer box
                // while the pad is still open over it.
                if (!pending.empty()) {
                    auto step = std::move(pending.front());
                    pending.pop_front();
                    step();
                    wake();
                    return;
                }
                if (steps.empty()) {
                    ADD_FAILURE() << "a box is open and the script is over";
                    if (outer != nullptr)
                        outer->close();
                    return;
                }
                Step step = std::move(steps.front());
                steps.pop_front();
                step(*dynamic_cast<CUIWinMsgBox*>(outer));
                wake();
            });
            // The numbers as the steps below bring them up: 0 for no error, 1 for a first entry
            // that is too short, 2 for entries that differ and 3 for a refused number. The error
            // decks use the same numbers as their card index.
            auto error = [](CUIWinMsgBox& box) {
                return static_cast<int>(box.getSerialNumberHandler()->getErrorModel()->getValue());
            };
            auto groupShown
                = [](CUIWinMsgBox& box) { return need(box, "serialGroup")->getPresentationModel()->isVisible(); };
            // The card an error deck shows.
            auto errorCard = [](CUIWinMsgBox& box, const char* deck) {
                auto* errors = dynamic_cast<UIF::CUIFCardDeck*>(need(box, deck));
                // A deck without a current card gives -1, so it can't pass for card 0, the one
                // shown when there is no error.
                return errors != nullptr && errors->getCurrentCard() != nullptr ? errors->getCurrentIndex() : -1;
            };
            std::vector<std::string> shown;
            // Entries and checks take turns. An entry step returns only after its pad has closed,
            // so the step behind it sees the finished result.
            show(14, "Enter Serial Number",
                { enter("serialField1", "0123456789"),
                    [&](CUIWinMsgBox& box) {
                        shown.push_back(text(need(box, "serialField1")->getPresentationModel()));
                    },
                    enter("serialField1", "1234567"),
                    [&](CUIWinMsgBox& box) {
                        EXPECT_EQ(error(box), 1) << "seven digits are too short";
                        EXPECT_EQ(errorCard(box, "serialErrors"), 1) << "the short-number error under the field";
                        EXPECT_FALSE(groupShown(box));
                        EXPECT_EQ(face(need(box, "serialError1"), 0), "SERIALERRORMESSAGE");
                    },
                    enter("serialField1", "9", false),
                    [&](CUIWinMsgBox& box) {
                        shown.push_back(text(need(box, "serialField1")->getPresentationModel()));
                    },
                    enter("serialField1", "12345678"),
                    [&](CUIWinMsgBox& box) {
                        // Eight digits are a full entry, and only then does the group with the
                        // second field come up.
                        EXPECT_TRUE(groupShown(box));
                        EXPECT_EQ(errorCard(box, "serialErrors"), 0) << "a new entry clears the error";
                    },
                    enter("serialField2", "12345679"),
                    [&](CUIWinMsgBox& box) {
                        EXPECT_EQ(error(box), 2) << "the entries differ";
                        EXPECT_EQ(errorCard(box, "serialGroupErrors"), 2);
                    },
                    enter("serialField2", "12345678"),
                    [&](CUIWinMsgBox& box) {
                        EXPECT_EQ(error(box), 0);
                        EXPECT_EQ(errorCard(box, "serialGroupErrors"), 0);
                        // The keeper refuses, then takes the number.
                        PARI::CMsgPARParameterChanged refused(
                            new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER, new PARI::CVariant()));
                        // The answers are handed straight to the handler. One whose variant holds
                        // no value is the refusal and leaves the box open with error 3, so a
                        // second answer can still follow.
                        box.getSerialNumberHandler()->onMessage(refused);
                        EXPECT_EQ(error(box), 3);
                        EXPECT_EQ(errorCard(box, "serialGroupErrors"), 3);
                        PARI::CMsgPARParameterChanged taken(
                            new PARI::CParameter(PARI::ZEL_SERIAL_NUMBER, new PARI::CVariant(12345678)));
                        // Accepting the number closes the box, so this must be the last step.
                        box.getSerialNumberHandler()->onMessage(taken);
                    } });
            EXPECT_EQ(shown, (std::vector<std::string> { "12345678", "1234567" }))
                << "a leading 0 and a ninth digit are taken back; a cancelled pad changes nothing";
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> sent = changes->take();
        // Of the five confirmed or cancelled entries before the matching one, none may have sent
        // anything: not the short one, and not the pair that differs in its last digit.
        ASSERT_EQ(sent.size(), 1U) << "one change, only for equal entries";
        EXPECT_EQ(sent[0].id, PARI::ZEL_SERIAL_NUMBER);
        // Only the first eight characters are compared, so whatever the recorder may write after
        // the number does not matter.
        EXPECT_EQ(sent[0].value.substr(0, 8), "12345678");
    }

    // ---- frames

    // Solid faces from a fixture archive with a white border, the disabled
    // key's black, drawn through the bitmap stream factory.
    class UIMRXMsgBoxFrames : public UIMRXMsgBoxLayout {
    protected:
        // The root's background model puts the skin's wallpaper in place of
        // its face; the fixture has no skin, so the root stays white.
        static constexpr std::uint32_t kRoot = 0xFFFFFF;
        // These repeat the red, green and blue values given to the faces in SetUp: 200, 0, 0 for
        // the cancel button is 0xC80000, and 0, 128, 0 for the card is 0x008000. A colour changed
        // in one place has to be changed in the other.
        static constexpr std::uint32_t kCard = 0x008000;
        static constexpr std::uint32_t kKeyboard = 0x006464;
        static constexpr std::uint32_t kCancel = 0xC80000;
        static constexpr std::uint32_t kConfirm = 0x0000C8;
        static constexpr std::uint32_t kKey = 0xC8C8C8;
        static constexpr std::uint32_t kDisabledKey = 0x5A5A5A;
        static constexpr std::uint32_t kSerialCard = 0x3C003C;
        static constexpr std::uint32_t kSerialField = 0x000096;

        void SetUp() override
        {
            UIMRXMsgBoxLayout::SetUp();
            // Each entry gives a face's name, width, height and colour. The script behind the list
            // then opens the finished archive for appending and adds the disabled key, whose frame
            // of two pixels is black and not white.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "SWGBACKGROUND", 800, 480, 40, 40, 120 },
                    { "PANELPOPUPANIMATION", 800, 480, 0, 128, 0 }, { "PANELPOPUPKEYBOARD", 800, 480, 0, 100, 100 },
                    { "BUTTONPANELCANCELATIONBIGNORMAL", 130, 60, 200, 0, 0 },
                    { "BUTTONPANELCONFIRMATIONBIGNORMAL", 130, 60, 0, 0, 200 },
                    { "BUTTONPANELCLOSENORMAL", 67, 69, 200, 200, 0 },
                    { "BUTTONIDIALOGREGULARNORMAL", 70, 70, 200, 200, 200 },
                    { "PANELMESSAGEENTERSERIALALTERNATE", 800, 480, 60, 0, 60 },
                    { "SERIALNUMBERENTRYFIELD", 306, 56, 0, 0, 150 }, { "CONFIRMSERIALNUMBER", 380, 56, 150, 150, 0 } },
                R"(
def framed(w, h, colour, border):
    rows = b''.join(b'\0' + b''.join(bytes(border) if x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                                     else bytes(colour) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
with zipfile.ZipFile('ui_graphics.zip', 'a') as z:
    z.writestr('BUTTONIDIALOGREGULARDISABLED.png', framed(70, 70, (90, 90, 90), (0, 0, 0)))
)");
            onUi([this] {
                // Initialized only after the archive exists, as the faces are drawn from it.
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The order matters: the stream factory goes while the UI worker still runs, and the
            // archive it draws from is dropped last.
            onUi([this] { factory.reset(); });
            UIMRXMsgBoxLayout::TearDown();
            faces.reset();
        }
        ::testing::AssertionResult frame(const char* name)
        {
            // Compares the whole screen of 800 by 480 as it was last drawn, so a paint() has to
            // come before it.
            return platform::testing::matchesReference(*screen, PegRect(0, 0, 799, 479), name, ZEL_UIMRX_REFERENCE_DIR);
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXMsgBoxFrames, AQuestionShowsItsCardTextAndButtons)
    {
        onUi([this] {
            show(2, "Really?", { [this](CUIWinMsgBox& box) {
                paint();
                EXPECT_EQ(pixel(60, 40), kCard) << "the card face outside the widgets";
                EXPECT_TRUE(anyIn(120, 65, 561, 315, 0xFFFFFF)) << "the text in the message panel";
                EXPECT_FALSE(anyIn(20, 20, 90, 400, 0xFFFFFF)) << "no text outside it";
                // The middle of the button: cancel2 starts at 430, 390 and measures 130 by 60, so
                // half of each is added. The confirm button below is sampled in the same way.
                EXPECT_EQ(pixel(430 + 65, 390 + 30), kCancel);
                EXPECT_EQ(pixel(565 + 65, 390 + 30), kConfirm);
                EXPECT_TRUE(frame("msgbox_question"));
                box.confirm(IUIWinMsgBox::kResultCancelled);
            } });
        });
    }

    TEST_F(UIMRXMsgBoxFrames, ADisabledKeyShowsItsFaceWithTheCardThroughItsBorder)
    {
        onUi([this] {
            show(5, "", { [this](CUIWinMsgBox& box) {
                paint();
                EXPECT_EQ(face(need(box, "kb5Upper1Row0_0"), 1), "BUTTONIDIALOGREGULARDISABLED");
                // The keys start at 85, 85 and are 70 apart. The point 95, 95 is therefore inside
                // the first key, and x = 85 in the next check is the outermost column of its
                // frame, where the keyboard's colour must come through.
                EXPECT_EQ(pixel(95, 95), kDisabledKey) << "key A, disabled";
                EXPECT_EQ(pixel(85, 100), kKeyboard) << "the black border keyed out";
                EXPECT_TRUE(frame("msgbox_keyboard_disabled"));
                click(need(box, "kb5Select3"));
                // The page change is run first and painted afterwards; the pixels would otherwise
                // still be those of the capitals.
                drain();
                paint();
                // The same spot as before, now on the digit page. The 1 is among the allowed
                // characters, so the key has its normal colour.
                EXPECT_EQ(pixel(95, 95), kKey) << "key 1, normal";
                EXPECT_EQ(pixel(85, 100), kKeyboard) << "the white border keyed out";
                box.confirm(IUIWinMsgBox::kResultCancelled);
            } },
                {}, "0123456789");
        });
    }

    TEST_F(UIMRXMsgBoxFrames, TheConfirmationGroupShowsOnceTheFirstEntryIsValid)
    {
        onUi([this] {
            show(14, "Enter Serial Number", { [this](CUIWinMsgBox& box) {
                paint();
                // The sums lead to the second field: 334 + 58 = 392 and 282 + 41 = 323 is its
                // corner, and 100, 20 further in lies well inside it. While the group is hidden,
                // the card's colour shows there.
                EXPECT_EQ(pixel(334 + 58 + 100, 282 + 41 + 20), kSerialCard) << "no second field yet";
                EXPECT_EQ(pixel(392 + 100, 190 + 30), kSerialField) << "the first field";
                EXPECT_TRUE(frame("msgbox_serial_first"));
                UICUtil::IUIWinMsgBox::CSerialNumberHandler* serial = box.getSerialNumberHandler();
                // Fills the first entry without going through the digit pad. notifyModels() passes
                // the change on, drain() runs what it has posted and paint() draws it, and then
                // the second field is looked for.
                serial->getEntry(0)->setDefaultValue(new PARI::CVariant(12345678));
                serial->notifyModels();
                drain();
                paint();
                EXPECT_EQ(pixel(334 + 58 + 100, 282 + 41 + 20), kSerialField) << "the second field";
                EXPECT_TRUE(frame("msgbox_serial_confirm"));
                box.confirm(IUIWinMsgBox::kResultCancelled);
            } });
        });
    }

    TEST_F(UIMRXMsgBoxFrames, ATypeWithoutACardShowsTheRootEverywhere)
    {
        onUi([this] {
            show(16, "Clean Thread Cutter", { [this](CUIWinMsgBox& box) {
                paint();
                // Points near the corners, in the middle and towards the edges, where a card's
                // face would give a colour other than the root's white.
                for (const PegPoint point : { PegPoint { 10, 10 }, PegPoint { 400, 240 }, PegPoint { 789, 469 },
                         PegPoint { 130, 400 }, PegPoint { 700, 20 } })
                    EXPECT_EQ(pixel(point.x, point.y), kRoot) << point.x << "," << point.y;
                EXPECT_TRUE(frame("msgbox_background"));
                box.confirm(IUIWinMsgBox::kResultCancelled);
            } });
        });
    }

    // ---- words: every box type with a long and a short text, over the run
    // folder's pictures and fonts, on each card the box shows and with each
    // of its clickables pressed.

    class UIMRXMsgBoxWords : public UIMRXMsgBoxLayout {
    protected:
        void SetUp() override
        {
            // Made before the kit comes up and started on its UI worker afterwards. TearDown keeps
            // the matching order: the kit goes first, then the run is stopped, and the screen is
            // dropped only when nothing draws on it any more.
            run = std::make_unique<test::CRunFacesAndFonts>();
            UIMRXMsgBoxLayout::SetUp();
            onUi([this] {
                run->start();
                words = std::make_unique<test::CWordScreen>(PegRect(0, 0, 799, 479));
                // Puts the word screen in the place of the kit's own, with the same queue and
                // root, so that what the boxes draw reaches the checks.
                PegThing::install(words.get(), queue.get(), root);
            });
        }
        void TearDown() override
        {
            UIMRXMsgBoxLayout::TearDown();
            run->stop();
            words.reset();
            run.reset();
        }
        std::unique_ptr<test::CRunFacesAndFonts> run;
        std::unique_ptr<test::CWordScreen> words;
    };

    TEST_F(UIMRXMsgBoxWords, NoWordIsCutOrOverlapsInAnyBoxWithALongOrAShortText)
    {
        const char* const texts[] = { "The bobbin thread is running out. Wind a new bobbin now, or sew on until the "
                                      "thread ends and change the bobbin then: the machine stops at the end of the "
                                      "thread and keeps the pattern where it is, so that you can go on sewing.",
            "OK?" };
        // The thirteen types that have a card, and 3 and 16, which have none.
        for (std::int32_t type : { 0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17 }) {
            for (const char* text : texts) {
                SCOPED_TRACE(std::to_string(type) + " " + text);
                onUi([&] {
                    show(type, text, { [&](CUIWinMsgBox& box) {
                        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(need(box, "boxDeck"));
                        ASSERT_NE(deck, nullptr);
                        // Declared before the two checks because their lambdas hold a reference to
                        // it, so it has to outlive them. It supplies the widget names for their
                        // reports.
                        test::CTouchReach reach(root, box.getBuiltWidgets(), [this] { drain(); });
                        test::CWordCheck check(*words, [&reach](PegThing* t) { return reach.nameOf(t); });
                        test::CSayCheck says(
                            *words, test::bakedSaid(), [&reach](PegThing* t) { return reach.nameOf(t); });
                        // The box's own card walked; a type without one shows
                        // its root alone, which writes nothing.
                        if (deck->getCurrentCard() != nullptr) {
                            // Connected before the walk starts, so that the checks see each state
                            // the walk brings up.
                            says.follow(reach, &check);
                            reach.walk(deck->getCurrentCard()->getWidget());
                            // A walk that came across no words would have no faults to report
                            // either, so some must have been checked.
                            EXPECT_GT(check.checked(), 0);
                        } else {
                            // Nothing is walked here, so the screen is painted once for the word
                            // check alone.
                            check.paint();
                        }
                        EXPECT_EQ(test::describe(check.faults()), "");
                        EXPECT_EQ(test::describe(says.faults()), "") << "clickables that say nothing, a name or a code";
                        box.confirm(IUIWinMsgBox::kResultCancelled);
                    } });
                });
            }
        }
    }

} // namespace
} // namespace UIMRX
