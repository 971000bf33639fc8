/*
 * Shows message boxes on behalf of other components and reports how they were answered. A show
 * message becomes an entry in mPending and goes through present() to showBox(), which does not
 * return until its box is answered, so further messages can arrive meanwhile. mDepth counts the
 * open boxes and mClosing the closed entries still listed; together they decide whether a new show
 * opens at once, waits in its entry or goes through the chart's events. Bus requests take a
 * separate path and make no entry.
 */
#include "ui/uicutil/cuimsgbusmsgbox.h"

#include "messaging/msbi/cmsguimessageboxresult.h"
#include "messaging/msbi/imsgbus.h"
#include "messaging/msbi/imsgbusmgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uicutil/uicutiltrace.h"

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuimsgbusmsgbox";
    constexpr std::int32_t kKindNotice = 0;
    constexpr std::int32_t kKindHelpPage = 1;

} // namespace

CUIMsgBusMsgBox::CUIMsgBusMsgBox(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
{
}

CUIMsgBusMsgBox::~CUIMsgBusMsgBox()
{
    // A show still waiting never reached showBox(), so its message reference is released here.
    for (CEntry& entry : mPending)
        if (entry.waiting != nullptr)
            entry.waiting->release();
}

// Unknown types fall back to 0, the same box as type 1.
std::int32_t CUIMsgBusMsgBox::boxTypeOf(std::int32_t boxType)
{
    switch (boxType) {
    case 0:
        return 9;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 10;
    default:
        return 0;
    }
}

void CUIMsgBusMsgBox::doInitialize(UICI::CUIConfirmationTokenPtr) { setSubscribed(kBusRequestId, true); }

void CUIMsgBusMsgBox::doDeinitialize(UICI::CUIConfirmationTokenPtr) {}

void CUIMsgBusMsgBox::onMessage(const UICI::CMsgUICMessageBoxShow& message)
{
    // This reference travels with the pointer and showBox() releases it; on the queued path the
    // end of this method does.
    message.addRef();
    CEntry entry;
    entry.boxId = static_cast<std::int32_t>(message.getSequenceNumber());
    mPending.push_back(entry);
    if (mClosing == 0) {
        present(&message);
        // Runs once present() is back, when a closed box may have left room for a waiting show.
        showWaiting();
        return;
    }
    // A closed box is still unwinding: the show waits its turn in the chart.
    if (!gen(new evUICUtilMessageBoxShow(&message))) {
        TCSI::assertFailed(kSource, 240);
        // Never shown: no close may wait for it.
        std::erase_if(mPending, [&message](const CEntry& entry) {
            return entry.boxId == static_cast<std::int32_t>(message.getSequenceNumber()) && entry.box == nullptr;
        });
    }
    message.release();
}

bool CUIMsgBusMsgBox::handleReadyEvent(OMEvent& event)
{
    if (event.getId() != evUICUtilMessageBoxShow::kId || !isStarted())
        return UICI::IUIReactiveAndMsgHandler::handleReadyEvent(event);
    if (const UICI::CMsgUICMessageBoxShow* message = static_cast<evUICUtilMessageBoxShow&>(event).mMessage.get()) {
        // present() passes on a reference that will be released, so one is taken for it.
        message->addRef();
        present(message);
        showWaiting();
    }
    return true;
}

void CUIMsgBusMsgBox::present(const UICI::CMsgUICMessageBoxShow* message)
{
    // With eight boxes open, a ninth show stays in its entry and the call returns at once. When
    // the eighth box closes, mDepth falls to 7 and showWaiting() opens the ninth in its place.
    if (mDepth >= kMaxNested) {
        const auto boxId = static_cast<std::int32_t>(message->getSequenceNumber());
        for (CEntry& entry : mPending)
            if (entry.boxId == boxId && entry.waiting == nullptr) {
                entry.waiting = message;
                return;
            }
    }
    showBox(message);
}

void CUIMsgBusMsgBox::showWaiting()
{
    while (mDepth < kMaxNested) {
        const UICI::CMsgUICMessageBoxShow* next = nullptr;
        for (CEntry& entry : mPending)
            if (entry.waiting != nullptr) {
                next = entry.waiting;
                // The reference moves on to showBox(); clearing the field also keeps the entry
                // from being picked twice.
                entry.waiting = nullptr;
                break;
            }
        if (next == nullptr)
            return;
        showBox(next);
    }
}

void CUIMsgBusMsgBox::showBox(const UICI::CMsgUICMessageBoxShow* message)
{
    const std::int32_t type = boxTypeOf(message->mBoxType);
    const auto boxId = static_cast<std::int32_t>(message->getSequenceNumber());
    // List iterators survive inserts and the erasing of other entries, so this one still holds
    // after nested shows have come and gone.
    auto entry = mPending.begin();
    while (entry != mPending.end() && entry->boxId != boxId)
        ++entry;
    if (entry != mPending.end()) {
        // Closed before its box opened: dropped with neither a box nor an answer.
        if (entry->closed) {
            --mClosing;
        } else {
            ++mDepth;
            const std::int32_t answer = IUIWinMsgBox::showMsgBox(type, message->mText, {}, &entry->box, "");
            --mDepth;
            // The box has returned, so a later close must not reach it through this pointer.
            entry->box = nullptr;
            send(boxId, answer == IUIWinMsgBox::kResultConfirmed ? 1 : 0);
            // Closed while open: the close already sent 0, and the send above was the second
            // answer.
            if (entry->closed)
                --mClosing;
        }
        mPending.erase(entry);
    }
    message->release();
}

void CUIMsgBusMsgBox::onMessage(const UICI::CMsgUICMessageBoxClose& message)
{
    // Newest first, so stacked boxes close from the top. Id 0 matches each entry, another id stops
    // at its match, and an unlisted one changes nothing.
    for (auto entry = mPending.rbegin(); entry != mPending.rend(); ++entry) {
        if (message.mBoxId != 0 && message.mBoxId != entry->boxId)
            continue;
        // A box already closed is not answered again.
        if (!entry->closed) {
            entry->closed = true;
            // Until the entry is erased, this count keeps new shows from opening inside the closed
            // box, which could not return before they were answered.
            ++mClosing;
            if (entry->box != nullptr) {
                entry->box->confirm(IUIWinMsgBox::kResultCancelled);
                send(entry->boxId, 0);
            }
        }
        if (message.mBoxId != 0)
            return;
    }
}

void CUIMsgBusMsgBox::onMessageBoxRequest(
    std::int32_t requestId, std::int32_t kind, const std::string& text, const std::string& pageName)
{
    std::int32_t type = 0;
    if (kind == kKindHelpPage) {
        type = 2;
    } else if (kind != kKindNotice) {
        // Only the machine's own components ask: shown as a notice.
        TCSI::assertFailed(kSource, 148);
    }
    // A page name wins over the text, whatever the kind.
    const std::string shown = pageName.empty() ? text : "htm://" + pageName + ".htm";
    // Counts toward the depth, so shows that arrive inside this box find less room.
    ++mDepth;
    const std::int32_t answer = IUIWinMsgBox::showMsgBox(type, shown, {}, nullptr, "");
    --mDepth;
    // The codes run opposite to the show results: confirmed is 0 here and 1 there.
    auto* result = new MSBI::CMsgUIMessageBoxResult(answer == IUIWinMsgBox::kResultConfirmed ? 0 : 1, requestId);
    MSBI::IMsgBus* bus = MSBI::findBus();
    if (bus == nullptr) {
        traceText(TCSI::eTraceError, "CUIMsgBusMsgBox: no message bus");
        // The message was never handed over, so this pair of calls lets it go.
        result->addRef();
        result->release();
        return;
    }
    bus->send(result);
}

} // namespace UICUtil
