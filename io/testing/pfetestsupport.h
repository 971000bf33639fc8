#pragma once

// For the emulator's tests: the worker-thread fixture with the thread
// "Emulator", on which the receivers of the network are built, a fresh data
// folder ("V:") and a registry store of the test's own, and small test
// expressions.

#include "io/pfe/cexpression.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cinputitem.h"
#include "io/pfe/coutputitem.h"
#include "io/pfe/pfetrace.h"
#include "io/pfei/cmsgpfeiteminitialized.h"
#include "io/pfei/cmsgpfeitemvaluechanged.h"
#include "io/pfei/iregistry.h"
#include "io/pfewin32/cregistry.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/uhdtestsupport.h"
#include "platform/testing/Isolation.h"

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
        : mLog(log)
        , mRoles(std::move(roles))
        , mNames(std::move(names))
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
    explicit CPanel(CLog& log)
        : mLog(log)
    {
    }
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

class PfeTest : public IOPI::test::CWorkerThreadTest {
protected:
    PfeTest()
        : CWorkerThreadTest("Emulator", "PFE", getTraceArea())
    {
    }

    void setUpServices() override
    {
        mStore = std::make_unique<PFEWin32::CRegistry>();
        PFEI::IRegistry::setInstance(mStore.get());
    }
    void tearDownServices() override
    {
        PFEI::IRegistry::setInstance(nullptr);
        mStore.reset();
    }

    // A class of the expression factory, made on "Emulator" where the
    // network's receivers live; null for a name it cannot make.
    CExpression* create(const char* className)
    {
        CExpression* expression = nullptr;
        onThread([&] { expression = dynamic_cast<CExpression*>(CExpressionFactory::getInstance().create(className)); });
        return expression;
    }

    platform::testing::TempRegistry mRegistryFile;
    platform::testing::TempDataFolder mData;
    CLog mLog;
    std::unique_ptr<PFEWin32::CRegistry> mStore;
};

} // namespace PFE::test
