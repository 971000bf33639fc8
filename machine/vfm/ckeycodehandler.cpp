/*
 * Turns key state changes and fired virtual functions into callback calls. Registering finds or
 * makes a delegator for the map entry, and the delegator's first callback attaches its reflectors
 * to one registry per key, which is subscribed to that key. Both onMessage overloads end in
 * handleKey, which passes the press or release to the key's registry. State observers take the
 * same path, through triggers registered as ordinary callbacks. Key clicks run apart from this: a
 * static request queues an event to the one audio handler, whose state chart spaces the clicks.
 */
#include "machine/vfm/ckeycodehandler.h"

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfm/cstateobserverentry.h"
#include "machine/vfm/cvirtualfunctiondelegator.h"
#include "machine/vfm/iaudiofeedback.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "machine/vfm/vfmevents.h"
#include "machine/vfm/vfmtrace.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <atomic>

namespace VFM {

namespace {

    // The handler that plays the key clicks, or none.
    std::atomic<CKeyCodeHandler*> gAudioHandler { nullptr };

    constexpr unsigned kClickMs = 50;
    // Start-up keys: a late handler learns that they are held.
    constexpr std::uint16_t kStartupFunctions[] = { 28, 29 };

} // namespace

// ROOT { HandlingKeyCode (initial) { audioIdle (initial), audioSound (50 ms) }, terminated }
struct CKeyCodeHandler::Chart : OMChart<CKeyCodeHandler, Chart> {
    using OMChart::OMChart;

    class CKeyCodeHandler_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CKeyCodeHandler_HandlingKeyCode : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == VFMevTerminate::kId)
                return go(chart().terminated);
            return OMTakeResult::NotConsumed;
        }
    };

    class CKeyCodeHandler_audioIdle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == VFMevAudioFeedback::kId) {
                const std::int32_t parameter = static_cast<VFMevAudioFeedback&>(ev).parameter;
                return go(chart().audioSound, [this, parameter] { o().play(parameter); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CKeyCodeHandler_audioSound : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kClickMs; }
        OMTakeResult onTimeout() override { return go(chart().audioIdle); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Swallowed without a transition, so the running timeout isn't restarted: with a click
            // at 0 ms and requests every 4 ms, the chart is still back in audioIdle at 50 ms.
            if (ev.getId() == VFMevAudioFeedback::kId)
                return OMTakeResult::Consumed;
            return OMTakeResult::NotConsumed;
        }
    };

    // Has no way out. Clicks stop here, but key messages don't ask the chart and still reach the
    // callbacks.
    class CKeyCodeHandler_terminated : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CKeyCodeHandler_ROOT root { *this };
    CKeyCodeHandler_HandlingKeyCode handlingKeyCode { *this, root, OMInitial };
    CKeyCodeHandler_audioIdle audioIdle { *this, handlingKeyCode, OMInitial };
    CKeyCodeHandler_audioSound audioSound { *this, handlingKeyCode };
    CKeyCodeHandler_terminated terminated { *this, root };
};

CKeyCodeHandler::CKeyCodeHandler(OMReactive* parent, bool bindToBuildingThread)
    : OMReactive(parent != nullptr ? parent->getThread() : OMThread::current())
{
    if (!bindToBuildingThread) {
        OMThread* thread = OMReactive::getThread();
        KICI::CMsgKICKeyStateChanged::Receiver::setThread(thread);
    }
    mChart.make(*this);
}

// The key-state receiver leaves its keys' lists by itself.
CKeyCodeHandler::~CKeyCodeHandler() { clearAudioFeedback(); }

void CKeyCodeHandler::registerVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed("ckeycodehandler", 305);
        return;
    }
    CVirtualFunctionDelegator* delegator = nullptr;
    const std::int32_t index = callback->getIndex();
    // Indexes are one-based so that 0 can mean not registered. A callback that still carries one
    // goes back to that delegator without a look at functionCode, so it serves one function at a
    // time.
    if (index > 0 && static_cast<std::size_t>(index) <= mDelegators.size()) {
        delegator = mDelegators[static_cast<std::size_t>(index - 1)].get();
    } else {
        const CKeyCodeMapEntry* entry = CKeyCodeMap::getInstance().findEntry(functionCode);
        if (entry == nullptr) {
            trace(TCSI::eTraceInfo, "no KeyCode Map entry for this functionId");
            return;
        }
        // Entries are compared by address, so the map must not be released while this handler is
        // in use: a reloaded map has new entries, and the delegators would refer to deleted ones.
        const auto found = std::find_if(mDelegators.begin(), mDelegators.end(),
            [entry](const std::unique_ptr<CVirtualFunctionDelegator>& d) { return &d->getEntry() == entry; });
        // Taken before push_back, which invalidates the iterator. With two delegators and no match
        // it is 2, the place the new one gets, and the callback stores 3.
        std::size_t position = static_cast<std::size_t>(found - mDelegators.begin());
        if (found == mDelegators.end())
            mDelegators.push_back(std::make_unique<CVirtualFunctionDelegator>(*entry));
        delegator = mDelegators[position].get();
        callback->setIndex(static_cast<std::int32_t>(position) + 1);
    }
    // Must be read before the push, after which there is a callback in any case. Only the change
    // from none to one attaches, so a second callback doesn't attach the same reflectors again.
    const bool first = !delegator->hasCallbacks();
    delegator->push(callback);
    if (first)
        attach(*delegator);
}

void CKeyCodeHandler::unregisterVirtualFunctionCB(IVirtualFunctionCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed("ckeycodehandler", 318);
        return;
    }
    const std::int32_t index = callback->getIndex();
    if (index <= 0 || static_cast<std::size_t>(index) > mDelegators.size())
        return;
    CVirtualFunctionDelegator& delegator = *mDelegators[static_cast<std::size_t>(index - 1)];
    if (!delegator.popIfTop(callback))
        return;
    callback->setIndex(0);
    // The emptied delegator stays in mDelegators: erasing it would shift the positions that other
    // callbacks hold as indexes.
    if (!delegator.hasCallbacks())
        detach(delegator);
}

bool CKeyCodeHandler::isRegistered(std::uint16_t functionCode) const
{
    return std::any_of(mDelegators.begin(), mDelegators.end(), [functionCode](const auto& d) {
        return d->getEntry().mVirtualFunctionCode == functionCode && d->hasCallbacks();
    });
}

void CKeyCodeHandler::attach(CVirtualFunctionDelegator& delegator)
{
    for (auto& reflector : delegator.getReflectors()) {
        const std::uint16_t key = reflector->getKeyCode();
        // For a new key, operator[] leaves a null slot, and filling it marks the key as
        // subscribed. Registries outlive detach, so a key is subscribed once per handler however
        // often its functions come and go.
        std::unique_ptr<CKeyStateReflectorRegistry>& registry = mRegistries[key];
        if (registry == nullptr) {
            registry = std::make_unique<CKeyStateReflectorRegistry>();
            const CKeyCodeMap& map = CKeyCodeMap::getInstance();
            // True when the map gives the key to function 28 or 29, whichever function is being
            // attached. If 28 and 60 share key 20, registering 60 first still asks for the current
            // state.
            const bool current = std::any_of(std::begin(kStartupFunctions), std::end(kStartupFunctions),
                [&](std::uint16_t code) { return map.isKeyOfFunction(code, key); });
            KICI::CMsgKICKeyStateChanged::subscribe(this, key, true, current);
        }
        registry->attach(reflector.get());
    }
}

void CKeyCodeHandler::detach(CVirtualFunctionDelegator& delegator)
{
    for (auto& reflector : delegator.getReflectors()) {
        const auto found = mRegistries.find(reflector->getKeyCode());
        if (found == mRegistries.end() || !found->second->detach(reflector.get()))
            TCSI::assertFailed("ckeycodehandler", 329);
    }
}

void CKeyCodeHandler::handleKey(std::uint16_t keyCode, bool pressed)
{
    const auto found = mRegistries.find(keyCode);
    if (found == mRegistries.end())
        return;
    found->second->onKey(pressed);
}

void CKeyCodeHandler::onMessage(const KICI::CMsgKICKeyStateChanged& message)
{
    handleKey(static_cast<std::uint16_t>(message.mKeyCode), message.mKeyPressed);
}

void CKeyCodeHandler::onMessage(const VFMI::CMsgVFMVirtualFunction& message)
{
    const CKeyCodeMapEntry* entry
        = CKeyCodeMap::getInstance().findEntry(static_cast<std::uint16_t>(message.mFunctionId));
    if (entry == nullptr) {
        trace(TCSI::eTraceInfo,
            "no KeyCode Map entry for this functionId. For using CMsgVFMVirtualFunction you need to define a keycode "
            "for your VF_*");
        return;
    }
    // The entry must have exactly one key: with two, a single simulated key could not complete the
    // combination, and with none front() would be undefined.
    if (entry->mKeyCodes.size() != 1) {
        trace(TCSI::eTraceInfo, "Only one Keycode have to exist for the VF_*");
        return;
    }
    // Plays the key state the function waits for, so a release for one that fires on release. It
    // goes through the key's registry, where other functions on that key see it too.
    handleKey(entry->mKeyCodes.front(), entry->mActivationOnPressed);
}

void CKeyCodeHandler::registerStateObserver(IStateObserver* observer, std::uint16_t enterCode, std::uint16_t exitCode)
{
    if (observer == nullptr) {
        TCSI::assertFailed("ckeycodehandler", 144);
        return;
    }
    std::unique_ptr<CStateObserverEntry>& entry = mObservers[observer];
    if (entry == nullptr)
        entry = std::make_unique<CStateObserverEntry>(observer);
    auto addTrigger = [this](std::unique_ptr<CStateChangeTrigger> trigger, std::uint16_t code) {
        CStateChangeTrigger* raw = trigger.get();
        mTriggers.push_back(std::move(trigger));
        registerVirtualFunctionCB(code, raw);
    };
    // A code already known for this observer gets no second trigger, while a new code is added to
    // the old ones.
    if (std::find(entry->mEnterCodes.begin(), entry->mEnterCodes.end(), enterCode) == entry->mEnterCodes.end()) {
        entry->mEnterCodes.push_back(enterCode);
        addTrigger(std::make_unique<CStateEnterTrigger>(*entry, enterCode), enterCode);
    }
    if (std::find(entry->mExitCodes.begin(), entry->mExitCodes.end(), exitCode) == entry->mExitCodes.end()) {
        entry->mExitCodes.push_back(exitCode);
        addTrigger(std::make_unique<CStateExitTrigger>(*entry, exitCode), exitCode);
    }
}

void CKeyCodeHandler::unregisterStateObserver(IStateObserver* observer)
{
    const auto found = mObservers.find(observer);
    if (found == mObservers.end())
        return;
    CStateObserverEntry* entry = found->second.get();
    for (auto it = mTriggers.begin(); it != mTriggers.end();) {
        if (&(*it)->getEntry() != entry) {
            ++it;
            continue;
        }
        // Unregistered before it is erased, since the registration works with the raw pointer. The
        // observer's entry goes last because the triggers refer to it.
        unregisterVirtualFunctionCB(it->get());
        it = mTriggers.erase(it);
    }
    mObservers.erase(found);
}

void CKeyCodeHandler::setAudioFeedback(IAudioFeedback* feedback)
{
    if (feedback == nullptr) {
        TCSI::assertFailed("ckeycodehandler", 189);
        return;
    }
    mAudioFeedback = feedback;
    gAudioHandler.store(this);
}

void CKeyCodeHandler::clearAudioFeedback()
{
    mAudioFeedback = nullptr;
    CKeyCodeHandler* self = this;
    // On failure the call writes the value it found into its first argument, hence the local copy
    // of this. If another handler took the role meanwhile, that one keeps it.
    gAudioHandler.compare_exchange_strong(self, nullptr);
}

void CKeyCodeHandler::requestAudioFeedback(std::int32_t parameter)
{
    CKeyCodeHandler* handler = gAudioHandler.load();
    if (handler == nullptr || VFMevAudioFeedback::getWaitingCount() != 0)
        return;
    if (!handler->gen(new VFMevAudioFeedback(parameter)))
        TCSI::assertFailed("ckeycodehandler", 274);
}

bool CKeyCodeHandler::isFunctionActive(std::uint16_t functionCode)
{
    const CKeyCodeMapEntry* entry = CKeyCodeMap::getInstance().findEntry(functionCode);
    if (entry == nullptr)
        return false;
    // A function that fires on release is active as soon as one of its keys is up: with keys 10
    // and 11 and only 10 held, all is false and equals mActivationOnPressed.
    const bool all = std::all_of(entry->mKeyCodes.begin(), entry->mKeyCodes.end(),
        [](std::uint16_t key) { return KICI::CMsgKICKeyStateChanged::isKeyPressed(key); });
    return all == entry->mActivationOnPressed;
}

void CKeyCodeHandler::play(std::int32_t parameter)
{
    // The feedback may have been cleared while the event was waiting.
    if (mAudioFeedback != nullptr)
        mAudioFeedback->play(parameter);
}

} // namespace VFM
