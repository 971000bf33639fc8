#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "platform/window/IWindowBackend.h"
#include "platform/window/WindowScreen.h"
#include "ui/uuii/iuuiwinmsgadapter.h"
#include "ui/uuiwin32/cscreensource.h"
#include "ui/uuiwin32/csimulatorwindowproc.h"

#include <memory>

class PegMessageQueue;
class PegPresentationManager;

namespace UUII {
class IUUIWindowManager;
}

namespace UUIWin32 {

// The kit's 32-bit screen that paints into the screen window. After each
// pass it tells the display snapshot's source where the screen object of
// the window manager then installed was shown (a window manager may end
// before the window).
class CPegWinScreen32Bit : public platform::window::WindowScreen {
public:
    CPegWinScreen32Bit(platform::window::IWindowBackend& backend, int clientWidth, int clientHeight,
        CScreenSource* source = nullptr);

    // The screen object's outer rectangle; none without one.
    std::optional<PegRect> screenObjectArea() const;

protected:
    void present(const PegRect& dirty) override;

private:
    CScreenSource* mSource;
};

// The screen window on the UI thread: it opens the window through its
// backend, installs the kit's screen, queue and root, and runs the kit's
// presentation loop; window messages go through the window procedure. The
// mouse comes back from the pointing states as kit pointer messages, and
// the screen serves the display snapshot. One exists at a time.
class CWinMsgAdapter : public UUII::IUUIWinMsgAdapter, private platform::window::IWindowHost {
public:
    explicit CWinMsgAdapter(std::unique_ptr<platform::window::IWindowBackend> backend);
    // Deletes the root, the queue and the screen, in this order.
    ~CWinMsgAdapter() override;

    // The shown frame over the root's rectangle, as the backend's picture.
    void copyScreenToClipboard() override;
    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    // Opens the window (the window manager's size and title, the stored
    // position), releases the token and runs the kit until it exits. A
    // window that cannot be opened fails the token.
    void runWindowLoop(SYMI::CConfirmationTokenPtr token) override;
    void wakeUp() override;
    void pumpWindowMessages(OMThread& eventQueue) override;

    // UI thread: the kit's pointer message of a pointing state (11 with
    // data 0 released, 10 with data 1 pressed, 9 folded with data 1 while
    // pressed, else 0), with its movement; other actions give none.
    void onMsgPDCPointingStateChanged(const PDCI::CMsgPDCPointingStateChanged& message);

    static CWinMsgAdapter* getInstance();
    platform::window::IWindowBackend& getBackend() { return *mBackend; }

private:
    class CPointingReceiver;

    void onWindowMessage(const platform::window::WindowMessage& message) override;
    void release();

    std::unique_ptr<platform::window::IWindowBackend> mBackend;
    PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender mPointingSender;
    CSimulatorWindowProc mProc;
    CScreenSource mScreenSource;
    // Made on the UI thread while the kit's queue exists.
    std::unique_ptr<CPointingReceiver> mPointingReceiver;
    bool mPressed = false;
    std::unique_ptr<CPegWinScreen32Bit> mScreen;
    std::unique_ptr<PegMessageQueue> mQueue;
    PegPresentationManager* mRoot = nullptr;
};

} // namespace UUIWin32
