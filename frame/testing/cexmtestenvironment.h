#pragma once

// For tests only: the thread-manager environment with an exception manager
// booted on its own thread, a trace controller that counts drains, and a
// handler that records what reaches it.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/exm/cexmmgr.h"
#include "frame/exm/cregistrationserver.h"
#include "frame/exmi/cexceptionhandler.h"
#include "frame/exmi/exceptions.h"
#include "frame/testing/cthmtestenvironment.h"
#include "oxf/OMThread.h"

namespace EXM {

class CDrainCountingController : public TCSI::CTestTraceController {
public:
    void drain() override { drains.fetch_add(1); }
    std::atomic<int> drains { 0 };
};

// Records "<operation> <code> <text>" for every exception it handles, on
// its own thread.
class CRecordingHandler : public EXMI::CExceptionHandler {
public:
    explicit CRecordingHandler(OMThread* thread, bool genericOnly = false)
        : CExceptionHandler(thread)
        , mGenericOnly(genericOnly)
    {
    }

    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLog;
    }

    void onException(const EXMI::IException& e) override { add("onException", e); }
    void onZELInfo(const EXMI::CZEL_Info& e) override { kind("onZELInfo", e); }
    void onZELHwError(const EXMI::CZEL_HwError& e) override { kind("onZELHwError", e); }
    void onZELLowMemory(const EXMI::CZEL_LowMemory& e) override { kind("onZELLowMemory", e); }
    void onZELOutOfMemory(const EXMI::CZEL_OutOfMemory& e) override { kind("onZELOutOfMemory", e); }
    void onZELMemoryPoolLow(const EXMI::CZEL_MemoryPoolLow& e) override
    {
        kind("onZELMemoryPoolLow " + std::to_string(e.getFreeCount()), e);
    }

private:
    void kind(const std::string& operation, const EXMI::IException& e)
    {
        if (mGenericOnly)
            onException(e);
        else
            add(operation, e);
    }
    void add(const std::string& operation, const EXMI::IException& e)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(operation + " " + std::to_string(e.getCode()) + " " + e.getText());
    }

    bool mGenericOnly;
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

class CExmTestEnvironment : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        CThmTestEnvironment::SetUp();
        mTrace.reset();
        auto trace = std::make_unique<CDrainCountingController>();
        mDrains = trace.get();
        mTrace = std::move(trace);
        mTrace->connected = true;
        sFatalErrors.store(0);
        setFatalErrorSink(&countFatalError);
        mManager = new CExmMGR();
        THM::registerThreadOwner(mManager);
        EXMI::IExmMGR::registerInstance(mManager);
        mHandlerThread = std::make_unique<OMThread>("EXH");
        mHandlerThread->start();
    }

    void TearDown() override
    {
        oxf::test::settle();
        mHandlers.clear();
        oxf::test::settle();
        if (mManager != nullptr) {
            mManager->doTerminate();
            oxf::test::settle();
            delete mManager;
            mManager = nullptr;
        }
        mHandlerThread.reset();
        setFatalErrorSink(nullptr);
        CThmTestEnvironment::TearDown();
    }

    // The create and initialise steps.
    void boot()
    {
        mManager->doCreateSubSystem();
        mManager->doInitialize(SYMI::CConfirmationTokenPtr());
        oxf::test::settle();
    }

    CRecordingHandler* addHandler(bool genericOnly = false)
    {
        mHandlers.push_back(std::make_unique<CRecordingHandler>(mHandlerThread.get(), genericOnly));
        CRecordingHandler* handler = mHandlers.back().get();
        handler->start();
        handler->setRegistered(true);
        return handler;
    }

    void unregisterAll()
    {
        for (auto& handler : mHandlers)
            handler->setRegistered(false);
    }

    int drains() const { return mDrains->drains.load(); }
    static int fatalErrors() { return sFatalErrors.load(); }

    CExmMGR* mManager = nullptr;
    CDrainCountingController* mDrains = nullptr;
    std::unique_ptr<OMThread> mHandlerThread;
    std::vector<std::unique_ptr<CRecordingHandler>> mHandlers;

private:
    static void countFatalError() { sFatalErrors.fetch_add(1); }
    static inline std::atomic<int> sFatalErrors { 0 };
};

} // namespace EXM
