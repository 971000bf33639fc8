#include "machine/vfm/cvirtualfunctiondelegator.h"

#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemapentry.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace VFM {

CKeyStateReflector::CKeyStateReflector(
    const CKeyCodeMapEntry& entry, std::uint16_t keyCode, CVirtualFunctionDelegator* delegator)
    : mEntry(entry)
    , mKeyCode(keyCode)
    , mDelegator(delegator)
{
    if (delegator == nullptr)
        TCSI::assertFailed("ckeystatereflector", 31);
}

void CKeyStateReflector::onKey(bool pressed)
{
    mPressed = pressed;
    if (mDelegator != nullptr)
        mDelegator->evaluate();
}

void CKeyStateReflectorRegistry::attach(CKeyStateReflector* reflector)
{
    std::vector<CKeyStateReflector*>& list = reflector->getEntry().mPriority == 0 ? mUnconditional : mArbitrated;
    if (std::find(list.begin(), list.end(), reflector) == list.end())
        list.push_back(reflector);
}

bool CKeyStateReflectorRegistry::detach(CKeyStateReflector* reflector)
{
    for (std::vector<CKeyStateReflector*>* list : { &mUnconditional, &mArbitrated }) {
        const auto found = std::find(list->begin(), list->end(), reflector);
        if (found != list->end()) {
            list->erase(found);
            return true;
        }
    }
    return false;
}

void CKeyStateReflectorRegistry::onKey(bool pressed)
{
    // Callbacks may register and unregister meanwhile: the lists as they
    // are now decide.
    const std::vector<CKeyStateReflector*> unconditional = mUnconditional;
    const std::vector<CKeyStateReflector*> arbitrated = mArbitrated;
    for (CKeyStateReflector* reflector : unconditional)
        reflector->onKey(pressed);

    std::vector<CKeyStateReflector*> chosen;
    for (CKeyStateReflector* r : arbitrated) {
        bool conflict = false;
        bool placed = false;
        for (std::size_t i = 0; i < chosen.size();) {
            const CKeyStateReflector* c = chosen[i];
            if (r->getEntry().excludes(c->getEntry().mVirtualFunctionCode)) {
                conflict = true;
                if (r->getEntry().mPriority > c->getEntry().mPriority) {
                    // r takes the place of the first it beats and drops the rest.
                    if (!placed) {
                        chosen[i++] = r;
                        placed = true;
                    } else {
                        chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    continue;
                }
            }
            ++i;
        }
        if (!conflict)
            chosen.push_back(r);
    }
    for (CKeyStateReflector* reflector : chosen)
        reflector->onKey(pressed);
}

CVirtualFunctionDelegator::CVirtualFunctionDelegator(const CKeyCodeMapEntry& entry)
    : mEntry(entry)
{
    for (std::uint16_t key : entry.mKeyCodes)
        mReflectors.push_back(std::make_unique<CKeyStateReflector>(entry, key, this));
}

void CVirtualFunctionDelegator::evaluate()
{
    if (mReflectors.empty())
        return;
    bool fires = false;
    if (mReflectors.size() == 1) {
        fires = mReflectors.front()->isPressed() == mEntry.mActivationOnPressed;
    } else {
        fires = std::all_of(mReflectors.begin(), mReflectors.end(),
            [](const std::unique_ptr<CKeyStateReflector>& r) { return r->isPressed(); });
    }
    if (fires)
        onVirtualFunction();
}

void CVirtualFunctionDelegator::onVirtualFunction()
{
    if (mCallbacks.empty())
        return;
    CKeyCodeHandler::requestAudioFeedback(mReflectors.empty() ? 0 : (mReflectors.front()->isPressed() ? 1 : 0));
    mCallbacks.back()->onVirtualFunction();
}

void CVirtualFunctionDelegator::push(IVirtualFunctionCB* callback)
{
    mCallbacks.erase(std::remove(mCallbacks.begin(), mCallbacks.end(), callback), mCallbacks.end());
    mCallbacks.push_back(callback);
}

bool CVirtualFunctionDelegator::popIfTop(IVirtualFunctionCB* callback)
{
    if (mCallbacks.empty() || mCallbacks.back() != callback)
        return false;
    mCallbacks.pop_back();
    return true;
}

} // namespace VFM
