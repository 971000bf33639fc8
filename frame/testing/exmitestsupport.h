#pragma once

// For tests only: an exception manager that keeps what is raised, as
// "<code> <text>", and hands each exception to a hook before it is let go.

#include "frame/exmi/iexception.h"
#include "frame/exmi/iexmmgr.h"

#include <mutex>
#include <string>
#include <vector>

namespace EXMI::test {

class CRecordingExmMGR : public IExmMGR {
public:
    std::string getName() const override { return "EXM"; }
    int getDefaultPriority() const override { return 10; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    bool isHeapAlarmRaised() override { return false; }
    void registerHandler(IExceptionHandler*) override {}
    void setAbortListener(IAbortListener*) override {}
    void raiseException(IException* exception) override
    {
        CExceptionRef hold(exception);
        std::lock_guard<std::mutex> lock(mMutex);
        mRaised.push_back(std::to_string(exception->getCode()) + " " + exception->getText());
        onRaised(*exception);
    }
    void unregisterHandler(IExceptionHandler*) override {}
    void clearAbortListener() override {}

    // What was raised since the last call.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> out;
        out.swap(mRaised);
        return out;
    }

protected:
    // Called under the recorder's lock.
    virtual void onRaised(IException&) {}

private:
    std::mutex mMutex;
    std::vector<std::string> mRaised;
};

} // namespace EXMI::test
