#pragma once

// For the tests of the bus, the message controller and the script
// interpreter: a framework with OS services, a thread manager, two working
// threads, a small-queue thread and a trace controller that records
// assertions.

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "oxf/TestRunner.h"
#include "trace/testing/ctesttracecontroller.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <utility>
#include <vector>

namespace MSBITest {

struct CTestThread {
    std::unique_ptr<OMThread> thread;
    std::unique_ptr<oxf::test::Runner> runner;
};

class WorkerFixture : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        traces = std::make_unique<TCSI::CTestTraceController>();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        THM::CThreadMGR::createInstance();
        THM::CThreadMGR::getInstance()->registerNamedThread(OMThread::defaultThread(), "SYM");
        makeThread(worker, "Worker");
        makeThread(peer, "Peer");
    }

    void TearDown() override
    {
        oxf::test::settle();
        for (CTestThread* t : { &worker, &peer }) {
            t->runner.reset();
            t->thread.reset();
        }
        MSGI::IMsgChannel::resetMessaging();
        THM::CThreadMGR::destroyInstance();
        for (const auto& a : traces->assertions)
            ADD_FAILURE() << "assertion at " << a.file << ":" << a.line;
        traces.reset();
        oxf::test::Fixture::TearDown();
    }

    void makeThread(CTestThread& t, const char* name)
    {
        t.thread = std::make_unique<OMThread>(name, 0, OXF::defaultStackSize, 100, true);
        t.thread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(t.thread.get(), name);
        t.runner = std::make_unique<oxf::test::Runner>(t.thread.get());
    }

    // Runs the work on the thread and waits until everything is quiet; a
    // long walk gives its own guard.
    void runOn(CTestThread& t, std::function<void()> work, std::chrono::milliseconds guard = std::chrono::seconds(30))
    {
        t.runner->post(std::move(work));
        oxf::test::settle(guard);
    }

    // The assertions so far, as "file:line", taken away.
    std::vector<std::string> takeAssertions()
    {
        std::vector<std::string> out;
        for (const auto& a : traces->assertions)
            out.push_back(a.file + ":" + std::to_string(a.line));
        traces->assertions.clear();
        return out;
    }

    std::unique_ptr<TCSI::CTestTraceController> traces;
    CTestThread worker;
    CTestThread peer;
};

} // namespace MSBITest
