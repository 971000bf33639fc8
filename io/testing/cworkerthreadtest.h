#pragma once

// For the IO tests that run their code on one working thread: the
// virtual-clock framework with the OS services and the thread manager,
// messaging switched on, an IO-point registry, the named thread with a
// runner, and the trace lines and assertions kept.

#include "frame/testing/cthmtestenvironment.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "trace/tcsi/ctracearea.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace IOPI::test {

class CWorkerThreadTest : public THM::CThmTestEnvironment {
protected:
    // The thread's name, and the area whose lines takeLines reads (traced
    // from the info level on).
    CWorkerThreadTest(const char* threadName, const char* areaName, TCSI::CTraceArea& area)
        : mThreadName(threadName)
        , mAreaName(areaName)
        , mArea(area)
    {
    }

    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        mPoints = std::make_unique<IOPMgr::CIOPointMGR>();
        IOPI::IIOPointMGR::setInstance(mPoints.get());
        setUpServices();
        mThread = std::make_unique<OMThread>(mThreadName, 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), mThreadName);
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
        mArea.setLevel(TCSI::eTraceInfo);
    }
    void TearDown() override
    {
        oxf::test::settle();
        for (const auto& assertion : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << assertion.file << ":" << assertion.line;
        mRunner.reset();
        mThread.reset();
        tearDownServices();
        IOPI::IIOPointMGR::clearInstance(mPoints.get());
        mPoints.reset();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }

    // What a test adds once the registry is there and before the thread
    // starts, and takes away once the thread has ended.
    virtual void setUpServices() {}
    virtual void tearDownServices() {}

    // Runs the work on the thread and waits until everything is quiet.
    void onThread(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }
    // Runs the work on the thread of mOn (a manager's own, which the test
    // sets) and waits until everything is quiet.
    void onManager(std::function<void()> work)
    {
        mOn->post(std::move(work));
        oxf::test::settle();
    }
    OMThread* thread() const { return mThread.get(); }
    // Made and destroyed on the thread, where receivers must live.
    template <class T, class... A> std::shared_ptr<T> makeOnThread(A&&... args)
    {
        T* made = nullptr;
        onThread([&] { made = new T(std::forward<A>(args)...); });
        return std::shared_ptr<T>(made, [this](T* object) { onThread([object] { delete object; }); });
    }

    // The assertions so far, as "file:line", taken away.
    std::vector<std::string> takeAssertions()
    {
        oxf::test::settle();
        std::vector<std::string> out;
        for (const auto& a : mTrace->assertions)
            out.push_back(a.file + ":" + std::to_string(a.line));
        mTrace->assertions.clear();
        return out;
    }
    // The lines of the area (the fixture's own when none is named) so far,
    // as "<level> <text>", taken away.
    std::vector<std::string> takeLines(const char* area = nullptr)
    {
        std::vector<std::string> out;
        for (const CLine& line : lines(area != nullptr ? area : mAreaName))
            out.push_back(std::to_string(line.type) + " " + line.text);
        clearLines();
        return out;
    }

    std::unique_ptr<IOPMgr::CIOPointMGR> mPoints;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<oxf::test::Runner> mOn;

private:
    const char* mThreadName;
    const char* mAreaName;
    TCSI::CTraceArea& mArea;
};

} // namespace IOPI::test
