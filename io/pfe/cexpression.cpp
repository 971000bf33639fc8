/*
 * Keeps a network of cached double values current: a change at one expression runs down to its
 * readers, and a read brings stale operands up to date on demand. resolveOperands fills mOperands,
 * connectOperands turns the entries into listener links and refuses those that would close a
 * cycle, and resetValue then sets the starting values. triggerUpdate marks the whole downstream
 * cone dirty before propagate walks it, so a read during the walk recomputes an operand not
 * reached yet. Reads and updates share one recursive lock; calls queued meanwhile run after the
 * outermost update.
 */
#include "io/pfe/cexpression.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "io/pfe/cattribute.h"
#include "io/pfe/cexpressionfactory.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/pfetrace.h"
#include "io/pfei/iregistry.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

namespace PFE {

namespace {
    // Counts the updates nested on this thread. callAfterUpdate queues while it is above 0, and
    // the update that brings it back to 0 runs the queue.
    thread_local int tUpdateDepth = 0;
    // Moves on with every listener added and every expression gone: the
    // cached cones older than it are rebuilt.
    constinit std::atomic<std::uint64_t> gListenerGeneration { 1 };
    thread_local std::vector<std::function<void()>> tPendingCalls;

    void runPendingCalls()
    {
        while (!tPendingCalls.empty()) {
            // The queue is swapped out first, because a call may start an update that queues more.
            // With a and b taken out, a call c queued by a's update runs at the end of that
            // update, before b.
            std::vector<std::function<void()>> calls;
            calls.swap(tPendingCalls);
            for (auto& call : calls)
                call();
        }
    }

    // Made while the process initialises its statics, before any thread runs.
    [[maybe_unused]] BTI::CMutex& gNetworkLock = CExpression::networkLock();
} // namespace

BTI::CMutex& CExpression::networkLock()
{
    // Deliberately not deleted, so that objects destroyed at process exit can still take the lock.
    static BTI::CMutex* const lock = new BTI::CMutex();
    return *lock;
}

// An absolute tolerance against the stored value, so small steps add up: from 0, results of 4e-14
// and 8e-14 are dropped and 1.2e-13 is stored. NaN equals nothing, so a NaN result counts as a
// change at each recomputation.
bool CExpression::isEqual(double a, double b) { return std::fabs(a - b) < kEqualTolerance; }

CExpression::CExpression() = default;

CExpression::~CExpression()
{
    gListenerGeneration.fetch_add(1, std::memory_order_relaxed);
    // The two maps own their objects; mOperands and mListeners only borrow theirs.
    for (auto& entry : mAttributes)
        delete entry.second;
    for (auto& entry : mExpressions)
        delete entry.second;
}

void CExpression::describe(SERI::ISerContext& sink)
{
    SERI::IComplexTypeFactory* factory = &CExpressionFactory::getInstance();
    SERI::CComplexMap<TAttributes> attributes("Attributes", factory, &mAttributes);
    sink.addCollection(attributes);
    SERI::CComplexMap<TExpressions> expressions("Expressions", factory, &mExpressions);
    sink.addCollection(expressions);
}

void CExpression::initialize(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CExpression::registerIOPoints()
{
    for (auto& entry : mExpressions)
        entry.second->registerIOPoints();
}

std::string CExpression::getCloneOf() const { return std::string(); }

std::string CExpression::getItemId() const { return std::string(); }

void CExpression::resetValue()
{
    // The recursion up the operands ends because connectOperands has already dropped the links
    // that would form a cycle; it must run first.
    for (CExpression* operand : mOperands)
        operand->resetValue();
    mValue = computeValue();
}

bool CExpression::isInput() const { return false; }

void CExpression::bindNamespace(CExpressionNamespace* names)
{
    // Set before resolveOperands, since useExpression looks names up through it.
    mNamespace = names;
    resolveOperands();
    for (auto& entry : mExpressions)
        entry.second->bindNamespace(names);
}

void CExpression::connectOperands()
{
    // A refused operand leaves the list, so that nothing walks the cycle.
    const std::vector<CExpression*> operands = mOperands;
    // The loop runs over a copy because addListener may erase from mOperands, which would
    // invalidate the iteration.
    for (CExpression* operand : operands)
        operand->addListener(this);
    for (auto& entry : mExpressions)
        entry.second->connectOperands();
}

void CExpression::forwardToNested()
{
    for (auto& entry : mExpressions)
        entry.second->forwardToNested();
}

void CExpression::describeName(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("Name", &mName);
    sink.addSimpleAttribute(name);
}

void CExpression::onValueChanged(double) {}

// Used by resetValue, while recomputeIfDirty calls calculate directly: an override here changes
// the reset value and not the updates.
double CExpression::computeValue() { return calculate(); }

void CExpression::addListener(CExpression* listener)
{
    if (listener == nullptr) {
        TCSI::assertFailed("pfe/cexpression", 137);
        return;
    }
    // The link is refused when this expression already depends on the listener. If B reads A and A
    // then asks to read B, B is found in A's cone and A loses the operand; the link made first
    // stays.
    if (listener == this || listener->isDownstream(this)) {
        traceText(TCSI::eTraceError,
            "expression '" + listener->getName() + "' must not read '" + mName + "': the network would hold a cycle");
        auto& operands = listener->mOperands;
        operands.erase(std::remove(operands.begin(), operands.end(), this), operands.end());
        return;
    }
    mListeners.push_back(listener);
    gListenerGeneration.fetch_add(1, std::memory_order_relaxed);
}

bool CExpression::isDownstream(const CExpression* other)
{
    for (const CExpression* expression : downstreamCone())
        if (expression == other)
            return true;
    return false;
}

std::vector<CExpression*> CExpression::downstreamCone()
{
    std::vector<CExpression*> cone { this };
    std::unordered_set<const CExpression*> seen { this };
    // Breadth first, with the vector as its own work queue. The set lets an expression reached by
    // two paths in once; the order serves for marking only, not for evaluation.
    for (std::size_t i = 0; i < cone.size(); ++i)
        for (CExpression* listener : cone[i]->mListeners)
            if (seen.insert(listener).second)
                cone.push_back(listener);
    return cone;
}

std::shared_ptr<const std::vector<CExpression*>> CExpression::cachedCone()
{
    const std::uint64_t generation = gListenerGeneration.load(std::memory_order_relaxed);
    // The generation is global, so a listener added anywhere makes each cached cone rebuild at its
    // next use.
    if (mCone == nullptr || mConeGeneration != generation) {
        mCone = std::make_shared<const std::vector<CExpression*>>(downstreamCone());
        mConeGeneration = generation;
    }
    return mCone;
}

void CExpression::recomputeIfDirty()
{
    if (!mDirty)
        return;
    // Cleared first: a read of this expression from within its own
    // calculation answers the old value.
    mDirty = false;
    const double value = calculate();
    if (!isEqual(value, mValue)) {
        mValue = value;
        // Stays set until propagate clears it, so a change found early by a read is still passed
        // on to the listeners.
        mChanged = true;
    }
}

double CExpression::getValue()
{
    // Taken again on the same thread when calculate reads its operands through getValue, hence the
    // recursive lock.
    BTI::CScopedLock guard(networkLock());
    recomputeIfDirty();
    return mValue;
}

// With A read by B and C, and both read by D, A's change goes to B and then D. D's calculation
// reads C, which recomputes at once and keeps its changed flag. When the walk reaches C it still
// notifies its listeners, and D, neither dirty nor changed, returns immediately.
void CExpression::propagate()
{
    recomputeIfDirty();
    if (!mChanged)
        return;
    // Cleared before the listeners run, so that a nested update coming back here forwards only a
    // new change.
    mChanged = false;
    for (std::size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->propagate();
    // If the expression was marked again while its listeners ran, onValueChanged gets the fresh
    // value; the listeners are not run a second time for it.
    if (mDirty) {
        recomputeIfDirty();
        mChanged = false;
    }
    onValueChanged(mValue);
}

void CExpression::triggerUpdate()
{
    {
        BTI::CScopedLock guard(networkLock());
        ++tUpdateDepth;
        // Held here: an update inside this one may replace the cached cone.
        const auto cone = cachedCone();
        // The cone starts with this expression, so its own calculate runs again and picks up the
        // new source value.
        for (CExpression* expression : *cone)
            expression->mDirty = true;
        propagate();
        // Expressions behind an unchanged value were not visited and are still marked. When A goes
        // from 6 to 7, "A > 5" stays 1 and its readers keep valid values without a recomputation.
        for (CExpression* expression : *cone)
            expression->mDirty = false;
        --tUpdateDepth;
    }
    // Outside the scope above, so this update's hold on the lock is released before the calls run.
    if (tUpdateDepth == 0)
        runPendingCalls();
}

void CExpression::callAfterUpdate(std::function<void()> call)
{
    if (tUpdateDepth == 0) {
        call();
        return;
    }
    tPendingCalls.push_back(std::move(call));
}

CAttribute* CExpression::getAttribute(const std::string& key) const
{
    const auto it = mAttributes.find(key);
    if (it != mAttributes.end() && it->second != nullptr)
        return it->second;
    CExpressionNamespace::reportFault("unknown attribute '" + key + "' requested!");
    return nullptr;
}

CExpression* CExpression::getOperand(const std::string& role) const
{
    const auto it = mExpressions.find(role);
    if (it != mExpressions.end() && it->second != nullptr)
        return it->second;
    CExpressionNamespace::reportFault("unknown expression '" + role + "' requested!");
    return nullptr;
}

// Each call appends without looking for duplicates. A missing role adds nothing and gives null,
// which the calling class has to handle.
CExpression* CExpression::useOperand(const std::string& role)
{
    CExpression* operand = getOperand(role);
    if (operand != nullptr)
        mOperands.push_back(operand);
    return operand;
}

CExpression* CExpression::useOptionalOperand(const std::string& role)
{
    const auto it = mExpressions.find(role);
    if (it == mExpressions.end() || it->second == nullptr) {
        // Traced directly instead of through reportFault, so that the namespace being linked does
        // not record a fault.
        traceText(TCSI::eTraceError, "unknown expression '" + role + "' requested!");
        return nullptr;
    }
    mOperands.push_back(it->second);
    return it->second;
}

CExpression* CExpression::useExpression(const std::string& name)
{
    CExpression* operand = findExpression(name);
    if (operand != nullptr)
        mOperands.push_back(operand);
    return operand;
}

CExpression* CExpression::findExpression(const std::string& name) const
{
    if (mNamespace == nullptr) {
        TCSI::assertFailed("pfe/cexpression", 240);
        return nullptr;
    }
    return mNamespace->lookup(name);
}

void CExpression::setName(const std::string& name)
{
    mName = name;
    // A nested expression under the role "Value" of "Motor" becomes "Motor.Value", which is also
    // the name its saved value is stored under.
    for (auto& entry : mExpressions)
        entry.second->setName(name + "." + entry.first);
}

void CExpression::saveValue()
{
    // Read first, so the network lock is not held by this method during the registry write.
    const double value = getValue();
    if (PFEI::IRegistry* registry = PFEI::IRegistry::getInstance())
        registry->writeValue(std::string(kSavedValuesKey) + "\\" + mName, "Value", value);
}

void CExpression::loadSavedValue(double& value) const
{
    if (PFEI::IRegistry* registry = PFEI::IRegistry::getInstance())
        registry->readValue(std::string(kSavedValuesKey) + "\\" + mName, "Value", value);
}

void CExpression::addAttribute(const std::string& key, const std::string& type, const std::string& value)
{
    auto* attribute = new CAttribute(type, value);
    auto [it, added] = mAttributes.emplace(key, attribute);
    // emplace leaves an existing entry alone, so the old attribute is deleted and its slot reused.
    if (!added) {
        delete it->second;
        it->second = attribute;
    }
}

void CExpression::addExpression(const std::string& role, CExpression* expression)
{
    auto [it, added] = mExpressions.emplace(role, expression);
    // The replaced expression is deleted while mOperands and listener lists hold plain pointers,
    // so replacing belongs before the network is linked.
    if (!added) {
        delete it->second;
        it->second = expression;
    }
}

} // namespace PFE
