// The touch walk's presses: a box a press opens is ended with each of its
// Close and Cancel buttons, and a box that does not let the user out is
// named with what holds it.

#include "ui/testing/touchreach.h"

#include "peg/PegMessage.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using UIF::test::CCountingAction;
    using UIF::test::CHeld;

    // What the box's Close does.
    enum class EClose { eEnds, eNothing, eOpensAgain, eHidesTheScreen, eIsNoClose };

    struct SCase {
        const char* what;
        bool modal;
        EClose close;
        bool withCancel;
        std::vector<std::string> ends; // one a closer, as the box holds them
    };

    class UIMRXTouchReachBoxes : public UICI::test::CUIKitWorkerFixture {
    protected:
        // A screen with one opener, its box made as the case gives, walked
        // with presses; the ends of the boxes it found. UI thread.
        std::vector<std::string> walk(const SCase& c)
        {
            CHeld<CCountingAction> open;
            CHeld<CCountingAction> close;
            CHeld<CCountingAction> cancel;
            auto* screen = new UIF::CUIFPanel(0, 0, 800, 480);
            screen->setName("screen");
            auto* opener = new UIF::CUIFActionButton(10, 10, 100, 60);
            opener->setName("opener");
            opener->addActionCB(open.get());
            screen->addChild(opener);
            root->addChild(screen);
            UIF::CUIFDialog* dialog = nullptr;
            std::function<void()> show = [&] {
                auto* content = new UIF::CUIFPanel(0, 0, 800, 480);
                content->setName("box");
                auto* closeButton = new UIF::CUIFActionButton(700, 0, 66, 69);
                closeButton->setName(c.close == EClose::eIsNoClose ? "ok" : "close");
                closeButton->addActionCB(close.get());
                content->addChild(closeButton);
                if (c.withCancel) {
                    auto* cancelButton = new UIF::CUIFActionButton(500, 400, 130, 60);
                    cancelButton->setName("cancel");
                    cancelButton->addActionCB(cancel.get());
                    content->addChild(cancelButton);
                }
                dialog = new UIF::CUIFDialog(content);
                if (c.modal)
                    dialog->showModal(root);
                else
                    dialog->show(root);
            };
            open->onExecute = [&](UIF::CUIFWidget*) { show(); };
            close->onExecute = [&](UIF::CUIFWidget*) {
                if (c.close == EClose::eNothing)
                    return;
                queue->push(PegMessage(PegMessage::close, dialog));
                // After the box has gone and shown the screen again.
                if (c.close == EClose::eHidesTheScreen)
                    queue->push(PegMessage(PegMessage::hide, screen));
                // The old box goes, a new one stays.
                if (c.close == EClose::eOpensAgain)
                    show();
            };
            cancel->onExecute = [&](UIF::CUIFWidget*) { queue->push(PegMessage(PegMessage::close, dialog)); };
            test::CTouchReach reach(root, {}, [this] { drain(); });
            reach.setPress([](const std::string&) { return true; });
            const test::SReach found = reach.walk(screen);
            std::vector<std::string> ends;
            for (const test::SBox& box : found.boxes) {
                EXPECT_EQ(box.opener, "opener");
                ends.push_back(box.closer + ": " + box.end);
            }
            drain();
            while (root->first() != screen)
                root->first()->message(PegMessage(PegMessage::close, root->first()));
            root->removeChild(screen);
            delete screen;
            drain();
            return ends;
        }
    };

    TEST_F(UIMRXTouchReachBoxes, EachCloserEndsTheBoxOrTheWalkNamesWhatHoldsIt)
    {
        const std::vector<SCase> cases {
            { "a box that ends", false, EClose::eEnds, true, { "cancel: ended", "close: ended" } },
            { "a modal box that ends", true, EClose::eEnds, true, { "cancel: ended", "close: ended" } },
            { "a Close that does nothing", false, EClose::eNothing, false, { "close: stays open" } },
            { "a modal Close that does nothing", true, EClose::eNothing, false, { "close: stays open" } },
            { "a Close that opens the box again", false, EClose::eOpensAgain, false, { "close: opens again" } },
            { "a Close that leaves the screen hidden", false, EClose::eHidesTheScreen, false,
                { "close: the screen below stays hidden" } },
            { "a box without Close or Cancel", false, EClose::eIsNoClose, false,
                { "none: has no Close or Cancel a touch reaches" } },
        };
        onUi([&] {
            for (const SCase& c : cases)
                EXPECT_EQ(walk(c), c.ends) << c.what;
        });
    }

} // namespace
} // namespace UIMRX
