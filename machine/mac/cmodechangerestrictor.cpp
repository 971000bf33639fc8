/*
 * Decides whether one run mode may change to another, using a map keyed by the run mode left whose
 * entries are lists of flags indexed by the run mode wanted. The describe methods name the map and
 * the lists to a serialization context, and create makes an entry object for a given class name.
 * The restrictor owns its entries through raw pointers and deletes them when it is destroyed.
 */
#include "machine/mac/cmodechangerestrictor.h"

#include "machine/mac/mactrace.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string>

namespace MAC {

void CModeChangeRestrictor::CWhiteListEntry::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleCollection<std::vector<std::uint16_t>> toModes("ToModes", &mToModes);
    sink.addCollection(toModes);
}

CModeChangeRestrictor::~CModeChangeRestrictor() { clear(); }

void CModeChangeRestrictor::clear()
{
    for (auto& entry : mWhiteMap)
        delete entry.second;
    // The pointers dangle after the loop, so the map is emptied at once.
    mWhiteMap.clear();
}

bool CModeChangeRestrictor::isChangeAllowed(std::int32_t fromRunMode, std::int32_t toRunMode) const
{
    const auto found = mWhiteMap.find(static_cast<std::uint16_t>(fromRunMode));
    // A null entry counts as a missing one, so the list below is not reached through a null
    // pointer.
    if (found == mWhiteMap.end() || found->second == nullptr) {
        trace(TCSI::eTraceError, "MACConfig: run mode is missing in config:" + std::to_string(fromRunMode));
        return false;
    }
    const std::vector<std::uint16_t>& toModes = found->second->mToModes;
    // A request published from outside may name any run mode: a fault of
    // the request, traced and refused, not of this program.
    if (toRunMode < 0 || static_cast<std::size_t>(toRunMode) >= toModes.size()) {
        trace(TCSI::eTraceError,
            "MACConfig: run mode " + std::to_string(toRunMode) + " is beyond the ToModes of run mode "
                + std::to_string(fromRunMode));
        return false;
    }
    // With ToModes { 0, 1, 1 }, target 1 gives true and target 0 gives false; a zero flag is an
    // ordinary answer and leaves no trace.
    return toModes[static_cast<std::size_t>(toRunMode)] != 0;
}

void CModeChangeRestrictor::describe(SERI::ISerContext& sink)
{
    SERI::CComplexMap<std::map<std::uint16_t, CWhiteListEntry*>> whiteMap("WhiteMap", this, &mWhiteMap);
    sink.addCollection(whiteMap);
}

SERI::IComplexType* CModeChangeRestrictor::create(const char* className)
{
    // strcmp must not be given null, so that test comes first.
    if (className != nullptr && std::strcmp(className, CWhiteListEntry::kClassName) == 0)
        return new CWhiteListEntry();
    trace(TCSI::eTraceError,
        std::string("MACConfig: ") + (className != nullptr ? className : "") + " is no CWhiteListEntry");
    return nullptr;
}

} // namespace MAC
