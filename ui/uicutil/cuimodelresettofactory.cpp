/*
 * Keeps the chosen reset scope and builds the action that carries it out. The scope can be set
 * before or after create: setValue stores it, passes it to an existing reset action and tells the
 * listener, and create makes the action from the stored scope. With a companion both actions sit
 * in one container, otherwise the reset action is run directly.
 */
#include "ui/uicutil/cuimodelresettofactory.h"

#include "ui/uicutil/cuiactionparamsettings.h"

#include <cmath>

namespace UICUtil {

CUIModelResetToFactory::CUIModelResetToFactory(
    std::int32_t scope, UICI::IUIAction* companion, PARI::IAppScope* listener)
    : mScope(scope)
{
    // Without a companion the listener is not stored either, so tellScope then does nothing.
    if (companion == nullptr)
        return;
    UIF::assignReference(mCompanion, companion);
    mContainer = new UICI::CUIActionContainer();
    mContainer->addAction(mCompanion);
    mListener = listener;
}

CUIModelResetToFactory::~CUIModelResetToFactory()
{
    UIF::dropReference(mReset);
    UIF::dropReference(mCompanion);
    delete mContainer;
}

float CUIModelResetToFactory::getValue()
{
    switch (mScope) {
    case kEmbroideryScope:
        return 1.0F;
    case kSewingScope:
        return 0.0F;
    default:
        return 2.0F;
    }
}

void CUIModelResetToFactory::setValue(float value)
{
    // The fraction is cut off: 1.9 chooses embroidery and -0.5 sewing. NaN, 2 and numbers outside
    // the list choose both.
    const float choice = std::isnan(value) ? 2.0F : std::trunc(value);
    if (choice == 0.0F)
        mScope = kSewingScope;
    else if (choice == 1.0F)
        mScope = kEmbroideryScope;
    else
        mScope = kBothScopes;
    // Before create there is no reset action yet: it is made with this scope.
    if (mReset != nullptr)
        mReset->setAppScope(static_cast<std::uint32_t>(mScope));
    tellScope();
    notifyListeners();
}

void CUIModelResetToFactory::tellScope()
{
    if (mListener != nullptr)
        mListener->setAppScope(static_cast<std::uint32_t>(mScope));
}

bool CUIModelResetToFactory::create()
{
    mSelf.take(*this);
    // A repeated create keeps the action already made and does not add it to the container again.
    if (mReset == nullptr) {
        UIF::assignReference(mReset, new CUIActionParamResetAllToFactory(mScope));
        tellScope();
        if (mContainer != nullptr) {
            mContainer->addAction(mReset);
            mContainer->create();
        }
        mToRun = mContainer != nullptr ? static_cast<UICI::IUIAction*>(mContainer) : mReset;
        getContainer().addThing(mReset);
    }
    return UICI::IUIThing::create();
}

void CUIModelResetToFactory::terminate()
{
    UICI::IUIThing::terminate();
    // Cleared first, so getAction offers nothing once the actions are being taken down.
    mToRun = nullptr;
    if (mContainer != nullptr)
        mContainer->terminate();
    UIF::dropReference(mReset);
    mSelf.drop(*this);
}

} // namespace UICUtil
