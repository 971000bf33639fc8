/*
 * Keeps the tables of a thread-tension strategy by attribute name and makes the objects that a
 * stored configuration names. One list of names drives both the constructor, which fills the maps
 * with zeros, and describe(), which streams the values in the list's order. isIntAttribute()
 * assigns each name to the integer or the double map in both places, so the two can't disagree.
 */
#include "embroidery/emmstrategiesng/cthreadtensionstrategy.h"

#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"
#include "embroidery/emmstrategiesng/emmstrategiesngtrace.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string_view>

namespace EMMStrategiesNG {

namespace {

    // In serialised order.
    constexpr const char* kAttributeNames[] = { "Ofs", "GS_ThreadUsageSL1", "ZZ_ThreadUsageSL1", "Z_ThreadUsageSL1",
        "GS_ReleaseAngleSL1", "ZZ_ReleaseAngleSL1", "Z_ReleaseAngleSL1", "StitchLength2", "GS_ThreadUsageSL2",
        "ZZ_ThreadUsageSL2", "Z_ThreadUsageSL2", "GS_ReleaseAngleSL2", "ZZ_ReleaseAngleSL2", "Z_ReleaseAngleSL2",
        "StitchLength3", "GS_ThreadUsageSL3", "ZZ_ThreadUsageSL3", "Z_ThreadUsageSL3", "GS_ReleaseAngleSL3",
        "ZZ_ReleaseAngleSL3", "Z_ReleaseAngleSL3", "ZZ_MinSL", "ZZ_MinSLFac", "ZZ_MidSL", "ZZ_MidSLFac", "ZZ_MaxSL",
        "ZZ_MaxSLFac", "ZZ_OFSMin", "GS_MinSL", "GS_MinSLFac", "GS_MinSLHighFac", "GS_MidSL", "GS_MidSLFac",
        "GS_MidSLHighFac", "GS_MaxSL", "GS_MaxSLFac", "GS_MaxSLHighFac", "GS_OFSMin", "Z_MinSL", "Z_MinSLMinLowAngle",
        "Z_MinSLPrevLowReduction", "Z_MinSLThisLowReduction", "Z_MinSLPrevLowHighFacReduction",
        "Z_MinSLThisLowHighFacReduction", "Z_MinSLMinAngle", "Z_MinSLPrevReduction", "Z_MinSLThisReduction",
        "Z_MinSLPrevHighFacReduction", "Z_MinSLThisHighFacReduction", "Z_MidSL", "Z_MidSLMinLowAngle",
        "Z_MidSLPrevLowReduction", "Z_MidSLThisLowReduction", "Z_MidSLPrevLowHighFacReduction",
        "Z_MidSLThisLowHighFacReduction", "Z_MidSLMinAngle", "Z_MidSLPrevReduction", "Z_MidSLThisReduction",
        "Z_MidSLPrevHighFacReduction", "Z_MidSLThisHighFacReduction", "Z_MaxSL", "Z_MaxSLMinLowAngle",
        "Z_MaxSLPrevLowReduction", "Z_MaxSLThisLowReduction", "Z_MaxSLPrevLowHighFacReduction",
        "Z_MaxSLThisLowHighFacReduction", "Z_MaxSLMinAngle", "Z_MaxSLPrevReduction", "Z_MaxSLThisReduction",
        "Z_MaxSLPrevHighFacReduction", "Z_MaxSLThisHighFacReduction", "SingleFilter" };
    // Stops the build when a name is lost or added by accident. The 72 include SingleFilter, which
    // is a bool member and in neither map.
    static_assert(std::size(kAttributeNames) == 72);

    constexpr const char* kSingleFilter = "SingleFilter";

    bool endsWith(std::string_view text, std::string_view tail)
    {
        // The size is compared first: for a shorter text the subtraction would wrap round and
        // substr() would throw.
        return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
    }

} // namespace

CThreadTensionStrategyConfig::CThreadTensionStrategyConfig()
{
    for (const char* name : kAttributeNames) {
        if (std::strcmp(name, kSingleFilter) == 0)
            continue;
        if (isIntAttribute(name))
            mInts[name] = 0;
        else
            mDoubles[name] = 0.0;
    }
}

// The kind follows from the name's ending: "ZZ_MinSL" is an integer, "ZZ_MinSLFac" and
// "GS_ThreadUsageSL1" are doubles. "MinLowAngle" needs its own test because it doesn't end with
// "MinAngle". A new attribute has to fit these endings or be named here, or it is stored as a
// double.
bool CThreadTensionStrategyConfig::isIntAttribute(const std::string& name)
{
    return name == "StitchLength2" || name == "StitchLength3" || endsWith(name, "SL") || endsWith(name, "MinAngle")
        || endsWith(name, "MinLowAngle");
}

void CThreadTensionStrategyConfig::describe(SERI::ISerContext& sink)
{
    for (const char* name : kAttributeNames) {
        if (std::strcmp(name, kSingleFilter) == 0) {
            SERI::CSimpleAttribute<bool> attribute(name, &mSingleFilter);
            sink.addSimpleAttribute(attribute);
        } else if (isIntAttribute(name)) {
            // The attribute points into the map entry itself. The constructor has made an entry
            // for every name, so the lookup finds it and adds none.
            SERI::CSimpleAttribute<std::int32_t> attribute(name, &mInts[name]);
            sink.addSimpleAttribute(attribute);
        } else {
            SERI::CSimpleAttribute<double> attribute(name, &mDoubles[name]);
            sink.addSimpleAttribute(attribute);
        }
    }
}

// An unknown name gives 0 without an assertion, so a misspelt one looks like a value never
// configured.
std::int32_t CThreadTensionStrategyConfig::getInt(const std::string& name) const
{
    const auto found = mInts.find(name);
    return found != mInts.end() ? found->second : 0;
}

double CThreadTensionStrategyConfig::getDouble(const std::string& name) const
{
    const auto found = mDoubles.find(name);
    return found != mDoubles.end() ? found->second : 0.0;
}

// Unlike the getter, this asserts a name that isn't an integer attribute, such as "ZZ_MinSLFac".
// The second check keeps such a call from writing through the end iterator when the assertion
// returns.
void CThreadTensionStrategyConfig::setInt(const std::string& name, std::int32_t value)
{
    const auto found = mInts.find(name);
    ZEL_ASSERT(found != mInts.end());
    if (found != mInts.end())
        found->second = value;
}

void CThreadTensionStrategyConfig::setDouble(const std::string& name, double value)
{
    const auto found = mDoubles.find(name);
    ZEL_ASSERT(found != mDoubles.end());
    if (found != mDoubles.end())
        found->second = value;
}

CThreadTensionStrategy::CThreadTensionStrategy()
    : mConfig(std::make_unique<CThreadTensionStrategyConfig>())
{
}

CThreadTensionStrategy::~CThreadTensionStrategy() = default;

void CThreadTensionStrategy::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("Name", &mName);
    sink.addSimpleAttribute(name);
    // The configuration exists from the constructor on, so it is described in place and needs no
    // factory.
    SERI::CComplexAttribute config("OFSStrategyConfiguration", mConfig.get());
    sink.addComplexAttribute(config);
}

CFSStrategyFactory& CFSStrategyFactory::getInstance()
{
    // Made on the first call and then shared; the language makes this initialisation safe between
    // threads.
    static CFSStrategyFactory factory;
    return factory;
}

// Returns a new object for the caller to own, or null for a missing or foreign class name.
SERI::IComplexType* CFSStrategyFactory::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CCalculateThreadTension::kClassName) == 0)
        return new CCalculateThreadTension();
    if (className != nullptr && std::strcmp(className, CThreadTensionStrategy::kClassName) == 0)
        return new CThreadTensionStrategy();
    // The configuration is stored data: a foreign class is reported and
    // left out.
    traceText(TCSI::eTraceError,
        std::string("No thread-tension strategy of class ") + (className != nullptr ? className : ""));
    return nullptr;
}

} // namespace EMMStrategiesNG
