/*
 * Keeps what the commands of one run share: the id, the depth, the current command and the
 * contexts, one of which holds the named variables. getVariableContext makes that context on the
 * first request that allows it, and the session owns it from then on. setVariable stores a value
 * and then calls the observers before it returns. The notify methods pass the outcome to the
 * contexts in the order they were added.
 */
#include "messaging/cmdi/ccmdsession.h"

#include "frame/ossi/iosservicemgr.h"
#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/cmdi/ctracer.h"
#include "messaging/cmdi/cvariabletoattributestreamer.h"
#include "messaging/cmdi/icmd.h"
#include "oxf/OMThread.h"

#include <algorithm>
#include <atomic>

namespace CMDI {

namespace {

    // Counts for the whole process and on any thread, hence atomic; the first session gets 1.
    std::atomic<std::int32_t> gSessionCounter { 0 };

} // namespace

// ---- variable context -------------------------------------------------------

bool CCmdSession::CVariableContext::getVariable(const std::string& name, double& value) const
{
    const auto found = mVariables.find(name);
    if (found == mVariables.end())
        return false;
    value = found->second;
    return true;
}

// A name that is not set leaves value untouched. 1e12 reads as 2147483647 and NaN as 0.
bool CCmdSession::CVariableContext::getVariableAsInt(const std::string& name, std::int32_t& value) const
{
    double d = 0.0;
    if (!getVariable(name, d))
        return false;
    value = CVariableToAttributeStreamer::toInt32(d);
    return true;
}

bool CCmdSession::CVariableContext::isVariableEqual(const std::string& name, double value) const
{
    double d = 0.0;
    // Compares exactly, without a tolerance. A missing variable equals nothing, not even 0.
    return getVariable(name, d) && d == value;
}

void CCmdSession::CVariableContext::setVariable(const std::string& name, double value)
{
    const auto found = mVariables.find(name);
    if (found == mVariables.end())
        mVariables.emplace(name, value);
    else if (found->second == value)
        return;
    else
        found->second = value;

    // The value is already stored here, so a change beyond the limit is kept and only its
    // notification is dropped.
    if (mNotificationDepth >= kMaxNotificationDepth) {
        traceCmdi(TCSI::eTraceError,
            "CVariableContext: observers of variable " + name + " not notified: nested notifications deeper than "
                + std::to_string(kMaxNotificationDepth));
        return;
    }
    ++mNotificationDepth;
    // Observers may come and go while they are told.
    const std::vector<IVariableChangedCB*> observers = mObservers;
    for (IVariableChangedCB* observer : observers) {
        // An observer removed by an earlier one is skipped, as it may be gone already; one added
        // meanwhile hears only later changes.
        if (hasObserver(observer))
            observer->onVariableChanged(name, value);
    }
    --mNotificationDepth;
}

void CCmdSession::CVariableContext::addObserver(IVariableChangedCB* observer)
{
    // Observers are not owned and must be removed before they are destroyed. A repeated add is
    // ignored, so one remove is enough.
    if (observer != nullptr && !hasObserver(observer))
        mObservers.push_back(observer);
}

void CCmdSession::CVariableContext::removeObserver(IVariableChangedCB* observer)
{
    const auto found = std::find(mObservers.begin(), mObservers.end(), observer);
    if (found != mObservers.end())
        mObservers.erase(found);
}

bool CCmdSession::CVariableContext::hasObserver(const IVariableChangedCB* observer) const
{
    return std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end();
}

// ---- session ----------------------------------------------------------------

CCmdSession::CCmdSession(OMThread* thread, ICmdSessionCB* callback)
    : mId(OSSI::atomicIncrement(gSessionCounter))
    , mThread(thread)
    , mSessionCB(callback)
{
    if (thread == nullptr || thread == OMThread::defaultThread())
        reportAssertion("ccmdsession", 153);
}

CCmdSession::~CCmdSession() = default;

void CCmdSession::resetIdCounter() { gSessionCounter.store(0); }

void CCmdSession::changeDepth(std::int32_t delta) { mDepth = std::max(0, mDepth + delta); }

void CCmdSession::clearCurrentCommand(ICmd* command)
{
    // A failed exchange writes the pointer it found into this local. A command that has become
    // current meanwhile stays in place.
    ICmd* expected = command;
    mCurrentCommand.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

void CCmdSession::addContext(ICmdContext* context)
{
    if (context == nullptr) {
        reportAssertion("ccmdsession", 186);
        return;
    }
    // A context added twice would have two owners and be deleted twice.
    for (const auto& known : mContexts) {
        if (known.get() == context) {
            reportAssertion("ccmdsession", 194);
            return;
        }
    }
    mContexts.emplace_back(context);
}

ICmdContext* CCmdSession::findContext(const std::type_info& type) const
{
    for (const auto& context : mContexts) {
        // Compares the run-time class, so a derived context is not found under its base; the cast
        // in the template relies on this.
        if (typeid(*context) == type)
            return context.get();
    }
    return nullptr;
}

CCmdSession::CVariableContext* CCmdSession::getVariableContext(bool create)
{
    if (auto* context = findContext<CVariableContext>())
        return context;
    if (!create)
        return nullptr;
    auto* context = new CVariableContext();
    addContext(context);
    return context;
}

std::string CCmdSession::describeRunning() const
{
    // Loaded once, so the check and the use see the same command.
    ICmd* current = getCurrentCommand();
    if (current == nullptr)
        return "not running";
    std::string text = ICmd::CTracer::render(*current, true);
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

void CCmdSession::notifyContextsFailed()
{
    // Goes by index and reads the size each time, so a context may add another while it is told.
    for (std::size_t i = 0; i < mContexts.size(); ++i)
        mContexts[i]->onScriptFailed();
}

void CCmdSession::notifyContextsSuccessful()
{
    for (std::size_t i = 0; i < mContexts.size(); ++i)
        mContexts[i]->onScriptSuccessful();
}

} // namespace CMDI
