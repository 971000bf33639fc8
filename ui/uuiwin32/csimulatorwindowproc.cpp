/*
 * Turns each window message into messages on the kit's queue, calls to the backend or pointing
 * states. Keys go through TranslateKeyMessage and are queued once per repeat; the mouse goes out
 * as pointing states when there is a sender and to the queue otherwise. The last mouse position is
 * kept between messages, both to drop moves that go nowhere and to choose the cursor. While the
 * kit has no queue or no root, messages are ignored.
 */
#include "ui/uuiwin32/csimulatorwindowproc.h"

#include "messaging/msgi/imsgchannel.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uuiwin32/ckeytranslation.h"
#include "ui/uuiwin32/cwindowposition.h"
#include "ui/uuiwin32/uuiwin32trace.h"

namespace UUIWin32 {

using platform::window::WindowMessage;
using Type = WindowMessage::Type;

CSimulatorWindowProc::CSimulatorWindowProc(
    platform::window::IWindowBackend& backend, UUII::IUUIWinMsgAdapter* adapter, CPointingSender* pointing)
    : mBackend(backend)
    , mAdapter(adapter)
    , mPointing(pointing)
{
}

void CSimulatorWindowProc::sendPointing(std::int32_t action, const PegPoint& at)
{
    // A state that comes too early is lost, not kept for later. The button argument is 1 for moves
    // as well.
    if (mPointing != nullptr && MSGI::IMsgChannel::isMessagingStarted())
        mPointing->send(action, std::int32_t { 1 }, std::int32_t { at.x }, std::int32_t { at.y });
}

bool CSimulatorWindowProc::isClickableAt(PegThing* root, const PegPoint& point)
{
    // Climbs from the thing found towards the root, so a plain child inside a clickable parent
    // counts. A null root or a miss skips the loop and gives false.
    for (PegThing* thing = root != nullptr ? root->findThingAt(point) : nullptr; thing != nullptr;
         thing = thing->parent())
        if ((thing->getSignals() & UIF::CUIFClickable::kSignalClicked) != 0)
            return true;
    return false;
}

void CSimulatorWindowProc::key(
    const WindowMessage& message, std::int32_t character, bool down, std::uint32_t virtualKey)
{
    PegMessage kit;
    if (!TranslateKeyMessage(kit, character, down, virtualKey, GetKeyStateFlags(message.keyFlags), mAdapter))
        return;
    // Used without a null check because handle has already returned when there is no queue; a new
    // caller must check first.
    PegMessageQueue* queue = PegThing::messageQueue();
    // A repeat of 0 or less still queues one message.
    for (int i = 0; i < (message.repeat > 0 ? message.repeat : 1); ++i)
        queue->push(kit);
}

void CSimulatorWindowProc::handle(const WindowMessage& message)
{
    PegMessageQueue* queue = PegThing::messageQueue();
    PegPresentationManager* root = PegThing::presentationManager();
    if (queue == nullptr || root == nullptr)
        return;
    const PegPoint point { message.x, message.y };
    switch (message.type) {
    case Type::Move:
        CWindowPosition::store(message.x, message.y);
        break;
    case Type::Paint:
        queue->push(PegMessage(PegMessage::draw, root));
        break;
    case Type::Close:
        // The root gets the exit at once, ahead of what still waits in the queue; Quit takes just
        // the queued road.
        root->message(PegMessage(PegMessage::exit, root));
        queue->push(PegMessage(PegMessage::exit, root));
        break;
    case Type::Quit:
        queue->push(PegMessage(PegMessage::exit, root));
        break;
    case Type::SetCursor:
        // Before the first mouse move there is no position, so the cursor is the one for nothing
        // clickable.
        mBackend.setCursor(mLastMouse.has_value() && isClickableAt(root, *mLastMouse));
        break;
    case Type::KeyDown:
    case Type::KeyUp:
        key(message, 0, message.type == Type::KeyDown, message.code);
        break;
    case Type::Char:
        key(message, static_cast<std::int32_t>(message.code), true, 0);
        break;
    case Type::Timer:
        queue->timerTick();
        break;
    case Type::Gesture: {
        traceText(TCSI::eTraceInfo, "DecodeGesture");
        // Tested after the trace but before decoding, so the decoder's state is not advanced by
        // gestures that are dropped.
        if (mPointing == nullptr || !MSGI::IMsgChannel::isMessagingStarted())
            break;
        CGestureDecoder::CResult result = mGestures.decode(message);
        if (result.kind == CGestureDecoder::CResult::eKitMessage)
            queue->push(result.message);
        else if (result.kind == CGestureDecoder::CResult::ePointingStates)
            for (std::int32_t action : result.actions)
                sendPointing(action, result.message.point);
        break;
    }
    case Type::MouseMove: {
        if (mLastMouse && mLastMouse->x == point.x && mLastMouse->y == point.y)
            break;
        // Remembered on both roads, since SetCursor reads it whether or not there is a sender.
        mLastMouse = point;
        if (mPointing != nullptr) {
            sendPointing(PDCI::CMsgPDCPointingStateChanged::eMoved, point);
            break;
        }
        PegMessage move(PegMessage::pointerMove);
        move.point = point;
        move.data = keyState().lastKeyFlags;
        queue->fold(move);
        break;
    }
    case Type::LButtonDown:
    case Type::LButtonUp: {
        const bool down = message.type == Type::LButtonDown;
        if (mPointing != nullptr) {
            sendPointing(
                down ? PDCI::CMsgPDCPointingStateChanged::ePressed : PDCI::CMsgPDCPointingStateChanged::eReleased,
                point);
            break;
        }
        // Turned on by the press and off by the release, so the two must stay paired.
        mBackend.captureMouse(down);
        PegMessage press(down ? PegMessage::pointerDown : PegMessage::pointerUp);
        press.point = point;
        queue->push(press);
        break;
    }
    case Type::MouseWheel: {
        PegMessage zoom(43);
        zoom.point = point;
        // Just the sign of the delta counts: 120 and 240 both give 1.2, while -120 gives 0.8, as
        // would 0.
        zoom.setFloatData(message.delta > 0 ? 1.2f : 0.8f);
        queue->push(zoom);
        break;
    }
    case Type::Destroy:
        break;
    }
}

} // namespace UUIWin32
