/*
 * Traces an error text and queues it for display in a modal message window. The queue lives in a
 * kit object hung under the presentation manager: adding a text posts that object a message, and
 * handling the message empties the queue, one window after another. At most one such message is
 * outstanding at a time. Without a presentation manager the text is only traced.
 */
#include "ui/uif/cuifimageerror.h"

#include <deque>

#include "peg/PegMessageQueue.h"
#include "peg/PegMessageWindow.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uif/uiftrace.h"

namespace UIF {

namespace {

    // The kit message on which the opener shows the next window.
    constexpr std::uint16_t kShowNext = 0x4101;

    class COpener : public PegThing {
    public:
        int message(const PegMessage& msg) override
        {
            if (msg.type != kShowNext)
                return PegThing::message(msg);
            // Cleared before anything else: post() does nothing while the flag is set, so the
            // retry during a drawing pass would be lost and the texts would stay queued.
            mPosted = false;
            if (mShowing)
                return 0; // the window showing posts again when it closes
            PegScreen* screen = PegThing::screen();
            if (screen != nullptr && screen->isDrawing()) {
                post();
                return 0;
            }
            mShowing = true;
            // The queue is tested again after each window closes, so a text added while one is
            // open is shown next without a further message.
            while (!mTexts.empty()) {
                // Copied because pop_front() destroys the queued string, while c_str() is still
                // needed for the window.
                const std::string text = mTexts.front();
                mTexts.pop_front();
                auto* window = new PegMessageWindow("Error", text.c_str(), PegWindow::styleOkButton);
                window->execute();
            }
            mShowing = false;
            return 0;
        }
        void add(const std::string& text)
        {
            mTexts.push_back(text);
            if (!mShowing)
                post();
        }

    private:
        void post()
        {
            if (mPosted)
                return;
            // Without a message queue mPosted stays false, so the text waits in mTexts and the
            // next add() tries to post again.
            if (PegMessageQueue* queue = PegThing::messageQueue()) {
                mPosted = true;
                queue->push(PegMessage(kShowNext, this));
            }
        }

        std::deque<std::string> mTexts;
        bool mPosted = false;
        bool mShowing = false;
    };

    // One opener per presentation manager: it is its child, so it goes with it.
    COpener* opener()
    {
        PegPresentationManager* root = PegThing::presentationManager();
        if (root == nullptr)
            return nullptr;
        for (PegThing* child = root->first(); child != nullptr; child = child->next()) {
            if (auto* found = dynamic_cast<COpener*>(child))
                return found;
        }
        auto* created = new COpener();
        root->addChildAtEnd(created, false);
        return created;
    }

} // namespace

void reportImageError(const std::string& text)
{
    traceUIF(TCSI::eTraceError, "image converter error: " + text);
    if (COpener* o = opener())
        o->add(text);
}

} // namespace UIF
