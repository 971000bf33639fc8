#pragma once

// For the foot's tests: the foot component's thread "ASL" on the virtual
// clock, a fake foot on "uartVsr", an exception recorder, and the link
// (reader, writer, the device's callback) and a command runner built on the
// thread and connected to the fake foot.

#include "asl/asl/asltrace.h"
#include "asl/asl/caslconfigurations.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cuartdevicecb.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/cvsrversions.h"
#include "asl/asl/ivsrfootcb.h"
#include "asl/testing/cfakefoot.h"
#include "frame/testing/exmitestsupport.h"
#include "io/testing/cworkerthreadtest.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ASL::test {

// Every result as one line: "done", "failed", "timeout", "mode a", ...
class CFootLog : public IVSRFootCB {
public:
    void applicationStarted() override { lines.push_back("applicationStarted"); }
    void commandDone() override { lines.push_back("done"); }
    void commandFailed() override { lines.push_back("failed"); }
    void commandTimeout() override { lines.push_back("timeout"); }
    void downloadIsNecessary() override { lines.push_back("downloadIsNecessary"); }
    void fabricNotMoved() override { lines.push_back("fabricNotMoved"); }
    void ledIsOn(bool on) override { lines.push_back(std::string("led ") + (on ? "1" : "0")); }
    void modeIs(char mode) override { lines.push_back(std::string("mode ") + mode); }
    void pageSizeIs(std::uint8_t size) override { lines.push_back("page " + std::to_string(size)); }
    void resolutionIs(float value) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "resolution %g", static_cast<double>(value));
        lines.push_back(text);
    }
    void xyDataIs(std::int32_t x, std::int32_t y) override
    {
        lines.push_back("xy " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> take()
    {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
    std::vector<std::string> lines;
};

class CFootTest : public IOPI::test::CWorkerThreadTest {
protected:
    CFootTest()
        : CWorkerThreadTest("ASL", "ASL", getTraceArea())
    {
    }

    void setUpServices() override
    {
        EXMI::IExmMGR::registerInstance(&mExceptions);
        mPoints->registerIOPoint(CVSRReader::kPointName, &mFoot);
    }
    void tearDownServices() override { EXMI::IExmMGR::clearInstance(&mExceptions); }

    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        onThread([this] {
            mReader = std::make_unique<CVSRReader>(thread(), &mConfigurations);
            mWriter = std::make_unique<CVSRWriter>(thread());
            mDeviceCB = std::make_unique<CUartDeviceCB>(mReader.get(), mWriter.get());
            mRunner = std::make_unique<CCommandRunner>(thread());
            mReader->connect();
            mWriter->connect();
            mFoot.setCallback(mDeviceCB.get());
            mReader->startBehavior();
            mWriter->startBehavior();
            mRunner->startBehavior();
        });
        takeLines();
    }

    void TearDown() override
    {
        onThread([this] {
            mFoot.setCallback(nullptr);
            destroyParts();
            mRunner.reset();
            mDeviceCB.reset();
            mWriter.reset();
            mReader.reset();
        });
        CWorkerThreadTest::TearDown();
    }

    // What a test builds on the thread and must end before the link.
    virtual void destroyParts() {}

    void run(CVsrCommand& command)
    {
        onThread([&] { mRunner->addCommand(&command, &mLog); });
    }

    CFakeFoot mFoot;
    EXMI::test::CRecordingExmMGR mExceptions;
    CAslConfigurations mConfigurations;
    CVsrVersions mVersions;
    CFootLog mLog;
    std::unique_ptr<CVSRReader> mReader;
    std::unique_ptr<CVSRWriter> mWriter;
    std::unique_ptr<CUartDeviceCB> mDeviceCB;
    std::unique_ptr<CCommandRunner> mRunner;
};

} // namespace ASL::test
