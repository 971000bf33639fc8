#pragma once

#include "swc/swc/aswcobject.h"
#include "swc/swc/iswcoperations.h"
#include "usp/uspi/iuniversalsewingprocessorparameterobserver.h"

namespace SWC {

// A parameter observer of the processor that hands each notice to its
// operation of the operation table; nothing happens while the table is not
// given yet.
template <void (ISwcOperations::*ChangeRange)(PARI::PARAM_ID), void (ISwcOperations::*ChangeScope)(PARI::PARAM_ID),
    void (ISwcOperations::*ChangeValue)(PARI::PARAM_ID), void (ISwcOperations::*EnterScope)(PARI::PARAM_ID),
    void (ISwcOperations::*ExitScope)(PARI::PARAM_ID)>
class CSwcOperationsObserver : public ASwcObject, public USPI::IUniversalSewingProcessorParameterObserver {
public:
    void setOperations(ISwcOperations* operations) { mOperations = operations; }

    void onChangeRange(PARI::PARAM_ID key) override { pass(ChangeRange, key); }
    void onChangeScope(PARI::PARAM_ID key) override { pass(ChangeScope, key); }
    void onChangeValue(PARI::PARAM_ID key) override { pass(ChangeValue, key); }
    void onEnterScope(PARI::PARAM_ID key) override { pass(EnterScope, key); }
    void onExitScope(PARI::PARAM_ID key) override { pass(ExitScope, key); }

private:
    void pass(void (ISwcOperations::*operation)(PARI::PARAM_ID), PARI::PARAM_ID key)
    {
        if (mOperations != nullptr)
            (mOperations->*operation)(key);
    }

    ISwcOperations* mOperations = nullptr;
};

} // namespace SWC
