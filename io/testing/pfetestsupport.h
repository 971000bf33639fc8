#pragma once

// For the emulator's tests: the virtual-clock framework with the thread
// manager and messaging switched on, an IO-point registry, a working thread
// "Emulator" on which the receivers of the network are built, a fresh data
// folder ("V:") and a registry store of the test's own, and small test
// expressions.

#include "frame/testing/cthmtestenvironment.h"
#include "io/iopmgr/ciopointmgr.h"
#include "io/pfe/cexpression.h"
#include "io/pfe/cinputitem.h"
#include "io/pfe/coutputitem.h"
#include "io/pfe/pfetrace.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "io/pfei/iregistry.h"
#include "io/pfewin32/cregistry.h"
#include "io/testing/uhdtestsupport.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/testing/msbitestsupport.h"
#include "oxf/TestRunner.h"
#include "platform/testing/Isolation.h"
#include "trace/tcsi/ctracearea.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace PFE::test {

using CLog = UHD::test::CLog;

// An input set by the test; counts nothing.
class CTestInput : public CExpression {
public:
    const char* getClassName() const override { return "TestInput"; }
    void resolveOperands() override {}
    double calculate() override { return stored; }
    void set(double value)
    {
        stored = value;
        triggerUpdate();
    }
    double stored = 0.0;
};

// Reads its operands by role (or top-level names through the namespace)
// and logs every calculation and every change it is told, with the sum of
// its operands as its value.
class CTestSum : public CExpression {
public:
    CTestSum(CLog* log, std::vector<std::string> roles, std::vector<std::string> names = {})
        : mLog(log), mRoles(std::move(roles)), mNames(std::move(names))
    {
    }
    const char* getClassName() const override { return "TestSum"; }
    void resolveOperands() override
    {
        for (const std::string& role : mRoles)
            mInputs.push_back(useOperand(role));
        for (const std::string& name : mNames)
            mInputs.push_back(useExpression(name));
    }
    double calculate() override
    {
        double sum = 0.0;
        std::string seen;
        for (CExpression* input : mInputs) {
            if (input == nullptr)
                continue;
            const double v = input->getValue();
            sum += v;
            seen += " " + std::to_string(static_cast<long long>(v));
        }
        if (mLog != nullptr)
            mLog->add("calc " + getName() + seen);
        return sum;
    }
    void onValueChanged(double value) override
    {
        if (mLog != nullptr)
            mLog->add("changed " + getName() + " " + std::to_string(static_cast<long long>(value)));
    }

private:
    CLog* mLog;
    std::vector<std::string> mRoles;
    std::vector<std::string> mNames;
    std::vector<CExpression*> mInputs;
};

// Typed items for the tests (the system's typed items come with their
// devices).
class CTestInputItem : public CInputItem {
public:
    const char* getClassName() const override { return "TestInputItem"; }
    std::uint32_t getItemType() const override { return 1; }
};

class CTestOutputItem : public COutputItem {
public:
    const char* getClassName() const override { return "TestOutputItem"; }
    std::uint32_t getItemType() const override { return 1; }
};

// Records the announcements and value changes it receives.
class CPanel : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
               public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
public:
    explicit CPanel(CLog& log) : mLog(log) {}
    void onItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
                           const std::string& description, double value, double factor) override
    {
        mLog.add("init " + itemId + " " + std::to_string(itemType) + (output ? " out " : " in ") + description + " "
                 + std::to_string(value) + " " + std::to_string(factor));
    }
    void onMessage(const PFEI::CMsgPFEItemValueChanged& message) override
    {
        mLog.add("value " + message.mItemId + " " + std::to_string(message.mValue));
    }

private:
    CLog& mLog;
};

class PfeTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        mPoints = std::make_unique<IOPMgr::CIOPointMGR>();
        IOPI::IIOPointMGR::setInstance(mPoints.get());
        mStore = std::make_unique<PFEWin32::CRegistry>();
        PFEI::IRegistry::setInstance(mStore.get());
        mThread = std::make_unique<OMThread>("Emulator", 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "Emulator");
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
        getTraceArea().setLevel(TCSI::eTraceInfo);
    }
    void TearDown() override
    {
        oxf::test::settle();
        for (const auto& assertion : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << assertion.file << ":" << assertion.line;
        mRunner.reset();
        mThread.reset();
        PFEI::IRegistry::setInstance(nullptr);
        mStore.reset();
        IOPI::IIOPointMGR::clearInstance(mPoints.get());
        mPoints.reset();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }

    // Runs the work on "Emulator" and waits until everything is quiet.
    void onThread(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }
    OMThread* thread() const { return mThread.get(); }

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
    // The lines of "PFE" so far, as "<level> <text>", taken away.
    std::vector<std::string> takeLines(const char* area = "PFE")
    {
        std::vector<std::string> out;
        for (const CLine& line : lines(area))
            out.push_back(std::to_string(line.type) + " " + line.text);
        clearLines();
        return out;
    }

    platform::testing::TempRegistry mRegistryFile;
    platform::testing::TempDataFolder mData;
    CLog mLog;
    std::unique_ptr<IOPMgr::CIOPointMGR> mPoints;
    std::unique_ptr<PFEWin32::CRegistry> mStore;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
};

} // namespace PFE::test
