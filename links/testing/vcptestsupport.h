#pragma once

// For the accessory-link tests: a recorder of the packages and connection
// notices published, and the working-thread fixture with the "VCP" lines.

#include "io/testing/cworkerthreadtest.h"
#include "links/testing/vcpfakeuart.h"
#include "links/vcp/vcptrace.h"
#include "links/vcpi/cmsgvcpappconnected.h"
#include "links/vcpi/cmsgvcppackage.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/ctestfilecontainer.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace VCP::test {

// Records the packages and connection notices published (built on the
// thread whose messages it is to see).
class CRecorder : public VCPI::CMsgVCPPackage::CMsgVCPPackageReceiver,
                  public VCPI::CMsgVCPAppConnected::CMsgVCPAppConnectedReceiver {
public:
    void onMessage(const VCPI::CMsgVCPPackage& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const VCPI::CVCPPackagePtr package = message.getPackage();
        mPackages.push_back(package.isNull() ? std::string() : package->getBytes());
    }
    void onMessage(const VCPI::CMsgVCPAppConnected& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mConnections.push_back(message.mApp + (message.mConnected ? " true" : " false"));
    }
    // Each package as hex, taken away; only those whose destination is the
    // given one when it is not -1.
    std::vector<std::string> takePackages(int destination = -1)
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> out;
        for (const std::string& p : mPackages) {
            const int to = p.size() >= 8 ? static_cast<std::uint8_t>(p[6]) * 128 + static_cast<std::uint8_t>(p[7]) : -1;
            if (destination == -1 || to == destination)
                out.push_back(hex(p));
        }
        mPackages.clear();
        return out;
    }
    std::vector<std::string> takeConnections()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mConnections, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mPackages;
    std::vector<std::string> mConnections;
};

// Keeps the message boxes asked for, as "<type> <text>".
class CBoxRecorder : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver {
public:
    void onMessage(const UICI::CMsgUICMessageBoxShow& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mBoxes.push_back(std::to_string(message.mBoxType) + " " + message.mText);
    }
    std::vector<std::string> take()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mBoxes, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mBoxes;
};

// The working thread "VCP" with the registry, the "VCP" lines from the info
// level on, files and ZIP containers in memory, the script commands, and
// recorders on that thread.
class CVCPTest : public IOPI::test::CWorkerThreadTest {
protected:
    CVCPTest()
        : CWorkerThreadTest("VCP", "VCP", VCP::getTraceArea())
    {
    }
    void SetUp() override
    {
        CWorkerThreadTest::SetUp();
        files = std::make_unique<SERI::CTestFileAccess>();
        containers = std::make_unique<SERI::CTestContainers>();
        CMDI::registerCommands();
        onThread([this] {
            recorder = std::make_unique<CRecorder>();
            boxes = std::make_unique<CBoxRecorder>();
        });
    }
    void TearDown() override
    {
        onThread([this] {
            recorder.reset();
            boxes.reset();
        });
        containers.reset();
        files.reset();
        CWorkerThreadTest::TearDown();
    }
    // A script that waits the time, in the command-script form.
    static std::string waitScript(int milliseconds)
    {
        return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdWait\">"
               "<TimeoutMs>"
            + std::to_string(milliseconds) + "</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>";
    }
    // Sends the package from the test's own sender.
    void publish(const std::string& data)
    {
        onThread([&] { mSender.send(VCPI::makePackage(data)); });
    }
    bool hasLine(const std::string& line)
    {
        const std::vector<std::string> all = peekLines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // The "VCP" lines so far, kept.
    std::vector<std::string> peekLines()
    {
        std::vector<std::string> out;
        for (const CLine& line : lines("VCP"))
            out.push_back(std::to_string(line.type) + " " + line.text);
        return out;
    }

    std::unique_ptr<CRecorder> recorder;
    std::unique_ptr<CBoxRecorder> boxes;
    std::unique_ptr<SERI::CTestFileAccess> files;
    std::unique_ptr<SERI::CTestContainers> containers;
    VCPI::CMsgVCPPackage::CMsgVCPPackageSender mSender;
};

} // namespace VCP::test
