#include "frame/exmi/cmsgexmthrowexception.h"
#include "machine/testing/mactestsupport.h"
#include "peg/PegMessage.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifcontexthelpdialog.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uimrx/cuiactioncontexthelp.h"
#include "ui/uimrx/cuiwinexceptions.h"
#include "ui/uimrx/cuiwinmaintenance.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using TMap = UICUtil::CUIManualIncrementEncoder::CMIEMapAction;

    // The shown widgets under a thing, depth first.
    void collect(PegThing* thing, std::vector<UIF::CUIFWidget*>& out)
    {
        for (PegThing* child = thing->first(); child != nullptr; child = child->next()) {
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(child))
                out.push_back(widget);
            collect(child, out);
        }
    }

    // The one shown widget of the class at the place relative to its parent.
    template <class T> T* findAt(PegThing* under, int x, int y, int w, int h)
    {
        std::vector<UIF::CUIFWidget*> all;
        collect(under, all);
        T* found = nullptr;
        for (UIF::CUIFWidget* widget : all) {
            auto* typed = dynamic_cast<T*>(widget);
            if (typed != nullptr && widget->getPosition().x == x && widget->getPosition().y == y
                && widget->getWidth() == w && widget->getHeight() == h) {
                EXPECT_EQ(found, nullptr) << "two widgets at " << x << "," << y;
                found = typed;
            }
        }
        return found;
    }

    [[maybe_unused]] void click(UIF::CUIFWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
        ASSERT_NE(clickable, nullptr);
        clickable->fireAction(0);
    }

    class UIMRXPopups : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                map = new TMap();
                for (std::uint16_t code : { 1, 2 }) {
                    encoders.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code, worker.thread.get()));
                    map->addEncoder(encoders.back().get());
                }
            });
            atKitEnd([this] {
                onUi([this] {
                    UIF::CUIFContextHelpDialog::closeActive();
                    if (cleanUp)
                        cleanUp();
                    drain();
                    for (auto& encoder : encoders)
                        map->removeEncoder(encoder.get());
                    map->terminate();
                    encoders.clear();
                });
            });
        }
        std::size_t bindings(int code) const { return encoders[code == 2 ? 1 : 0]->getBindingCount(); }

        TMap* map = nullptr;
        std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders;
        std::function<void()> cleanUp;
    };

    // ---- context help

    TEST_F(UIMRXPopups, TheHelpKeysOpenToggleAndClose)
    {
        onUi([&] {
            CUIActionContextHelp help(map);
            CUIActionCloseContextHelp closeHelp;
            closeHelp.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr) << "closing without a help does nothing";
            help.doAction(nullptr);
            UIF::CUIFContextHelpDialog* open = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(open, nullptr);
            help.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr) << "a second press closes, opens none";
            help.doAction(nullptr);
            ASSERT_NE(UIF::CUIFContextHelpDialog::getActive(), nullptr);
            closeHelp.doAction(nullptr);
            drain();
            EXPECT_EQ(UIF::CUIFContextHelpDialog::getActive(), nullptr);
        });
    }

    TEST_F(UIMRXPopups, TheHelpWindowHoldsItsPlaces)
    {
        onUi([&] {
            CUIActionContextHelp::CWinContextHelp window(map);
            UIF::CUIFWidget* layout = window.getRootPanel();
            ASSERT_NE(layout, nullptr);
            auto* deck = findAt<UIF::CUIFCardDeck>(layout, 0, 0, 800, 480);
            ASSERT_NE(deck, nullptr);
            EXPECT_EQ(deck->getValueModel(), static_cast<UIF::CUIFValueModel*>(window.getModeModel()));
            EXPECT_EQ(window.getModeModel()->getMax(), window.getModeModel()->getMin() + 1.0F);
            // The page card is hidden until picked: look in the deck's cards.
            window.getModeModel()->setValue(1.0F);
            root->addChild(layout, false);
            auto* frame = findAt<UIF::CUIFPanel>(layout, 37, 39, 650, 400);
            ASSERT_NE(frame, nullptr);
            EXPECT_NE(dynamic_cast<UIF::CUIFHTMLPanel*>(frame->first()), nullptr);
            for (auto [x, y] : { std::pair { 718, 396 }, std::pair { 718, 323 } }) {
                auto* button = findAt<UIF::CUIFActionButton>(layout, x, y, 64, 64);
                ASSERT_NE(button, nullptr) << x << "," << y;
                EXPECT_STREQ(button->getName(), "scroll");
                EXPECT_EQ(button->getRepeatMode(), 1);
            }
            auto* close = findAt<UIF::CUIFActionButton>(layout, 733, 0, 67, 69);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->getStyle() & UIF::CUIFClickable::kStyleFireOnPress, 0);
            root->removeChild(layout);
            delete layout;
        });
    }

    TEST_F(UIMRXPopups, ATouchPicksThePageAndTheKnobsScrollIt)
    {
        onUi([&] {
            // The screen's own binding of knob 1.
            map->pushNullAction(1)->execute(nullptr);
            auto* target = new UIF::CUIFPanel(100, 100, 200, 100);
            target->setHelpId("w0315");
            root->addChild(target, false);
            CUIActionContextHelp(map).doAction(nullptr);
            UIF::CUIFContextHelpDialog* dialog = UIF::CUIFContextHelpDialog::getActive();
            ASSERT_NE(dialog, nullptr);
            PegMessage down(PegMessage::pointerDown, dialog, 1);
            down.point = PegPoint { 150, 150 };
            dialog->message(down);
            drain();
            auto* window = dialog->getWindow();
            EXPECT_EQ(window->getModeModel()->getValue(), 1.0F) << "the page card";
            EXPECT_STREQ(window->getPageModel()->getPageName(), "w0315");
            auto* html = findAt<UIF::CUIFHTMLPanel>(window->getLayout(), 0, 0, 650, 400);
            ASSERT_NE(html, nullptr);
            EXPECT_EQ(html->getCurrentPageName(), "w0315.htm");
            EXPECT_EQ(bindings(1), 2u) << "the page scrolls with knob 1";
            EXPECT_EQ(bindings(2), 1u) << "and knob 2";
            UIF::CUIFContextHelpDialog::closeActive();
            drain();
            EXPECT_EQ(bindings(1), 1u) << "the screen's own binding is back";
            EXPECT_EQ(bindings(2), 0u);

            // A touch on nothing with a help id.
            CUIActionContextHelp(map).doAction(nullptr);
            dialog = UIF::CUIFContextHelpDialog::getActive();
            down.point = PegPoint { 600, 400 };
            dialog->message(down);
            EXPECT_STREQ(dialog->getWindow()->getPageModel()->getPageName(), "w4724.htm");
            cleanUp = [target, this] {
                root->removeChild(target);
                delete target;
            };
        });
    }

    TEST_F(UIMRXPopups, TheHelpActionWithoutAMapIsAnAssertion)
    {
        onUi([&] { CUIActionContextHelp help(nullptr); });
        const std::vector<std::string> assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_EQ(assertions[0].rfind("cuiactioncontexthelp.cpp:", 0), 0u) << assertions[0];
    }

} // namespace
} // namespace UIMRX
