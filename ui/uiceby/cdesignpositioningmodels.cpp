/*
 * Connects the selected design's positioning to the values, enabled states and actions that
 * screens use. The selection is looked up afresh through selectedShare on each use, so no share is
 * held between calls and a change of selection needs no rebinding. Both models register with the
 * document on construction and unregister on destruction, so the document has to outlive them.
 * setValue and the actions change the share; the models learn of changes when the document calls
 * onDesignChanged.
 */
#include "ui/uiceby/cdesignpositioningmodels.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesignpositioningdrawer.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuicebycombineddesign.h"

namespace UICEby {

CDesignTransformationShare* selectedShare(CUICEbyCombinedDesign* document)
{
    return document != nullptr ? document->findShareOf(document->getSelectedDesign()) : nullptr;
}

CDesignPositioningDrawer* selectedPositioningDrawer(CUICEbyCombinedDesign* document)
{
    CDesignTransformationShare* share = selectedShare(document);
    return share != nullptr ? share->getPositioningDrawer() : nullptr;
}

CModelDesignPositioningSelectedDesignChanged::CModelDesignPositioningSelectedDesignChanged(
    CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
    // Takes the starting state without notifying, so that the first onDesignChanged reports a real
    // change and not the initial value.
    mPositioned = positioned();
}

CModelDesignPositioningSelectedDesignChanged::~CModelDesignPositioningSelectedDesignChanged()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
}

bool CModelDesignPositioningSelectedDesignChanged::positioned() const
{
    const CDesignTransformationShare* share = selectedShare(mDocument);
    return share != nullptr && share->isPositioned();
}

void CModelDesignPositioningSelectedDesignChanged::setValue(float value)
{
    // A share kept while it works: the reset notifies the document.
    CDesignTransformationShare* share = selectedShare(mDocument);
    if (share == nullptr)
        return;
    share->addRef();
    // mPositioned is left alone here: onDesignChanged compares against it, and writing it early
    // would swallow the notification.
    share->resetPositioning(value == 0.0F);
    share->release();
}

void CModelDesignPositioningSelectedDesignChanged::onDesignChanged(bool /*restartRedraw*/, int /*reason*/)
{
    const bool now = positioned();
    // Document changes that leave the flag as it was stop here; a move of an already positioned
    // design, for example, does not wake the listeners.
    if (now == mPositioned)
        return;
    mPositioned = now;
    notifyListeners();
}

CModelDesignPositioningTransformation::CModelDesignPositioningTransformation(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
    if (mDocument != nullptr)
        mDocument->addDocumentListener(this);
}

CModelDesignPositioningTransformation::~CModelDesignPositioningTransformation()
{
    if (mDocument != nullptr)
        mDocument->removeDocumentListener(this);
}

bool CModelDesignPositioningTransformation::isEnabled()
{
    // An empty document disables the control even where the transformation itself is allowed.
    return mDocument != nullptr && mDocument->isTransformationAllowed(12) && !mDocument->isEmpty();
}

void CModelDesignPositioningTransformation::onDesignChanged(bool /*restartRedraw*/, int /*reason*/)
{
    // Passed on without comparison, because no earlier enabled state is stored to compare with.
    notifyListeners();
}

CUIActionBoundingBoxBulletSelector::CUIActionBoundingBoxBulletSelector(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
    ZEL_ASSERT(mDocument != nullptr);
}

void CUIActionBoundingBoxBulletSelector::onPosition(UIF::CUIFWidget* /*widget*/, std::int32_t x, std::int32_t y)
{
    if (CDesignPositioningDrawer* drawer = selectedPositioningDrawer(mDocument))
        drawer->selectHandleAt(x, y);
}

CUIActionDesignPositioning::CUIActionDesignPositioning(CUICEbyCombinedDesign* document, EOperation operation)
    : mDocument(document)
    , mOperation(operation)
{
    ZEL_ASSERT(mDocument != nullptr);
}

void CUIActionDesignPositioning::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mDocument == nullptr)
        return;
    // Handled before the share lookup because it works on the document itself and must run even
    // when no share is found.
    if (mOperation == eResetCollections) {
        mDocument->resetBulletAndMarkerCollections();
        return;
    }
    CDesignTransformationShare* share = selectedShare(mDocument);
    if (share == nullptr)
        return;
    // The reference keeps the share, and with it the drawer, alive until the operation has
    // returned.
    share->addRef();
    CDesignPositioningDrawer* drawer = share->getPositioningDrawer();
    switch (mOperation) {
    case eConfirm:
        drawer->confirmSelection();
        break;
    case ePush:
        drawer->pushKnobActions();
        break;
    case ePop:
        drawer->popKnobActions();
        break;
    default:
        share->resetPositioning(true);
        break;
    }
    share->release();
}

} // namespace UICEby
