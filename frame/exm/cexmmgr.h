#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/exm/cheapobserver.h"
#include "frame/exmi/iexmmgr.h"
#include "oxf/OMProtected.h"

namespace EXM {

class CRegistrationServer;

// Where a fatal exception or an assertion puts the system: by default the
// system manager's fatal error (nothing without a system manager).
using FatalErrorFn = void (*)();
void setFatalErrorSink(FatalErrorFn sink);

// The exception manager: traces every exception by severity, turns a fatal
// one into the system's fatal error and hands each to the registered
// handlers; the reactions to failed assertions, pool and heap alarms and
// serial overflows are its own.
class CExmMGR : public EXMI::IExmMGR {
public:
    static constexpr std::int32_t kParameterSlots = 1093;
    static constexpr std::int32_t kManyInstances = 50;
    static constexpr std::uint32_t kOutOfMemoryMargin = 100000;

    // Installs the process-wide reactions.
    CExmMGR();
    // Removes them.
    ~CExmMGR() override;

    std::string getName() const override { return "EXM"; }
    int getDefaultPriority() const override { return 5; }

    void doCreateSubSystem() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override;
    void onSystemFatalError() override;

    bool isHeapAlarmRaised() override { return mHeapAlarm.load(); }
    void registerHandler(EXMI::IExceptionHandler* handler) override;
    void setAbortListener(EXMI::IAbortListener* listener) override;
    void raiseException(EXMI::IException* exception) override;
    void unregisterHandler(EXMI::IExceptionHandler* handler) override;
    void clearAbortListener() override;

    OMProtected& getLock() { return mLock; }
    CRegistrationServer* getRegistrationServer() const { return mRegistrationServer.get(); }

    // The process-wide reactions.
    static std::int32_t onAbort(std::uint32_t programCounter, const char* threadText);
    static void onPoolLow(const char* poolName, std::int32_t freeCount);
    static void onPoolEmpty(const char* poolName, std::int32_t freeCount);
    static void onHeapAlarm(std::uint32_t heapSize, std::uint32_t usedAboveBaseline);

    // The texts gathered for the abort listener, oldest first.
    static std::vector<const char*> getMessages();

private:
    OMProtected mLock;
    CHeapObserver mHeapObserver;
    std::atomic<bool> mHeapAlarm { false };
    std::unique_ptr<CRegistrationServer> mRegistrationServer;
};

// The IO points' report of a serial buffer overflow.
void reportSerialBufferOverflow();

} // namespace EXM
