#pragma once

#include "messaging/cmdi/ccmdsession.h"

namespace CMDI {

class ICmd;

// The observer part of the commands that watch session variables. It
// remembers the variable context it joined, so that it can leave it again;
// a command leaves at the latest when it is deleted, so that no context
// keeps calling a command that is gone (the session outlives its commands).
class CVariableObserver : public CCmdSession::CVariableContext::IVariableChangedCB {
public:
    CVariableObserver() = default;
    ~CVariableObserver() override { stopObserving(); }
    CVariableObserver(const CVariableObserver&) = delete;
    CVariableObserver& operator=(const CVariableObserver&) = delete;

    void startObserving(CCmdSession::CVariableContext& variables)
    {
        if (mObserved != nullptr && mObserved != &variables)
            mObserved->removeObserver(this);
        mObserved = &variables;
        variables.addObserver(this);
    }
    void stopObserving()
    {
        if (mObserved != nullptr)
            mObserved->removeObserver(this);
        mObserved = nullptr;
    }
    bool isObserving() const { return mObserved != nullptr; }

private:
    CCmdSession::CVariableContext* mObserved = nullptr;
};

} // namespace CMDI
