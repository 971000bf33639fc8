/*
 * Runs UI actions and keeps them alive by reference counts: a widget's execute drops the widget
 * and calls doAction with an empty token, and a container hands its token to its actions in the
 * order they were added.
 */
#include "ui/uici/iuiaction.h"

#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace UICI {

void IUIAction::execute(UIF::CUIFWidget*) { doAction(CUIConfirmationTokenPtr()); }

CUIActionAction::CUIActionAction(UIF::IUIFActionCB* action) { UIF::assignReference(mAction, action); }

CUIActionAction::~CUIActionAction() { UIF::dropReference(mAction); }

void CUIActionAction::doAction(CUIConfirmationTokenPtr)
{
    if (mAction != nullptr)
        mAction->execute(nullptr);
}

CUIActionContainer::~CUIActionContainer() { releaseActions(); }

void CUIActionContainer::addAction(IUIAction* action)
{
    ZEL_ASSERT(action != nullptr);
    if (action == nullptr || std::find(mActions.begin(), mActions.end(), action) != mActions.end())
        return;
    action->addRef();
    mActions.push_back(action);
}

void CUIActionContainer::doAction(CUIConfirmationTokenPtr token)
{
    for (IUIAction* action : mActions)
        action->doAction(token);
}

bool CUIActionContainer::create()
{
    addRef();
    return true;
}

void CUIActionContainer::terminate() { release(); }

void CUIActionContainer::destroyUnreferenced()
{
    // Its owner holds the container as a thing and deletes it.
    releaseActions();
}

void CUIActionContainer::releaseActions()
{
    // The member list is emptied before the first release, so a release that leads back here finds
    // nothing and no action is let go twice.
    std::vector<IUIAction*> actions;
    actions.swap(mActions);
    for (IUIAction* action : actions)
        action->release();
}

} // namespace UICI
