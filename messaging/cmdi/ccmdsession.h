#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "messaging/cmdi/icmdcontext.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class OMThread;

namespace TCSI {
class CTraceArea;
}

namespace CMDI {

class ICmd;
class ICmdSessionCB;

// One run of a command tree: the thread its commands run on, the trace area
// they write to, a number that identifies the run and the contexts the
// commands share. Used on its thread only; only the id counter is shared.
// Sessions and their variables come and go with the scripts: both take
// their blocks from paged pools.
class CCmdSession : public MMU::CPagedAllocation<CCmdSession> {
public:
    // Named values with change observers.
    class CVariableContext : public ICmdContext, public MMU::CPagedAllocation<CVariableContext> {
    public:
        class IVariableChangedCB {
        public:
            virtual ~IVariableChangedCB() = default;
            virtual void onVariableChanged(const std::string& name, double value) = 0;
        };

        using TVariables = std::map<std::string, double>;

        // Nested notifications deeper than this (observers that set variables
        // which notify observers that set variables ...) are cut off with an
        // Error line, so that commands feeding each other cannot recurse
        // without end.
        static constexpr std::int32_t kMaxNotificationDepth = 16;

        bool getVariable(const std::string& name, double& value) const;
        // Truncated toward zero; values beyond the 32-bit range are clamped.
        bool getVariableAsInt(const std::string& name, std::int32_t& value) const;
        bool isVariableEqual(const std::string& name, double value) const;
        // A new name is added, a changed value replaced; either tells every
        // observer, in the order added, before returning. An equal value
        // changes nothing and tells no one.
        void setVariable(const std::string& name, double value);

        void addObserver(IVariableChangedCB* observer);
        void removeObserver(IVariableChangedCB* observer);
        bool hasObserver(const IVariableChangedCB* observer) const;

        // In name order.
        const TVariables& getVariables() const { return mVariables; }

    private:
        TVariables mVariables;
        std::vector<IVariableChangedCB*> mObservers;
        std::int32_t mNotificationDepth = 0;
    };

    // Asserts when the thread is none or the framework's main thread, and
    // when the OS services are missing.
    CCmdSession(OMThread* thread, ICmdSessionCB* callback);
    virtual ~CCmdSession();
    CCmdSession(const CCmdSession&) = delete;
    CCmdSession& operator=(const CCmdSession&) = delete;

    std::int32_t getId() const { return mId; }
    OMThread* getThread() const { return mThread; }
    std::int32_t getDepth() const { return mDepth; }
    // None: the commands trace on "CMDI".
    TCSI::CTraceArea* getTraceArea() const { return mTraceArea; }
    void setTraceArea(TCSI::CTraceArea* area) { mTraceArea = area; }
    ICmdSessionCB* getSessionCB() const { return mSessionCB; }

    // Never below 0.
    void changeDepth(std::int32_t delta);
    void setCurrentCommand(ICmd* command) { mCurrentCommand.store(command, std::memory_order_release); }
    // Only when it is that command.
    void clearCurrentCommand(ICmd* command);
    ICmd* getCurrentCommand() const { return mCurrentCommand.load(std::memory_order_acquire); }

    // Takes the context over; asserts when it is none or already added.
    void addContext(ICmdContext* context);
    // The first context whose run-time class is exactly the given one.
    ICmdContext* findContext(const std::type_info& type) const;
    template <class T> T* findContext() const { return static_cast<T*>(findContext(typeid(T))); }
    CVariableContext* getVariableContext(bool create);

    // The running command with what it holds, "_" shown as blanks, or
    // "not running".
    std::string describeRunning() const;

    void notifyContextsFailed();
    void notifyContextsSuccessful();

    // Back to no session made yet (tests only: the process never calls it).
    static void resetIdCounter();

private:
    std::int32_t mDepth = 0;
    std::int32_t mId;
    OMThread* mThread;
    TCSI::CTraceArea* mTraceArea = nullptr;
    std::vector<std::unique_ptr<ICmdContext>> mContexts;
    // Also read by the observables report of the executer, on another thread.
    std::atomic<ICmd*> mCurrentCommand { nullptr };
    ICmdSessionCB* mSessionCB;
};

} // namespace CMDI
