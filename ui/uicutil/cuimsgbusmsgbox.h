#pragma once

#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxresult.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/iuireactiveandmsghandler.h"

#include <cstdint>
#include <list>
#include <string>

namespace UICUtil {

class IUIWinMsgBox;

// Puts the message boxes of components without a screen in front of the
// operator: the show and close messages, answered by result messages, and
// the bus's message-box request, answered on the bus. UI thread only;
// boxes stack, the newest on top.
class CUIMsgBusMsgBox : public UICI::IUIReactiveAndMsgHandler,
                        public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                        public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver,
                        public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender {
public:
    static constexpr std::int32_t kBusRequestId = 36;
    // Boxes open inside each other at most this deep; further shows wait
    // in the list and open, oldest first, as boxes close.
    static constexpr std::int32_t kMaxNested = 8;

    explicit CUIMsgBusMsgBox(OMThread* thread = nullptr);
    ~CUIMsgBusMsgBox() override;

    std::string getName() const override { return "CUIMsgBusMsgBox"; }

    void onMessage(const UICI::CMsgUICMessageBoxShow& message) override;
    void onMessage(const UICI::CMsgUICMessageBoxClose& message) override;
    // The bus's message-box request: kind 0 a notice, 1 a help-page notice.
    void onMessageBoxRequest(
        std::int32_t requestId, std::int32_t kind, const std::string& text, const std::string& pageName);

    // Takes the message's reference and lets it go.
    virtual void showBox(const UICI::CMsgUICMessageBoxShow* message);

    // The message's box type as a message-box type.
    static std::int32_t boxTypeOf(std::int32_t boxType);

    std::size_t getPendingCount() const { return mPending.size(); }
    std::int32_t getClosingCount() const { return mClosing; }
    std::int32_t getDepth() const { return mDepth; }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    bool handleReadyEvent(OMEvent& event) override;

private:
    struct CEntry {
        bool closed = false;
        std::int32_t boxId = 0;
        IUIWinMsgBox* box = nullptr;
        // Held while the show waits for room in the stack.
        const UICI::CMsgUICMessageBoxShow* waiting = nullptr;
    };

    // Shows now, or keeps the show waiting when the stack is full.
    void present(const UICI::CMsgUICMessageBoxShow* message);
    // The waiting shows, oldest first, while there is room.
    void showWaiting();

    std::list<CEntry> mPending;
    std::int32_t mClosing = 0;
    std::int32_t mDepth = 0;
};

} // namespace UICUtil
