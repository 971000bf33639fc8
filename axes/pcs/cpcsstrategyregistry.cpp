/*
 * Keeps the strategies grouped into sets by variant name and runs lifecycle calls over them.
 * Registering creates a set on first use and fills one of its places; the calls for all strategies
 * go through eachStrategy(), which fixes the order and can stop early.
 */
#include "axes/pcs/cpcsstrategyregistry.h"

#include "axes/pcs/cbasepcsstrategy.h"

namespace PCS {

// Releasing in the body fixes the order whatever the member declaration order is, and the set's
// name still exists while the strategies go.
CPCSStrategySet::~CPCSStrategySet()
{
    mPressureSetting.reset();
    mPressureController.reset();
    mFabricThickness.reset();
}

CPCSStrategyRegistry& CPCSStrategyRegistry::getInstance()
{
    // Never destroyed: the strategies' receivers must not outlive messaging
    // at the process's static destruction.
    static CPCSStrategyRegistry* registry = new CPCSStrategyRegistry();
    return *registry;
}

CPCSStrategySet& CPCSStrategyRegistry::setOf(const std::string& name)
{
    // The index operator inserts a null pointer for a new name, which is then filled; lookups use
    // find() so that they add no empty entry.
    CPCSStrategySetPtr& set = mSets[name];
    if (!set)
        set = new CPCSStrategySet(name);
    return *set;
}

void CPCSStrategyRegistry::registerFabricThickness(const std::string& name, PCSI::IPCSFabricThickness* strategy)
{
    // Assigning takes a reference to the new strategy and releases the one it replaces.
    setOf(name).mFabricThickness = strategy;
}

void CPCSStrategyRegistry::registerPressureController(const std::string& name, PCSI::IPCSPressureController* strategy)
{
    setOf(name).mPressureController = strategy;
}

void CPCSStrategyRegistry::registerPressureSetting(const std::string& name, PCSI::IPCSPressureSetting* strategy)
{
    setOf(name).mPressureSetting = strategy;
}

CPCSStrategySetPtr CPCSStrategyRegistry::findStrategySet(const std::string& name) const
{
    auto found = mSets.find(name);
    return found != mSets.end() ? found->second : CPCSStrategySetPtr();
}

namespace {

    // Fabric thickness, pressure setting, pressure controller; empty places skipped.
    template <class F> bool eachStrategy(const std::map<std::string, CPCSStrategySetPtr>& sets, F&& f)
    {
        for (const auto& entry : sets) {
            const CPCSStrategySet& set = *entry.second;
            for (PCSI::IPCS* strategy : { static_cast<PCSI::IPCS*>(set.getFabricThickness()),
                     static_cast<PCSI::IPCS*>(set.getPressureSetting()),
                     static_cast<PCSI::IPCS*>(set.getPressureController()) })
                if (strategy != nullptr && !f(*strategy))
                    return false;
        }
        return true;
    }

} // namespace

void CPCSStrategyRegistry::initializeAll(const SYMI::CConfirmationTokenPtr& token)
{
    // The constant true keeps the walk going; only reading passes on a result that can end it.
    eachStrategy(mSets, [&](PCSI::IPCS& strategy) {
        strategy.initialize(token);
        return true;
    });
}

bool CPCSStrategyRegistry::readConfigurationAll()
{
    return eachStrategy(mSets, [](PCSI::IPCS& strategy) { return strategy.readConfiguration(); });
}

void CPCSStrategyRegistry::startAll()
{
    eachStrategy(mSets, [](PCSI::IPCS& strategy) {
        strategy.start();
        return true;
    });
}

void CPCSStrategyRegistry::stopAll()
{
    eachStrategy(mSets, [](PCSI::IPCS& strategy) {
        // onStop() belongs to the base class and not to the interface, so a strategy without that
        // base is passed over.
        if (auto* base = dynamic_cast<CBasePCSStrategy*>(&strategy))
            base->onStop();
        return true;
    });
}

} // namespace PCS
