/*
 * Holds the advice model and opens its window on execution, unless the last upper-shaft request
 * activated.
 */
#include "ui/uicsew/cuiactionsewshowsolvaro.h"

#include "drive/ussi/cmsgussset.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicsew/iuicsewwinsolvaro.h"

namespace UICSew {

CUIActionSewShowSolvaro::CUIActionSewShowSolvaro(CUICSewSolvaro* advice)
    : mAdvice(advice)
{
    if (mAdvice == nullptr)
        TCSI::assertFailed("cuiactionsewshowsolvaro", 40);
}

// The shaft state is read at each execution, so the same button can refuse once and open the
// window later.
void CUIActionSewShowSolvaro::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    // The main shaft is about to run.
    if (USSI::CMsgUSSSet::getLastActivate())
        return;
    IUICSewWinSolvaro::create(mAdvice);
}

} // namespace UICSew
