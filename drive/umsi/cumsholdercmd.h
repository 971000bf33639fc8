#pragma once

#include "messaging/cmdi/ctypedcmd.h"

namespace UMSI {

// A command that runs the one command it holds and is its callback: the
// preparation and the session reach the held command too. Derived names the
// held command with held() and takes its end in onNestedEnd; an end that
// comes after the held command was stopped is dropped.
template <class Derived> class CUMSHolderCmd : public CMDI::CTypedCmdHolder<Derived> {
public:
    void prepare() override
    {
        if (CMDI::ICmd* command = nested())
            command->prepare();
    }
    void onSessionSet() override
    {
        if (CMDI::ICmd* command = nested())
            command->setSession(this->getSession());
    }
    void onFailed() override { endNested(false); }
    void onSuccessful() override { endNested(true); }

protected:
    CMDI::ICmd* nested() { return static_cast<Derived&>(*this).held().get(); }
    bool isNestedRunning() const { return mNestedRunning; }
    // False without a held command.
    bool runNested()
    {
        CMDI::ICmd* command = nested();
        if (command == nullptr)
            return false;
        mNestedRunning = true;
        command->execute(this);
        return true;
    }
    void stopNested()
    {
        if (mNestedRunning && nested() != nullptr)
            nested()->cancel();
        mNestedRunning = false;
    }
    virtual void onNestedEnd(bool successful) = 0;

private:
    void endNested(bool successful)
    {
        if (!mNestedRunning)
            return;
        mNestedRunning = false;
        onNestedEnd(successful);
    }

    bool mNestedRunning = false;
};

} // namespace UMSI
