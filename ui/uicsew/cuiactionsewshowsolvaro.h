#pragma once

#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICSew {

// Opens the fabric and technique advice window while the machine stands
// (the last upper-shaft request did not activate). A missing advice model
// is an assertion. UI thread.
class CUIActionSewShowSolvaro : public UICI::IUIThing, public UICI::IUIAction {
public:
    explicit CUIActionSewShowSolvaro(CUICSewSolvaro* advice);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    CUICSewSolvaro* getAdvice() const { return mAdvice; }

private:
    CUICSewSolvaro* mAdvice;
};

} // namespace UICSew
