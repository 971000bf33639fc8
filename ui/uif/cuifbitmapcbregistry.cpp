/*
 * Keeps one list of callback and provider pairs for the whole program and passes calls between the
 * two sides. Calls to either side run over a copy of the pairs and look each one up again just
 * before its turn, because a call may add or remove pairs. The list holds bare pointers, so
 * providerGone() or callbackGone() has to drop an object's pairs before it is destroyed.
 */
#include "ui/uif/cuifbitmapcbregistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/uif/iuifbitmapcb.h"
#include "ui/uif/iuifbitmapprovider.h"

namespace UIF {

namespace {

    using CPair = std::pair<IUIFBitmapCB*, IUIFBitmapProvider*>;

    // Never destroyed: callbacks and providers that outlive the statics still
    // leave it.
    std::vector<CPair>& pairs()
    {
        static auto* list = new std::vector<CPair>;
        return *list;
    }

    // The pairs of a registered callback, taken before any is called: a
    // provider may change the list while it is told.
    std::vector<CPair> matching(IUIFBitmapCB* callback, IUIFBitmapProvider* provider)
    {
        std::vector<CPair> out;
        if (callback == nullptr || !callback->isRegistered())
            return out;
        for (const CPair& pair : pairs()) {
            // A null provider stands for every provider of the callback.
            if (pair.first == callback && (provider == nullptr || pair.second == provider))
                out.push_back(pair);
        }
        return out;
    }

    // Compares addresses only, so it can be asked about an object that is already destroyed.
    bool stillPaired(const CPair& pair) { return std::find(pairs().begin(), pairs().end(), pair) != pairs().end(); }

} // namespace

void CUIFBitmapCBRegistry::registerCallback(IUIFBitmapCB* callback, IUIFBitmapProvider* provider)
{
    if (callback == nullptr || provider == nullptr || !provider->isAnimated())
        return;
    callback->setRegistered(true);
    const CPair pair(callback, provider);
    // Registering twice keeps a single pair but still starts the animation again.
    if (!stillPaired(pair))
        pairs().push_back(pair);
    // Comes after the pair is stored, so a provider that notifies or asks its callbacks while
    // starting already finds this one.
    provider->startAnimation(callback);
}

void CUIFBitmapCBRegistry::unregisterCallback(IUIFBitmapCB* callback, IUIFBitmapProvider* provider)
{
    if (callback == nullptr || !callback->isRegistered())
        return;
    std::erase_if(pairs(),
        [&](const CPair& pair) { return pair.first == callback && (provider == nullptr || pair.second == provider); });
    // Removing a single provider leaves the flag set, even if it was the last one. matching() then
    // simply finds no pairs.
    if (provider == nullptr)
        callback->setRegistered(false);
}

void CUIFBitmapCBRegistry::providerGone(IUIFBitmapProvider* provider)
{
    std::erase_if(pairs(), [&](const CPair& pair) { return pair.second == provider; });
}

void CUIFBitmapCBRegistry::callbackGone(IUIFBitmapCB* callback)
{
    // Leaves the callback itself untouched, flag included, so it can be called while the callback
    // is being destroyed.
    std::erase_if(pairs(), [&](const CPair& pair) { return pair.first == callback; });
}

void CUIFBitmapCBRegistry::togglePlayPause(IUIFBitmapCB* callback, IUIFBitmapProvider* provider)
{
    for (const CPair& pair : matching(callback, provider)) {
        if (stillPaired(pair))
            pair.second->togglePlayPause(pair.first);
    }
}

bool CUIFBitmapCBRegistry::onDrag(
    IUIFBitmapCB* callback, IUIFBitmapProvider* provider, std::int32_t flag, std::int32_t value)
{
    bool taken = false;
    for (const CPair& pair : matching(callback, provider)) {
        // Every provider is told, even after one has taken the drag. The lookup must stay first,
        // as it guards the call.
        if (stillPaired(pair) && pair.second->onDrag(pair.first, flag, value))
            taken = true;
    }
    return taken;
}

bool CUIFBitmapCBRegistry::askDecoration(IUIFBitmapProvider* provider)
{
    bool wants = false;
    const std::vector<CPair> snapshot = pairs();
    for (const CPair& pair : snapshot) {
        // With several callbacks the last one asked decides, and with none the answer is false.
        if (pair.second == provider && stillPaired(pair))
            wants = pair.first->wantsPlayPauseDecoration(provider);
    }
    return wants;
}

bool CUIFBitmapCBRegistry::notifyChanged(IUIFBitmapProvider* provider)
{
    bool any = false;
    const std::vector<CPair> snapshot = pairs();
    for (const CPair& pair : snapshot) {
        if (pair.second == provider && stillPaired(pair)) {
            // Set before the call, so the result says that somebody was told even if the callback
            // then removes itself.
            any = true;
            pair.first->bitmapChanged(provider);
        }
    }
    return any;
}

bool CUIFBitmapCBRegistry::hasPair(const IUIFBitmapCB* callback, const IUIFBitmapProvider* provider)
{
    return std::any_of(pairs().begin(), pairs().end(),
        [&](const CPair& pair) { return pair.first == callback && pair.second == provider; });
}

std::size_t CUIFBitmapCBRegistry::getPairCount() { return pairs().size(); }

} // namespace UIF
