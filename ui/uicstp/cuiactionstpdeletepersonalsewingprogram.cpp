#include "ui/uicstp/cuiactionstpdeletepersonalsewingprogram.h"

#include "ui/uicutil/cuistoragedevicecatalog.h"

namespace UICStp {

CUIActionStpDeletePersonalSewingProgram::CUIActionStpDeletePersonalSewingProgram(
    UICUtil::CUIStorageDeviceCatalog* personal, UICUtil::CUIStorageDeviceCatalog* combinations,
    UICUtil::CUIStorageDeviceCatalog* designs)
    : mPersonal(personal)
    , mCombinations(combinations)
    , mDesigns(designs)
{
}

bool CUIActionStpDeletePersonalSewingProgram::create()
{
    mSelf.take(*this);
    return IUIThing::create();
}

void CUIActionStpDeletePersonalSewingProgram::terminate()
{
    IUIThing::terminate();
    mSelf.drop(*this);
}

void CUIActionStpDeletePersonalSewingProgram::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mScope != 8 && mScope != 12)
        return;
    if (mCombinations != nullptr) {
        if (setupSubAppInitialized)
            mCombinations->deleteAllCatalogEntriesRecursively();
        else
            mCombinations->emptyAllCatalogEntries();
    }
    if (mPersonal != nullptr)
        mPersonal->deleteAllCatalogEntriesRecursively();
    // The designs' folder is read again: its parent is taken anew and the
    // entry models go.
    if (mDesigns != nullptr)
        mDesigns->refresh();
}

} // namespace UICStp
