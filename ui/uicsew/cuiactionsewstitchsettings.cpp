/*
 * Turns four buttons into messages: two resets that differ in scope and flag, and a rewind and a
 * save sent without arguments.
 */
#include "ui/uicsew/cuiactionsewstitchsettings.h"

#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"

namespace UICSew {

CUIActionSewClearStitchSettings::CUIActionSewClearStitchSettings(CUICSewControl* control)
    : mControl(control)
{
}

void CUIActionSewClearStitchSettings::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    IUICSewStitchSnapshotCombination* preview = mControl != nullptr ? mControl->getCombinationSnapshot() : nullptr;
    const bool allSelected = preview != nullptr && preview->allPatternsSelected();
    // The flag is inverted: with every pattern selected this sends (2, 0), otherwise (2, 1), which
    // is also the result without a control or a snapshot.
    send(kScope, static_cast<std::int32_t>(!allSelected));
}

void CUIActionSewResetStitchSettings::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    send(kScope, std::int32_t { 1 });
}

void CUIActionSewRewindToStart::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

void CUIActionSewSaveStitchSettings::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

} // namespace UICSew
