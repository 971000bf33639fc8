/*
 * Runs a message window modally on an 800 x 481 screen and checks its pixels from inside the
 * queue's wait function. execute() handles messages until the queue runs dry; the first wait then
 * finds the box drawn, inspects it and pushes a click on its button. Once execute() returns, the
 * remaining messages are dispatched and the desktop colour must be back where the box stood.
 */
#include "drawsupport.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegMessageWindow.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegTextButton.h"

namespace drawtest {
namespace {

    // The message window on the real screen, written with the built-in font.
    TEST(MessageWindowPixels, TouchCalibrationBoxIsDrawnAndGoneAfterOk)
    {
        // Assertions are recorded from here until after the root is deleted, so ones raised during
        // teardown count too.
        assertions().clear();
        const oxf::AssertionHook previous = oxf::setAssertionHook(&recordAssertion);
        PresentingScreen screen(PegRect(0, 0, 799, 480));
        PegMessageQueue queue;
        auto* root = new PegPresentationManager(PegRect(0, 0, 799, 480));
        const std::uint32_t desk = 0x00336699;
        root->setColor(PegThing::colorFill, desk);
        PegThing::install(&screen, &queue, root);
        root->message(PegMessage(PegMessage::draw, root));
        EXPECT_EQ(screen.getPixel(400, 240), desk);

        auto* box = new PegMessageWindow("Touch Calibration", "Calibration failed!", 48);
        // Copied out during the wait, because the box is not touched again after execute()
        // returns.
        PegRect opened, title, text, ok;
        int waits = 0;
        queue.setWaitFunction([&] {
            // A second wait means that the click did not close the box. The exit message ends the
            // loop, so the test fails instead of hanging.
            if (waits++ > 0) {
                queue.push(PegMessage(PegMessage::exit, root));
                return;
            }
            opened = box->outerRect();
            title = box->titleRect();
            text = box->clientRect();
            ok = box->okButton()->outerRect();
            BitmapPtr shot(screen.capture(opened));
            // A failure here leaves only the wait function; no click is pushed, and the next wait
            // ends the loop.
            ASSERT_TRUE(shot);
            // Takes screen coordinates, while the capture starts at the box's own corner.
            const auto shown = [&](int x, int y) { return shot->row32(y - opened.top)[x - opened.left]; };
            // The frame's outer edge, the title bar with its light text, the
            // window's own fill with dark text, the button.
            EXPECT_NE(shown(opened.left, opened.top + 30), desk);
            // Each comparison adds 0 or 1. The limits are loose so that they do not depend on
            // exact letter shapes.
            int titleInk = 0, textInk = 0;
            for (int y = title.top; y <= title.bottom; ++y)
                for (int x = title.left; x <= title.right; ++x)
                    titleInk += shown(x, y) == box->getColor(PegThing::colorTitleText);
            // Counting stops above the button and starts below the title bar, so neither label is
            // taken for message text.
            for (int y = title.bottom + 1; y < ok.top; ++y)
                for (int x = text.left; x <= text.right; ++x)
                    textInk += shown(x, y) == box->getColor(PegThing::colorText);
            EXPECT_GT(titleInk, 40);
            EXPECT_GT(textInk, 40);
            EXPECT_EQ(shown(title.right - 1, title.top + 1), box->getColor(PegThing::colorTitle));
            EXPECT_EQ(shown(text.right - 2, text.top + 5), box->getColor(PegThing::colorFill));
            int buttonInk = 0;
            // The inset of 3 keeps the button's edges out of the count.
            for (int y = ok.top + 3; y <= ok.bottom - 3; ++y)
                for (int x = ok.left + 3; x <= ok.right - 3; ++x)
                    buttonInk += shown(x, y) == box->okButton()->getColor(PegThing::colorText);
            EXPECT_GT(buttonInk, 10); // "OK"
            const PegPoint p = box->okButton()->centerPoint();
            // Neither message names a target; the point at the button's centre has to find it.
            PegMessage down(PegMessage::pointerDown);
            down.point = p;
            PegMessage up(PegMessage::pointerUp);
            up.point = p;
            queue.push(down);
            queue.push(up);
        });
        EXPECT_EQ(box->execute(), PegMessageWindow::okId);
        EXPECT_EQ(opened.left + opened.width() / 2, 400); // in the middle of the screen
        // The screen is painted again where the box was.
        PegMessage m;
        // The empty check comes first, since pop() on an empty queue would call the wait function
        // above again.
        while (!queue.isEmpty()) {
            queue.pop(m);
            root->dispatch(m);
        }
        BitmapPtr after(screen.capture(opened));
        for (int y = 0; y < after->height; ++y)
            for (int x = 0; x < after->width; ++x)
                ASSERT_EQ(after->row32(y)[x], desk) << x << "," << y;
        delete root;
        oxf::setAssertionHook(previous);
        EXPECT_TRUE(assertions().empty());
    }

} // namespace
} // namespace drawtest
