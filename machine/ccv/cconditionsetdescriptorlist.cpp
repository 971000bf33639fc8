/*
 * Holds named sets of condition item names and streams them through an ISerContext. The list owns
 * its descriptors as raw pointers: add() takes them over, and clear(), also run by the destructor,
 * deletes them. Names are turned into item ids only when first asked for, while validate() checks
 * them without filling that cache.
 */
#include "machine/ccv/cconditionsetdescriptorlist.h"

#include "machine/ccvi/ccvitrace.h"
#include "machine/ccvi/cconditionitems.h"
#include "trace/seri/ccomplexmap.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <cstring>

namespace CCV {

void CConditionSetDescriptor::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleCollection<std::vector<std::string>> conditions("Conditions", &mConditions);
    sink.addCollection(conditions);
    // The names may just have been read anew, so ids cached from the old ones must go.
    mItemIds.clear();
}

const std::vector<std::int32_t>& CConditionSetDescriptor::getConditionItemIds()
{
    // Unknown names, id 0, are left out. If none is known, the cache stays empty and the next call
    // searches again.
    if (mItemIds.empty()) {
        for (const std::string& name : mConditions) {
            const std::int32_t id = CCVI::getConditionItemId(name);
            if (id != 0)
                mItemIds.push_back(id);
        }
    }
    return mItemIds;
}

CConditionSetDescriptorList::~CConditionSetDescriptorList() { clear(); }

void CConditionSetDescriptorList::clear()
{
    for (auto& entry : mConditionSets)
        delete entry.second;
    mConditionSets.clear();
}

void CConditionSetDescriptorList::describe(SERI::ISerContext& sink)
{
    SERI::CComplexMap<std::map<std::string, CConditionSetDescriptor*>> sets("ConditionSets", this, &mConditionSets);
    sink.addCollection(sets);
}

SERI::IComplexType* CConditionSetDescriptorList::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CConditionSetDescriptor::kClassName) == 0)
        return new CConditionSetDescriptor();
    CCVI::getTraceArea().traceText(TCSI::eTraceError,
        std::string("CCV_ConditionSets: ") + (className != nullptr ? className : "") + " is no ConditionSet");
    return nullptr;
}

CConditionSetDescriptor* CConditionSetDescriptorList::find(const std::string& name) const
{
    const auto found = mConditionSets.find(name);
    return found != mConditionSets.end() ? found->second : nullptr;
}

bool CConditionSetDescriptorList::validate() const
{
    bool valid = true;
    for (const auto& [name, descriptor] : mConditionSets) {
        if (descriptor == nullptr)
            continue;
        for (const std::string& item : descriptor->mConditions) {
            // The loop goes on after a failure, so that one run traces each unknown name.
            if (CCVI::getConditionItemId(item) == 0) {
                CCVI::getTraceArea().traceText(TCSI::eTraceError, "Unknown Condition: " + item);
                valid = false;
            }
        }
    }
    return valid;
}

void CConditionSetDescriptorList::add(const std::string& name, CConditionSetDescriptor* descriptor)
{
    // A new name starts with a null slot, which delete ignores. Replacing a set invalidates
    // pointers that find() gave out for it.
    auto& slot = mConditionSets[name];
    delete slot;
    slot = descriptor;
}

} // namespace CCV
