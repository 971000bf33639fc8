/*
 * Keeps a snapshot of parameter values, filled by save actions and sent back by restore actions.
 * The actions hold a plain pointer to their owner, and the owner holds one reference to each
 * action. When the owner ends it cuts that pointer, so an action that lives on does nothing when
 * run.
 */
#include "ui/uicutil/cuiactionsaverestoreparams.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"

#include <type_traits>
#include <utility>

namespace UICUtil {

using CSaveRestore = CUIActionSaveRestoreParams;

CSaveRestore::CActionSave::CActionSave(CUIActionSaveRestoreParams* owner, std::vector<std::int32_t> ids)
    : mOwner(owner)
    , mIds(std::move(ids))
{
}

void CSaveRestore::CActionSave::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mOwner != nullptr)
        mOwner->save(mIds);
}

void CSaveRestore::CActionRestore::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mOwner != nullptr)
        mOwner->restore();
}

CSaveRestore::CUIActionSaveRestoreParams(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    if (parameters == nullptr)
        TCSI::assertFailed("cuiactionsaverestoreparams", __LINE__);
}

CSaveRestore::~CUIActionSaveRestoreParams()
{
    // Detach comes before release, because the release may delete the action.
    for (CActionSave* action : mSaves) {
        action->detach();
        action->release();
    }
    for (CActionRestore* action : mRestores) {
        action->detach();
        action->release();
    }
}

// Takes the owner's reference, given back in the destructor, and picks the list by the action's
// type at compile time.
template <class A> A* CSaveRestore::keep(A* action)
{
    action->addRef();
    if constexpr (std::is_same_v<A, CActionSave>)
        mSaves.push_back(action);
    else
        mRestores.push_back(action);
    return action;
}

CSaveRestore::CActionSave* CSaveRestore::createSaveAction(std::int32_t id)
{
    return keep(new CActionSave(this, { id }));
}

CSaveRestore::CActionSave* CSaveRestore::createSaveAction(std::int32_t first, std::int32_t second)
{
    return keep(new CActionSave(this, { first, second }));
}

CSaveRestore::CActionRestore* CSaveRestore::createRestoreAction() { return keep(new CActionRestore(this)); }

void CSaveRestore::terminate()
{
    mSaved.clear();
    // The object must come from new, and nothing may touch it after this call.
    delete this;
}

void CSaveRestore::save(const std::vector<std::int32_t>& ids)
{
    // A save replaces the whole list: after saving ids 5 and 7, a save of id 9 leaves one entry.
    mSaved.clear();
    // Without a parameter map the value comes from the global lookup. A null result is stored too,
    // so the list keeps one entry per id.
    for (const std::int32_t id : ids)
        mSaved.push_back(mParameters != nullptr ? mParameters->getParameter(id) : PARI::getParameter(id));
}

void CSaveRestore::restore()
{
    // A value never published stays unsent.
    for (const PARI::CParameterPtr& saved : mSaved) {
        if (saved)
            send(saved);
    }
}

} // namespace UICUtil
