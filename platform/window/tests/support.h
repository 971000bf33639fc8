#pragma once

// What the window tests share: a headless backend that records what it is
// asked to present, a thing that logs its kit messages with the virtual
// time, and a fixture on the framework's virtual clock.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "oxf/OXFTest.h"
#include "peg/PegThing.h"
#include "platform/os/Clock.h"
#include "platform/window/HeadlessBackend.h"

namespace windowtest {

// The placement of a window at a point, whatever the desktop.
inline platform::window::IWindowBackend::Placement at(std::optional<PegPoint> point)
{
    return [point](const PegRect&) { return point; };
}

class RecordingBackend : public platform::window::HeadlessBackend {
public:
    void present(const std::uint32_t* frame, int stride, const PegRect& dirty) override
    {
        std::lock_guard lk(mMu);
        mPresented.push_back(dirty);
        mLast = frame;
        mStride = stride;
    }
    std::vector<PegRect> presented() const
    {
        std::lock_guard lk(mMu);
        return mPresented;
    }

private:
    mutable std::mutex mMu;
    std::vector<PegRect> mPresented;
    const std::uint32_t* mLast = nullptr;
    int mStride = 0;
};

// "<type>@<ms>" for the pointer and timer messages it is given, "(x,y)"
// added for pointers.
class TimedThing : public PegThing {
public:
    explicit TimedThing(const PegRect& r)
        : PegThing(r)
    {
    }
    int message(const PegMessage& m) override
    {
        if (!PegMessage::isPointer(m.type) && m.type != PegMessage::timer)
            return PegThing::message(m);
        std::string line = std::to_string(m.type) + "@" + std::to_string(platform::os::Clock::nowMs());
        if (PegMessage::isPointer(m.type))
            line += " (" + std::to_string(m.point.x) + "," + std::to_string(m.point.y) + ")";
        {
            std::lock_guard lk(mu);
            log.push_back(line);
        }
        if (PegMessage::isPointer(m.type))
            return 0;
        return PegThing::message(m);
    }
    std::vector<std::string> take()
    {
        std::lock_guard lk(mu);
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

private:
    std::mutex mu;
    std::vector<std::string> log;
};

using VirtualClock = oxf::test::Fixture;

} // namespace windowtest
