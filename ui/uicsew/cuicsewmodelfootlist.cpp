/*
 * Wraps a parameter-backed list of presser feet and forwards range, value and rows to it, adding a
 * help model that follows the chosen row. create() builds both parts and terminate() drops them;
 * outside that span the list answers as empty, with a maximum of -1.
 */
#include "ui/uicsew/cuicsewmodelfootlist.h"

#include "parameters/pari/paramids.h"
#include "ui/uicutil/cuimodelvectorparam.h"

namespace UICSew {

// Looks the row up on each call, so the id follows the list's present content. Before a first
// choice that is row 0.
const char* CUICSewModelFootList::CUICSewModelFootHelp::getHelpId()
{
    UIF::CUIFPresentationModel* row = mList != nullptr ? mList->getItemModel(mRow) : nullptr;
    const char* id = row != nullptr ? row->getHelpId() : nullptr;
    return id != nullptr ? id : "";
}

CUICSewModelFootList::~CUICSewModelFootList() { dropParts(); }

bool CUICSewModelFootList::create()
{
    if (!mReady) {
        mReady = true;
        // Keeps the model alive until terminate(), which gives this reference back.
        addRef();
        UIF::listenTo(mAlternatives,
            new UICUtil::CUIModelVectorParam(
                PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, PARI::ZEL_FEATURE_STRING_VALUE, kPrefix, nullptr, kPrefix),
            this);
        UIF::assignReference(mHelp, new CUICSewModelFootHelp(this));
    }
    return true;
}

void CUICSewModelFootList::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    dropParts();
    // Must stay last, since it may destroy this object.
    release();
}

void CUICSewModelFootList::dropParts()
{
    UIF::stopListening(mAlternatives, this);
    // Others may still hold the help model; once detached it answers with an empty id instead of
    // reaching a list that is gone.
    if (mHelp != nullptr)
        mHelp->detach();
    UIF::dropReference(mHelp);
}

float CUICSewModelFootList::getMax() { return mAlternatives != nullptr ? mAlternatives->getMax() : -1.0F; }

float CUICSewModelFootList::getMin() { return mAlternatives != nullptr ? mAlternatives->getMin() : 0.0F; }

float CUICSewModelFootList::getValue() { return mAlternatives != nullptr ? mAlternatives->getValue() : -1.0F; }

void CUICSewModelFootList::setValue(float value)
{
    // The row is set first, so listeners called during the list's own change already read the new
    // foot's help id.
    if (mHelp != nullptr)
        mHelp->setRow(value);
    if (mAlternatives != nullptr)
        mAlternatives->setValue(value);
}

UIF::CUIFPresentationModel* CUICSewModelFootList::getItemModel(float value)
{
    return mAlternatives != nullptr ? mAlternatives->getItemModel(value) : nullptr;
}

void CUICSewModelFootList::modelChanged()
{
    if (mHelp != nullptr)
        mHelp->notifyListeners();
    notifyListeners();
}

} // namespace UICSew
