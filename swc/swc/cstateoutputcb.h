#pragma once

#include "swc/swc/aswcobject.h"
#include "swc/swc/iswcoperations.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"

namespace SWC {

// The processor's state-output notices, handed to the operation table.
class CStateOutputCB : public ASwcObject, public USPI::IUniversalSewingProcessorParameterObserver {
public:
    void setOperations(ISwcOperations* operations) { mOperations = operations; }

    void onChangeRange(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onSOChangeRange(key);
    }
    void onChangeScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onSOChangeScope(key);
    }
    void onChangeValue(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onSOChangeValue(key);
    }
    void onEnterScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onSOEnterScope(key);
    }
    void onExitScope(PARI::PARAM_ID key) override
    {
        if (mOperations != nullptr)
            mOperations->onSOExitScope(key);
    }

private:
    ISwcOperations* mOperations = nullptr;
};

} // namespace SWC
