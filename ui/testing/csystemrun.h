#pragma once

// For tests only: a system manager with subsystems that only take their
// boot steps, booted and shut down again at the end.

#include "frame/sym/csystemmgr.h"
#include "frame/symi/isubsystemmgr.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/TestRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>

namespace UICI::test {

// A subsystem that only takes its boot steps.
class CNamedSubsystem : public SYMI::ISubSystemMGR {
public:
    explicit CNamedSubsystem(std::string name)
        : mName(std::move(name))
    {
    }
    std::string getName() const override { return mName; }
    int getDefaultPriority() const override { return 13; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    std::string mName;
};

// The system manager exists while this lives; it needs the thread manager.
class CSystemRun {
public:
    CSystemRun() { SYM::CSystemMGR::createInstance(); }
    ~CSystemRun() { end(); }
    CSystemRun(const CSystemRun&) = delete;
    CSystemRun& operator=(const CSystemRun&) = delete;

    // Registered as a thread owner and a subsystem; the system keeps it.
    void add(const char* name)
    {
        auto* subsystem = new CNamedSubsystem(name);
        THM::registerThreadOwner(subsystem);
        SYM::CSystemMGR::getInstance()->registerSubSystem(subsystem);
    }

    // Boots the subsystems and shuts the system down; the manager is gone.
    void end()
    {
        using namespace std::chrono_literals;
        if (!SYM::CSystemMGR::hasInstance())
            return;
        std::atomic<bool> returned { false };
        OMOSThread* runner = OMOSFactory::instance()->createThread(
            [](void* done) {
                SYM::CSystemMGR::runSystem();
                static_cast<std::atomic<bool>*>(done)->store(true);
            },
            &returned, "runSystem", 0);
        runner->start();
        oxf::test::settle();
        SYM::CSystemMGR::getInstance()->terminate();
        EXPECT_TRUE(oxf::test::runUntil([&] { return returned.load(); }, 5s));
        delete runner;
        EXPECT_FALSE(SYM::CSystemMGR::hasInstance());
    }
};

} // namespace UICI::test
