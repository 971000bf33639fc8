/*
 * Runs periodic timers whose ticks are handed over to the thread that calls deliver, and holds
 * helpers that write screenshots and that check and place a new window. The due flag of each timer
 * record is the link between both sides: tick sets it and wakes, deliver clears it and calls the
 * host.
 */
#include "WindowTimers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "peg/PngFile.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"

namespace platform::window::detail {

bool WindowTimers::start(std::uint32_t id, std::uint32_t periodMs)
{
    if (periodMs == 0)
        return false;
    auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const auto& t) { return t->id == id; });
    if (it != mTimers.end()) {
        // The old service timer goes before the record is reused, so no tick of the old period can
        // set due after it is cleared below.
        platform::os::TimerService::remove((*it)->service);
    } else {
        // Records are allocated one by one because tick holds a plain pointer to its record, which
        // must stay valid when the vector grows.
        mTimers.push_back(std::make_unique<Timer>());
        it = std::prev(mTimers.end());
        (*it)->owner = this;
        (*it)->id = id;
    }
    (*it)->due = false;
    (*it)->service = platform::os::TimerService::addPeriodic(periodMs, &WindowTimers::tick, it->get());
    return (*it)->service != 0;
}

void WindowTimers::stopAll()
{
    // After remove a callback neither runs nor will run: the records can go.
    for (auto& t : mTimers)
        platform::os::TimerService::remove(t->service);
    mTimers.clear();
}

void WindowTimers::deliver(IWindowHost* host)
{
    for (std::size_t i = 0; i < mTimers.size(); ++i) {
        // Clearing the flag before calling the host lets a tick that comes during the handler
        // count for the next delivery.
        if (!mTimers[i]->due.exchange(false))
            continue;
        WindowMessage m;
        m.type = WindowMessage::Type::Timer;
        m.code = mTimers[i]->id;
        if (host)
            host->onWindowMessage(m); // may start or stop timers: index, not iterator
    }
}

void WindowTimers::tick(void* arg)
{
    auto* t = static_cast<Timer*>(arg);
    // A tick that finds the last one undelivered joins it.
    if (!t->due.exchange(true))
        t->owner->mWake();
}

std::string writeScreenshot(const std::uint32_t* pixels, int width, int height, int stride)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    const std::filesystem::path folder = platform::os::currentDirectory() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::int64_t us = platform::os::Clock::realtimeUs();
    const std::time_t seconds = static_cast<std::time_t>(us / 1000000);
    std::tm tm {};
    gmtime_r(&seconds, &tm);
    char stamp[48];
    // The milliseconds are the remainder within the second: 1234567 us is second 1 and 234 ms.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
        tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(us / 1000 % 1000));
    // Two copies within one millisecond get a number each.
    std::filesystem::path file = folder / (std::string("screen-") + stamp + ".png");
    // The first name has no number, so the second copy ends in "-2".
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (std::string("screen-") + stamp + "-" + std::to_string(n) + ".png");
    if (!platform::gui::writePng(file.string(), pixels, width, height, stride))
        return {};
    return file.string();
}

std::string refusedWindow(bool exists, int width, int height)
{
    if (exists)
        return "the window exists already";
    if (width <= 0 || height <= 0)
        return "no client size";
    return {};
}

PegPoint placeWindow(std::optional<PegPoint> position, const PegRect& desktop, int width, int height)
{
    // An 800 by 480 window on a 1920 by 1080 desktop at 0, 0 lands at 560, 300.
    PegPoint p = position.value_or(
        PegPoint { desktop.left + (desktop.width() - width) / 2, desktop.top + (desktop.height() - height) / 2 });
    // Also catches a centred window wider than the desktop: 1000 on 800 would start at -100 and
    // starts at 0.
    return PegPoint { std::max(p.x, 0), std::max(p.y, 0) };
}

} // namespace platform::window::detail
