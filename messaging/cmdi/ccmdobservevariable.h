#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"
#include "trace/tcsi/cobservablefloat.h"

#include <memory>
#include <string>

namespace CMDI {

// Publishes the variable as an observable float named after it, on the
// area "CMDI", and keeps it current for the rest of the session.
class CCmdObserveVariable : public CTypedCmd<CCmdObserveVariable>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdObserveVariable)

    static auto attributes() { return std::make_tuple(attribute("Variable", &CCmdObserveVariable::mVariable)); }

    void prepare() override;
    void doExecute() override;
    void onCancel() override { mObservable.reset(); }
    void onVariableChanged(const std::string& name, double value) override;

    TCSI::CObservableFloat* getObservable() const { return mObservable.get(); }

    std::string mVariable;

private:
    std::unique_ptr<TCSI::CObservableFloat> mObservable;
};

// Waits as many milliseconds as the variable holds; a change of the
// variable to 0 or less ends the wait at once.
class CCmdWaitVariable : public CTypedCmd<CCmdWaitVariable>, public CVariableObserver {
public:
    ZEL_COMMAND(CCmdWaitVariable)

    static auto attributes() { return std::make_tuple(attribute("Variable", &CCmdWaitVariable::mVariable)); }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { stopObserving(); }
    void onVariableChanged(const std::string& name, double value) override;

    std::string mVariable;
};

} // namespace CMDI
