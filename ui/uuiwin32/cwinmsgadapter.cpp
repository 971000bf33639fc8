/*
 * Runs the screen window on the UI thread and ties the window backend to the kit. runWindowLoop
 * opens the window, builds and installs screen, queue and root, and stays in the root's loop until
 * the kit exits; the destructor takes them down through release. Mouse input makes a detour:
 * pointing states reach the receiver made in runWindowLoop, which turns them into messages on the
 * kit's queue. A process-wide pointer gives other code the current adapter.
 */
#include "ui/uuiwin32/cwinmsgadapter.h"

#include "frame/ver/cversioninfo.h"
#include "peg/PegPresentationManager.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uuii/czelpegmessagequeue.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/iuuiwindowmanager.h"
#include "ui/uuiwin32/cwindowposition.h"

#include <atomic>
#include <string>
#include <vector>

namespace UUIWin32 {

namespace {
    std::atomic<CWinMsgAdapter*> gAdapter { nullptr };

    // Null without a manager and also while the manager has no window manager, so each caller
    // needs a fallback for null.
    UUII::IUUIWindowManager* windowManager()
    {
        UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
        return manager != nullptr ? manager->getWindowManager() : nullptr;
    }
} // namespace

// Receives on the UI thread, which builds it.
class CWinMsgAdapter::CPointingReceiver
    : public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
public:
    explicit CPointingReceiver(CWinMsgAdapter& adapter)
        : mAdapter(adapter)
    {
    }
    void onMessage(const PDCI::CMsgPDCPointingStateChanged& message) override
    {
        mAdapter.onMsgPDCPointingStateChanged(message);
    }

private:
    CWinMsgAdapter& mAdapter;
};

CPegWinScreen32Bit::CPegWinScreen32Bit(platform::window::IWindowBackend& backend, int clientWidth, int clientHeight,
    CScreenSource* source)
    : WindowScreen(backend, clientWidth, clientHeight)
    , mSource(source)
{
}

std::optional<PegRect> CPegWinScreen32Bit::screenObjectArea() const
{
    UUII::IUUIWindowManager* manager = windowManager();
    PegThing* object = manager != nullptr ? manager->getRootThing() : nullptr;
    if (object == nullptr)
        return std::nullopt;
    return object->outerRect();
}

void CPegWinScreen32Bit::present(const PegRect& dirty)
{
    WindowScreen::present(dirty);
    // Where the object was when the frame the snapshot copies was shown.
    if (mSource != nullptr)
        mSource->setScreenObject(screenObjectArea());
}

CWinMsgAdapter::CWinMsgAdapter(std::unique_ptr<platform::window::IWindowBackend> backend)
    : mBackend(std::move(backend))
    , mProc(*mBackend, this, &mPointingSender)
{
    // The exchange succeeds only while no adapter is registered. Otherwise the assertion reports
    // it and the newer adapter takes over the slot.
    CWinMsgAdapter* expected = nullptr;
    const bool first = gAdapter.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
    if (!first)
        gAdapter.store(this);
    PDCI::IScreenSource::setInstance(&mScreenSource);
}

CWinMsgAdapter::~CWinMsgAdapter()
{
    release();
    // Returns once no snapshot reads the source.
    PDCI::IScreenSource::clearInstance(&mScreenSource);
    // Clears the slot only if it still holds this adapter, so the end of a replaced adapter leaves
    // its successor registered.
    CWinMsgAdapter* self = this;
    gAdapter.compare_exchange_strong(self, nullptr);
}

CWinMsgAdapter* CWinMsgAdapter::getInstance() { return gAdapter.load(); }

void CWinMsgAdapter::onMsgPDCPointingStateChanged(const PDCI::CMsgPDCPointingStateChanged& message)
{
    PegMessageQueue* queue = PegThing::messageQueue();
    if (queue == nullptr)
        return;
    PegMessage kit;
    kit.point = PegPoint { message.mPositionX, message.mPositionY };
    // The movement travels in the rectangle's right and bottom, as the point already holds the
    // position.
    kit.rect.right = message.mDeltaX;
    kit.rect.bottom = message.mDeltaY;
    switch (message.mAction) {
    case PDCI::CMsgPDCPointingStateChanged::eReleased:
        mPressed = false;
        kit.type = PegMessage::pointerUp;
        kit.data = 0;
        queue->push(kit);
        break;
    case PDCI::CMsgPDCPointingStateChanged::ePressed:
        // Remembered for later moves: eMoved takes its data from the last press or release, not
        // from its own message.
        mPressed = true;
        kit.type = PegMessage::pointerDown;
        kit.data = 1;
        queue->push(kit);
        break;
    case PDCI::CMsgPDCPointingStateChanged::eMoved:
        kit.type = PegMessage::pointerMove;
        kit.data = mPressed ? 1 : 0;
        queue->fold(kit);
        break;
    default:
        break;
    }
}

// The order matters: the receiver goes first, so no pointing state is handled during the teardown;
// the source lets go of the screen before the screen is deleted; the root is uninstalled before it
// is deleted. If the window never opened, the kit pointers are still null and these steps do
// nothing to them.
void CWinMsgAdapter::release()
{
    mPointingReceiver.reset();
    mScreenSource.detach();
    // Uninstalls only this adapter's own root and leaves another installed one in place. The null
    // test is needed because both sides are null when nothing was built.
    if (PegThing::presentationManager() == mRoot && mRoot != nullptr)
        PegThing::install(nullptr, nullptr, nullptr);
    delete mRoot;
    mRoot = nullptr;
    mQueue.reset();
    mScreen.reset();
    mBackend->destroy();
}

void CWinMsgAdapter::copyScreenToClipboard()
{
    // There is nothing to copy before runWindowLoop has built the screen and root.
    if (!mScreen || mRoot == nullptr)
        return;
    // The machine screen, without what a window manager puts around it.
    UUII::IUUIWindowManager* manager = windowManager();
    PegThing* screen = manager != nullptr ? manager->getRootThing() : nullptr;
    // The intersection keeps the copy inside the client area; without a window manager the root
    // itself is the area copied.
    const PegRect rect = (screen != nullptr ? screen : mRoot)->outerRect() & mScreen->clientRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rect.width()) * rect.height());
    mScreen->copyShown(rect, pixels.data(), rect.width());
    mBackend->copyImageToClipboard(pixels.data(), rect.width(), rect.height(), rect.width());
}

// There is nothing to wait for, so the token is let go at once.
void CWinMsgAdapter::prepareTerminate(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CWinMsgAdapter::runWindowLoop(SYMI::CConfirmationTokenPtr token)
{
    std::int32_t width = 320;
    std::int32_t height = 240;
    const char* title = nullptr;
    if (UUII::IUUIWindowManager* manager = windowManager()) {
        manager->getScreenSize(width, height);
        title = manager->getTitle();
    }
    // Only a null title falls back to the version text; an empty title stays empty.
    const std::string caption = title != nullptr ? std::string(title) : VER::Cversioninfo().getVersionStringWithType(true);
    // The window system tells its desktop only once it is open.
    const auto place = [width, height](const PegRect& desktop) -> std::optional<PegPoint> {
        return CWindowPosition::initial(desktop, width, height);
    };
    if (!mBackend->create(width, height, caption.c_str(), place, this)) {
        ZEL_ASSERT(false);
        if (token)
            token->fail();
        return;
    }
    // The kit's screen and root are one row taller than the window shows.
    mScreen = std::make_unique<CPegWinScreen32Bit>(*mBackend, width, height, &mScreenSource);
    mQueue = std::make_unique<UUII::CZelPegMessageQueue>();
    // The edges are inclusive: 320 x 240 gives 0 to 319 across and 0 to 240 down, which is 241
    // rows.
    mRoot = new PegPresentationManager(PegRect(0, 0, width - 1, height));
    PegThing::install(mScreen.get(), mQueue.get(), mRoot);
    // Made after the queue is installed, because a pointing state that finds no queue is dropped.
    mPointingReceiver = std::make_unique<CPointingReceiver>(*this);
    mScreenSource.attach(mScreen.get(), mScreen->screenObjectArea());
    mBackend->startTimer(1, 50);
    if (UUII::IUUIWindowManager* manager = windowManager())
        manager->onWindowCreated();
    // Released before execute, which returns only when the kit exits; otherwise the starter would
    // wait for as long as the window is open.
    token.reset();
    // The first draw is queued here and handled once the loop runs.
    mQueue->push(PegMessage(PegMessage::draw, mRoot));
    mRoot->execute();
}

void CWinMsgAdapter::wakeUp() { mBackend->wake(); }

void CWinMsgAdapter::pumpWindowMessages(OMThread&) { mBackend->pump(); }

void CWinMsgAdapter::onWindowMessage(const platform::window::WindowMessage& message) { mProc.handle(message); }

} // namespace UUIWin32
