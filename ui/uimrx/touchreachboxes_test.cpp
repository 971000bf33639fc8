// The touch walk's presses: a box a press opens is ended with each of its
// Close and Cancel buttons, and a box that does not let the user out is
// named with what holds it.

#include "ui/testing/touchreach.h"

#include "peg/PegBitmap.h"
#include "peg/PegMessage.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    using UIF::test::CCountingAction;
    using UIF::test::CHeld;

    // A panel that draws a picture and writes a text of its own, or not.
    class CDrawn : public UIF::CUIFPanel {
    public:
        CDrawn(int x, int y, int w, int h, std::string text, bool picture)
            : UIF::CUIFPanel(x, y, w, h)
            , mText(std::move(text))
            , mPicture(picture)
        {
        }
        // Larger than a panel: not from the panels' pool.
        static void* operator new(std::size_t size) { return ::operator new(size); }
        static void operator delete(void* p) { ::operator delete(p); }
        ~CDrawn() override
        {
            if (mBitmap != nullptr)
                PegBitmap::destroy(mBitmap);
        }
        void drawImagesAndTexts() override
        {
            const PegPoint at { clientRect().left, clientRect().top };
            if (mPicture) {
                if (mBitmap == nullptr)
                    mBitmap = PegBitmap::create(32, 4, 4, PegBitmap::Storage::heap);
                PegThing::screen()->bitmap(at, mBitmap, 0);
            }
            if (!mText.empty())
                drawString(at, mText.c_str(), PegColor(0xFFFFFFu, 0, PegColor::noFill), nullptr);
        }

    private:
        std::string mText;
        bool mPicture;
        PegBitmap* mBitmap = nullptr;
    };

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
        // A screen on the root with one button, "opener", running open.
        UIF::CUIFPanel* screenWith(CCountingAction* open)
        {
            auto* screen = new UIF::CUIFPanel(0, 0, 800, 480);
            screen->setName("screen");
            auto* opener = new UIF::CUIFActionButton(10, 10, 100, 60);
            opener->setName("opener");
            opener->addActionCB(open);
            screen->addChild(opener);
            root->addChild(screen);
            return screen;
        }
        // The boxes left closed and the screen taken off the root.
        void takeDown(UIF::CUIFPanel* screen)
        {
            drain();
            while (root->first() != screen)
                root->first()->message(PegMessage(PegMessage::close, root->first()));
            root->removeChild(screen);
            delete screen;
            drain();
        }

        // A screen with one opener, its box made as the case gives, walked
        // with presses; the ends of the boxes it found. UI thread.
        std::vector<std::string> walk(const SCase& c)
        {
            CHeld<CCountingAction> open;
            CHeld<CCountingAction> close;
            CHeld<CCountingAction> cancel;
            UIF::CUIFPanel* screen = screenWith(open.get());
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
            takeDown(screen);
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

    // What a box says as it opens: its message, not the words of its
    // Close; nothing where it has no message; not judged where nothing in
    // the run draws a picture.
    TEST_F(UIMRXTouchReachBoxes, ABoxSaysItsMessageAndNothingWithoutOne)
    {
        struct SSays {
            const char* message;
            bool pictures;
            const char* says;
        };
        const SSays cases[] = {
            { "The bobbin is empty", true, "The bobbin is empty" },
            { "", true, "" },
            { "", false, "?" },
        };
        onUi([&] {
            for (const SSays& c : cases) {
                SCOPED_TRACE(c.message);
                CHeld<CCountingAction> open;
                CHeld<CCountingAction> close;
                UIF::CUIFPanel* screen = screenWith(open.get());
                UIF::CUIFDialog* dialog = nullptr;
                open->onExecute = [&](UIF::CUIFWidget*) {
                    auto* body = new CDrawn(0, 0, 800, 480, "", c.pictures);
                    body->setName("box");
                    body->addChild(new CDrawn(100, 100, 500, 200, c.message, false));
                    auto* closeButton = new UIF::CUIFActionButton(700, 0, 66, 69);
                    closeButton->setName("close");
                    closeButton->addActionCB(close.get());
                    closeButton->addChild(new CDrawn(0, 0, 66, 69, "Close", c.pictures));
                    body->addChild(closeButton);
                    dialog = new UIF::CUIFDialog(body);
                    dialog->show(root);
                };
                close->onExecute = [&](UIF::CUIFWidget*) { queue->push(PegMessage(PegMessage::close, dialog)); };
                test::CTouchReach reach(root, {}, [this] { drain(); });
                reach.setPress([](const std::string&) { return true; });
                const test::SReach found = reach.walk(screen);
                ASSERT_EQ(found.boxes.size(), 1u);
                EXPECT_EQ(found.boxes[0].says, c.says);
                EXPECT_EQ(test::silent(found.boxes).empty(), std::string(c.says) != "");
                takeDown(screen);
            }
        });
    }

} // namespace
} // namespace UIMRX
