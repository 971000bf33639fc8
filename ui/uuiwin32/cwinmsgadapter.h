#pragma once

#include "platform/window/IWindowBackend.h"
#include "platform/window/WindowScreen.h"
#include "ui/uuii/iuuiwinmsgadapter.h"
#include "ui/uuiwin32/csimulatorwindowproc.h"

#include <memory>

class PegMessageQueue;
class PegPresentationManager;

namespace UUIWin32 {

// The kit's 32-bit screen that paints into the screen window.
class CPegWinScreen32Bit : public platform::window::WindowScreen {
public:
    using WindowScreen::WindowScreen;
};

// The screen window on the UI thread: it opens the window through its
// backend, installs the kit's screen, queue and root, and runs the kit's
// presentation loop; window messages go through the window procedure. One
// exists at a time.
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

    static CWinMsgAdapter* getInstance();
    platform::window::IWindowBackend& getBackend() { return *mBackend; }

private:
    void onWindowMessage(const platform::window::WindowMessage& message) override;
    void release();

    std::unique_ptr<platform::window::IWindowBackend> mBackend;
    CSimulatorWindowProc mProc;
    std::unique_ptr<CPegWinScreen32Bit> mScreen;
    std::unique_ptr<PegMessageQueue> mQueue;
    PegPresentationManager* mRoot = nullptr;
};

} // namespace UUIWin32
