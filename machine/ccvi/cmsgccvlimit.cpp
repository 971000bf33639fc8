#include "machine/ccvi/cmsgccvlimit.h"

#include "frame/bti/cscopedlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CCVI {

namespace {

    BTI::CMutex& limitLock() { return CMsgCCVLimit::channel().getLock(); }

} // namespace

double CMsgCCVLimit::noMaximum() { return std::numeric_limits<double>::max(); }

std::int32_t CMsgCCVLimit::toInt(double value)
{
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (value <= kLow)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= kHigh)
        return std::numeric_limits<std::int32_t>::max();
    // A value made by name may be no number at all.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

// ---- CLimitManager -----------------------------------------------------------

CMsgCCVLimit::CLimitManager& CMsgCCVLimit::CLimitManager::getInstance()
{
    // Kept for the life of the process: receivers in static objects may
    // leave it at exit.
    static auto* const manager = new CLimitManager();
    return *manager;
}

bool CMsgCCVLimit::CLimitManager::process(CMsgCCVLimit& message, MSGI::IMsgReceiver* target)
{
    auto found = mEntries.find(message.mName);
    if (found == mEntries.end()) {
        if (!message.mSet)
            return false;
        found = mEntries.emplace(message.mName, CEntry()).first;
    }
    CEntry& entry = found->second;
    std::map<const void*, double>& contributions = message.mMax ? entry.mMaxima : entry.mMinima;
    if (message.mSet)
        contributions[message.getSender()] = message.mValue;
    else
        contributions.erase(message.getSender());
    double value = message.mMax ? noMaximum() : -noMaximum();
    for (const auto& contribution : contributions)
        value = message.mMax ? std::min(value, contribution.second) : std::max(value, contribution.second);
    double& effective = message.mMax ? entry.mEffectiveMax : entry.mEffectiveMin;
    bool delivered = false;
    if (std::fabs(value - effective) >= 1e-13) {
        effective = value;
        message.mValue = value;
        if (entry.mReceiverCount > 0)
            delivered = entry.mReceivers.deliver(message, target);
    }
    if (entry.isUnused())
        mEntries.erase(found);
    return delivered;
}

void CMsgCCVLimit::CLimitManager::on(const std::string& name, CMsgCCVLimitReceiver* receiver)
{
    BTI::CScopedLock guard(limitLock());
    CEntry& entry = mEntries[name];
    ++entry.mReceiverCount;
    if (!entry.mReceivers.contains(receiver))
        entry.mReceivers.add(receiver);
}

void CMsgCCVLimit::CLimitManager::off(const std::string& name, CMsgCCVLimitReceiver* receiver)
{
    BTI::CScopedLock guard(limitLock());
    const auto found = mEntries.find(name);
    if (found == mEntries.end())
        return;
    --found->second.mReceiverCount;
    found->second.mReceivers.remove(receiver);
    if (found->second.isUnused())
        mEntries.erase(found);
}

void CMsgCCVLimit::CLimitManager::offAll(CMsgCCVLimitReceiver* receiver)
{
    BTI::CScopedLock guard(limitLock());
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        CEntry& entry = it->second;
        // Its registrations of the name, however many, go with it.
        while (entry.mReceivers.contains(receiver)) {
            entry.mReceivers.remove(receiver);
            --entry.mReceiverCount;
        }
        it = entry.isUnused() ? mEntries.erase(it) : std::next(it);
    }
}

double CMsgCCVLimit::CLimitManager::getLimit(const std::string& name, bool max)
{
    BTI::CScopedLock guard(limitLock());
    const auto found = mEntries.find(name);
    if (found == mEntries.end())
        return max ? noMaximum() : -noMaximum();
    return max ? found->second.mEffectiveMax : found->second.mEffectiveMin;
}

// ---- CMsgCCVLimitReceiver ----------------------------------------------------

CMsgCCVLimit::CMsgCCVLimitReceiver::CMsgCCVLimitReceiver() { detachFromChannel(); }

CMsgCCVLimit::CMsgCCVLimitReceiver::~CMsgCCVLimitReceiver() { CLimitManager::getInstance().offAll(this); }

void CMsgCCVLimit::CMsgCCVLimitReceiver::registerLimit(const std::string& name)
{
    CLimitManager::getInstance().on(name, this);
}

void CMsgCCVLimit::CMsgCCVLimitReceiver::unregisterLimit(const std::string& name)
{
    CLimitManager::getInstance().off(name, this);
}

double CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit(const std::string& name, bool max)
{
    return CLimitManager::getInstance().getLimit(name, max);
}

std::int32_t CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt(const std::string& name, bool max)
{
    return toInt(getLimit(name, max));
}

bool CMsgCCVLimit::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    return CLimitManager::getInstance().process(*this, target);
}

} // namespace CCVI
