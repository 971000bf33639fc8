#include "ui/uicutil/cuivfmactiondelegator.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/vfm/ckeycodehandler.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"

#include <algorithm>
#include <string>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuivfmactiondelegator";
}

using CDelegator = CUIVFMActionDelegator;

void CDelegator::CRegistrar::add(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback)
{
    mOrder[functionId].push_back(callback);
    mHandler->registerVirtualFunctionCB(functionId, callback);
}

void CDelegator::CRegistrar::remove(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback)
{
    const auto order = mOrder.find(functionId);
    if (order == mOrder.end())
        return;
    std::vector<VFM::IVirtualFunctionCB*>& callbacks = order->second;
    const auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found == callbacks.end())
        return;
    const std::size_t position = static_cast<std::size_t>(found - callbacks.begin());
    for (std::size_t i = callbacks.size(); i > position; --i)
        mHandler->unregisterVirtualFunctionCB(callbacks[i - 1]);
    callbacks.erase(callbacks.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < callbacks.size(); ++i)
        mHandler->registerVirtualFunctionCB(functionId, callbacks[i]);
    if (callbacks.empty())
        mOrder.erase(order);
}

CDelegator::CVirtualFunctionAdapter::CVirtualFunctionAdapter(
    CRegistrar* registrar, std::uint16_t functionId, CActionDelegator& binding)
    : mRegistrar(registrar)
    , mFunctionId(functionId)
    , mBinding(binding)
{
    if (mRegistrar != nullptr)
        mRegistrar->add(mFunctionId, this);
}

CDelegator::CVirtualFunctionAdapter::~CVirtualFunctionAdapter()
{
    if (mRegistrar != nullptr)
        mRegistrar->remove(mFunctionId, this);
}

void CDelegator::CVirtualFunctionAdapter::onVirtualFunction()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (subMode == kRestrictedSubMode && mFunctionId != kPassingFunction)
        return;
    mBinding.onFunction(mFunctionId);
}

CDelegator::CActionDelegator::CActionDelegator(CRegistrar* registrar, std::uint16_t pressId, UICI::IUIAction* action,
    std::uint32_t repeatMs, std::uint16_t releaseId)
    : mRepeatMs(repeatMs)
    , mPressId(pressId)
    , mReleaseId(releaseId)
{
    UIF::assignReference(mAction, action);
    mAdapters.push_back(std::make_unique<CVirtualFunctionAdapter>(registrar, pressId, *this));
    if (isRepeating())
        mAdapters.push_back(std::make_unique<CVirtualFunctionAdapter>(registrar, releaseId, *this));
}

CDelegator::CActionDelegator::~CActionDelegator()
{
    mAdapters.clear();
    UIF::dropReference(mAction);
}

void CDelegator::CActionDelegator::run()
{
    if (mAction != nullptr)
        mAction->doAction({});
}

void CDelegator::CActionDelegator::onFunction(std::uint16_t functionId)
{
    if (isRepeating() && functionId == mReleaseId) {
        mCountdown = 0;
        return;
    }
    if (!mEnabled)
        return;
    if (functionId != mPressId) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    if (!isRepeating()) {
        run();
        return;
    }
    // A press repeated before its release (a script or a PC tool sending the
    // key state again) must not restart or double the repetition.
    if (mCountdown != 0) {
        traceText(TCSI::eTraceInfo,
            "CUIVFMActionDelegator: function " + std::to_string(functionId) + " pressed again while repeating");
        return;
    }
    mCountdown = mRepeatMs + kTickMs;
    run();
}

void CDelegator::CActionDelegator::onTick()
{
    if (!mEnabled || !isRepeating() || mCountdown == 0)
        return;
    if (mCountdown > kTickMs) {
        mCountdown -= kTickMs;
        return;
    }
    mCountdown = mRepeatMs;
    run();
}

CDelegator::CActionDelegatorStack::CActionDelegatorStack(CRegistrar* registrar, std::uint16_t functionId)
    : mRegistrar(registrar)
    , mFunctionId(functionId)
{
}

void CDelegator::CActionDelegatorStack::push(UICI::IUIAction* action)
{
    if (CActionDelegator* current = top())
        current->setEnabled(false);
    mBindings.push_back(std::make_unique<CActionDelegator>(mRegistrar, mFunctionId, action));
}

void CDelegator::CActionDelegatorStack::pop()
{
    if (mBindings.empty())
        return;
    mBindings.pop_back();
    if (CActionDelegator* current = top())
        current->setEnabled(true);
}

CDelegator::CActionPushAction::CActionPushAction(
    CUIVFMActionDelegator* delegator, std::uint16_t functionId, UICI::IUIAction* action)
    : mDelegator(delegator)
    , mFunctionId(functionId)
{
    if (delegator == nullptr || action == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    UIF::assignReference(mAction, action);
}

CDelegator::CActionPushAction::~CActionPushAction() { UIF::dropReference(mAction); }

void CDelegator::CActionPushAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mDelegator != nullptr && mAction != nullptr)
        mDelegator->pushAction(mFunctionId, mAction);
}

CDelegator::CActionPopAction::CActionPopAction(CUIVFMActionDelegator* delegator, std::uint16_t functionId)
    : mDelegator(delegator)
    , mFunctionId(functionId)
{
    if (delegator == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
}

void CDelegator::CActionPopAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mDelegator != nullptr)
        mDelegator->popAction(mFunctionId);
}

CDelegator::CUIVFMActionDelegator(OMThread* thread)
    : UICI::IUIReactive(thread)
{
}

CDelegator::~CUIVFMActionDelegator()
{
    stopTimer();
    dropBindings();
}

std::size_t CDelegator::addAction(std::uint16_t functionId, UICI::IUIAction* action)
{
    mBindings.push_back(std::make_unique<CActionDelegator>(mRegistrar.get(), functionId, action));
    return mBindings.size();
}

void CDelegator::addRepeatAction(
    std::uint16_t pressId, std::uint16_t releaseId, std::uint32_t repeatMs, UICI::IUIAction* action)
{
    if (mHandler == nullptr || action == nullptr || repeatMs == 0) {
        TCSI::assertFailed(kSource, __LINE__);
        return;
    }
    mBindings.push_back(std::make_unique<CActionDelegator>(mRegistrar.get(), pressId, action, repeatMs, releaseId));
}

void CDelegator::removeActions(std::uint16_t functionId)
{
    std::erase_if(mBindings, [functionId](const auto& binding) { return binding->getPressId() == functionId; });
}

void CDelegator::setActionsEnabled(bool enabled)
{
    for (const auto& binding : mBindings)
        binding->setEnabled(enabled);
    for (const auto& [id, stack] : mStacks)
        if (CActionDelegator* top = stack->top())
            top->setEnabled(enabled);
}

void CDelegator::pushAction(std::uint16_t functionId, UICI::IUIAction* action)
{
    auto& stack = mStacks[functionId];
    if (stack == nullptr)
        stack = std::make_unique<CActionDelegatorStack>(mRegistrar.get(), functionId);
    stack->push(action);
}

void CDelegator::popAction(std::uint16_t functionId)
{
    const auto found = mStacks.find(functionId);
    if (found != mStacks.end())
        found->second->pop();
}

UICI::IUIAction* CDelegator::createPushAction(std::uint16_t functionId, UICI::IUIAction* action)
{
    return new CActionPushAction(this, functionId, action);
}

UICI::IUIAction* CDelegator::createPopAction(std::uint16_t functionId)
{
    return new CActionPopAction(this, functionId);
}

bool CDelegator::create()
{
    if (mHandler == nullptr) {
        mHandler = std::make_unique<VFM::CKeyCodeHandler>();
        mRegistrar = std::make_unique<CRegistrar>(mHandler.get());
    }
    return mHandler != nullptr;
}

bool CDelegator::startBehavior(OMThread* thread)
{
    if (!IUIReactive::startBehavior(thread))
        return false;
    if (mHandler == nullptr)
        return true;
    mHandler->OMReactive::setThread(thread);
    return mHandler->startBehavior();
}

void CDelegator::onMessage(const MSGI::CMsgTimer& /*message*/)
{
    // An action may change the bindings: walk the ones there were.
    std::vector<CActionDelegator*> bindings;
    for (const auto& binding : mBindings)
        bindings.push_back(binding.get());
    for (CActionDelegator* binding : bindings)
        if (std::any_of(mBindings.begin(), mBindings.end(), [binding](const auto& b) { return b.get() == binding; }))
            binding->onTick();
}

void CDelegator::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    if (!isArmed())
        startTimerCyclic(kTickMs);
    token.reset();
}

void CDelegator::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    stopTimer();
    dropBindings();
    token.reset();
}

void CDelegator::terminateChildren()
{
    dropBindings();
    mRegistrar.reset();
    mHandler.reset();
    IUIReactive::terminateChildren();
}

void CDelegator::dropBindings()
{
    mBindings.clear();
    mStacks.clear();
}

} // namespace UICUtil
