#pragma once

#include "swc/swc/aswcobject.h"
#include "swc/swc/iswcoperations.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"

namespace SWC {

// The processor's control-link notices, handed to the operation table.
class CControlInputCB : public ASwcObject, public USPI::IUniversalSewingProcessorParameterObserver {
public:
    // Null until the controller's initialise step gives the table.
    void setOperations(ISwcOperations* operations) { mOperations = operations; }

    void onChangeRange(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onCLChangeRange(key);
    }
    void onChangeScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onCLChangeScope(key);
    }
    void onChangeValue(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onCLChangeValue(key);
    }
    void onEnterScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onCLEnterScope(key);
    }
    void onExitScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onCLExitScope(key);
    }

private:
    ISwcOperations* mOperations = nullptr;
};

} // namespace SWC
