/*
 * Describes one map entry to the serializer, for writing and for loading alike, and answers
 * whether its lists hold a given function or key.
 */
#include "machine/vfm/ckeycodemapentry.h"

#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace VFM {

void CKeyCodeMapEntry::describe(SERI::ISerContext& sink)
{
    // The names are part of the stored format: after renaming one here, maps stored earlier would
    // no longer match it.
    SERI::CSimpleAttribute<std::uint16_t> priority("Priority", &mPriority, false);
    sink.addSimpleAttribute(priority);
    SERI::CSimpleAttribute<bool> onPressed("ActivationOnPressed", &mActivationOnPressed, false);
    sink.addSimpleAttribute(onPressed);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> keys("KeyCode", &mKeyCodes);
    sink.addCollection(keys);
    SERI::CSimpleAttribute<std::uint16_t> function("VirtualFunctionCode", &mVirtualFunctionCode, false);
    sink.addSimpleAttribute(function);
    SERI::CSimpleCollection<std::vector<std::uint16_t>> exclusions("XOR_Functions", &mXorFunctions);
    sink.addCollection(exclusions);
}

bool CKeyCodeMapEntry::excludes(std::uint16_t functionCode) const
{
    // Looks at this entry's own list only, so the other entry may give a different answer.
    return std::find(mXorFunctions.begin(), mXorFunctions.end(), functionCode) != mXorFunctions.end();
}

bool CKeyCodeMapEntry::hasKey(std::uint16_t keyCode) const
{
    return std::find(mKeyCodes.begin(), mKeyCodes.end(), keyCode) != mKeyCodes.end();
}

} // namespace VFM
