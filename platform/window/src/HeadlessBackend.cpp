/*
 * A window that exists only as state: it shows nothing, and its input is what inject puts into the
 * inbox and what the timers bring. pump blocks the window thread until there is a message or a
 * wake, then delivers both sources to the host. One mutex guards the state shared with other
 * threads, and the bell ends the sleep. The host is called without the mutex, since its handlers
 * may call back into the backend.
 */
#include "platform/window/HeadlessBackend.h"

#include "WindowTimers.h"
#include "oxf/OMExternalWait.h"

namespace platform::window {

HeadlessBackend::HeadlessBackend()
    : mTimers(std::make_unique<detail::WindowTimers>([this] { wake(); }))
{
}

HeadlessBackend::~HeadlessBackend() { destroy(); }

bool HeadlessBackend::create(
    int clientWidth, int clientHeight, const std::string& title, const Placement& place, IWindowHost* host)
{
    std::lock_guard lk(mMu);
    // The text doubles as the verdict: empty lets the window be made. mCreated goes in too, so a
    // window that already exists counts in the decision.
    mError = detail::refusedWindow(mCreated, clientWidth, clientHeight);
    if (!mError.empty())
        return false;
    mCreated = true;
    mHost = host;
    mSize = PegPoint { clientWidth, clientHeight };
    mPosition = detail::placeWindow(place ? place(desktop) : std::nullopt, desktop, clientWidth, clientHeight);
    mTitle = title;
    mWindowThread = platform::os::Activity::currentRecord();
    mError.clear();
    return true;
}

std::string HeadlessBackend::lastError() const
{
    std::lock_guard lk(mMu);
    return mError;
}

void HeadlessBackend::present(const std::uint32_t*, int, const PegRect&) {}

void HeadlessBackend::pump()
{
    // Empty until a message comes: an idle pass allocates nothing.
    std::vector<WindowMessage> messages;
    IWindowHost* host;
    {
        std::unique_lock lk(mMu);
        // The pass's idle mark is taken here, under the lock a wake takes, so a
        // wake between the mark and the wait is never lost to the test mode.
        if (!mWoken && mInbox.empty()) {
            OMExternalWait idle;
            while (!mWoken && mInbox.empty()) {
                // The bell is read while the lock is still held. A wake must take that lock before
                // it rings, so its ring comes after this reading, and the sleep compares against
                // the older value instead of missing it.
                const std::uint32_t seen = mBell.value();
                lk.unlock();
                mBell.sleepWhile(seen);
                lk.lock();
            }
        }
        mWoken = false;
        // Takes the whole inbox in one step; a message injected during delivery waits for the next
        // pump.
        messages.swap(mInbox);
        host = mHost;
    }
    mTimers->deliver(host);
    for (const WindowMessage& m : messages) {
        {
            std::lock_guard lk(mMu);
            // The state changes before the host hears of it, so a handler that asks for
            // windowPosition or keyStateFlags gets the values of the message in hand.
            if (m.type == WindowMessage::Type::Move)
                mPosition = PegPoint { m.x, m.y };
            if (m.type == WindowMessage::Type::KeyDown || m.type == WindowMessage::Type::KeyUp
                || m.type == WindowMessage::Type::Char)
                mKeyFlags = m.keyFlags;
        }
        if (host)
            host->onWindowMessage(m);
    }
}

void HeadlessBackend::wake()
{
    {
        std::lock_guard lk(mMu);
        mWoken = true;
        // Busy on its behalf before the wake-up, as the framework's queue does.
        if (mWindowThread)
            platform::os::Activity::wake(mWindowThread);
    }
    // After the unlock, so that the window thread does not wake into our lock.
    mBell.ring();
}

bool HeadlessBackend::startTimer(std::uint32_t id, std::uint32_t periodMs)
{
    if (!isCreated())
        return false;
    return mTimers->start(id, periodMs);
}

void HeadlessBackend::setCursor(bool hand)
{
    std::lock_guard lk(mMu);
    mHand = hand;
}

void HeadlessBackend::captureMouse(bool on)
{
    std::lock_guard lk(mMu);
    mCaptured = on;
}

PegPoint HeadlessBackend::windowPosition() const
{
    std::lock_guard lk(mMu);
    return mPosition;
}

std::uint8_t HeadlessBackend::keyStateFlags() const
{
    std::lock_guard lk(mMu);
    return mKeyFlags;
}

std::string HeadlessBackend::copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride)
{
    return detail::writeScreenshot(pixels, width, height, stride);
}

void HeadlessBackend::destroy()
{
    // Stopped before the lock is taken, because the timers' callback is wake, which takes the same
    // lock.
    mTimers->stopAll();
    std::lock_guard lk(mMu);
    mCreated = false;
    mHost = nullptr;
    mCaptured = false;
    mWindowThread = nullptr; // its loop waits on the framework's queue now
}

void HeadlessBackend::inject(const WindowMessage& msg)
{
    {
        std::lock_guard lk(mMu);
        // mWoken stays as it is: a filled inbox already ends the wait in pump.
        mInbox.push_back(msg);
        if (mWindowThread)
            platform::os::Activity::wake(mWindowThread);
    }
    mBell.ring();
}

bool HeadlessBackend::isCreated() const
{
    std::lock_guard lk(mMu);
    return mCreated;
}

PegPoint HeadlessBackend::clientSize() const
{
    std::lock_guard lk(mMu);
    return mSize;
}

std::string HeadlessBackend::title() const
{
    std::lock_guard lk(mMu);
    return mTitle;
}

bool HeadlessBackend::handCursor() const
{
    std::lock_guard lk(mMu);
    return mHand;
}

bool HeadlessBackend::mouseCaptured() const
{
    std::lock_guard lk(mMu);
    return mCaptured;
}

} // namespace platform::window
