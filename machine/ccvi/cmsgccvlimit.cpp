#include "machine/ccvi/cmsgccvlimit.h"

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/imsgreceiverlist.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace CCVI {

namespace {

    struct CLimitEntry {
        std::map<const void*, double> maxima;
        std::map<const void*, double> minima;
        double effectiveMax = CMsgCCVLimit::noMaximum();
        double effectiveMin = -CMsgCCVLimit::noMaximum();
        std::int32_t receiverCount = 0;
        MSGI::IMsgReceiverList receivers;

        bool isUnused() const { return maxima.empty() && minima.empty() && receiverCount <= 0; }
    };

    // The limits by name; guarded by the channel's lock, kept for the life
    // of the process.
    std::map<std::string, std::unique_ptr<CLimitEntry>>& limits()
    {
        static auto* const entries = new std::map<std::string, std::unique_ptr<CLimitEntry>>();
        return *entries;
    }

    BTI::CMutex& limitLock() { return CMsgCCVLimit::channel().getLock(); }

    std::int32_t toInt(double value)
    {
        constexpr double kLow = std::numeric_limits<std::int32_t>::min();
        constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::clamp(std::round(value), kLow, kHigh));
    }

} // namespace

double CMsgCCVLimit::noMaximum() { return std::numeric_limits<double>::max(); }

CMsgCCVLimit::CMsgCCVLimitReceiver::CMsgCCVLimitReceiver() { detachFromChannel(); }

CMsgCCVLimit::CMsgCCVLimitReceiver::~CMsgCCVLimitReceiver()
{
    BTI::CScopedLock guard(limitLock());
    auto& entries = limits();
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second->receivers.contains(this)) {
            it->second->receivers.remove(this);
            --it->second->receiverCount;
        }
        it = it->second->isUnused() ? entries.erase(it) : std::next(it);
    }
}

void CMsgCCVLimit::CMsgCCVLimitReceiver::registerLimit(const std::string& name)
{
    BTI::CScopedLock guard(limitLock());
    std::unique_ptr<CLimitEntry>& entry = limits()[name];
    if (!entry)
        entry = std::make_unique<CLimitEntry>();
    ++entry->receiverCount;
    entry->receivers.add(this);
}

void CMsgCCVLimit::CMsgCCVLimitReceiver::unregisterLimit(const std::string& name)
{
    BTI::CScopedLock guard(limitLock());
    const auto found = limits().find(name);
    if (found == limits().end())
        return;
    --found->second->receiverCount;
    found->second->receivers.remove(this);
    if (found->second->isUnused())
        limits().erase(found);
}

double CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit(const std::string& name, bool max)
{
    BTI::CScopedLock guard(limitLock());
    const auto found = limits().find(name);
    if (found == limits().end())
        return max ? noMaximum() : -noMaximum();
    return max ? found->second->effectiveMax : found->second->effectiveMin;
}

std::int32_t CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt(const std::string& name, bool max)
{
    return toInt(getLimit(name, max));
}

bool CMsgCCVLimit::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    auto& entries = limits();
    auto found = entries.find(mName);
    if (found == entries.end()) {
        if (!mSet)
            return false;
        found = entries.emplace(mName, std::make_unique<CLimitEntry>()).first;
    }
    CLimitEntry& entry = *found->second;
    std::map<const void*, double>& contributions = mMax ? entry.maxima : entry.minima;
    if (mSet)
        contributions[getSender()] = mValue;
    else
        contributions.erase(getSender());
    double value = mMax ? noMaximum() : -noMaximum();
    for (const auto& contribution : contributions)
        value = mMax ? std::min(value, contribution.second) : std::max(value, contribution.second);
    double& effective = mMax ? entry.effectiveMax : entry.effectiveMin;
    bool delivered = false;
    if (std::fabs(value - effective) >= 1e-13) {
        effective = value;
        mValue = value;
        if (entry.receiverCount > 0)
            delivered = entry.receivers.deliver(*this, target);
    }
    if (entry.isUnused())
        entries.erase(found);
    return delivered;
}

std::int32_t CMsgCCVLimit::getValueInt() const { return toInt(mValue); }

} // namespace CCVI
