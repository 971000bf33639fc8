/*
 * Implements the set that clones what it is given, so later changes to the caller's object do not
 * reach its members; insertShared is the exception. getNext and getParameter hand out the member
 * itself, so writing to their result changes the set, while getParameterCopy gives a detached
 * clone. The layer operations work on the members in place and add those they touched to a target
 * set.
 */
#include "parameters/pari/crwparamset.h"

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/creadparamset.h"

#include <new>

namespace PARI {

CRwParamSet::CRwParamSet(const CRwParamSet& other)
    : IParameterSet(other)
{
    other.copyClonesTo(*this);
}

CRwParamSet& CRwParamSet::operator=(const CRwParamSet& other)
{
    if (&other != this)
        other.copyClonesTo(*this);
    return *this;
}

void* CRwParamSet::operator new(std::size_t size)
{
    ZEL_ASSERT(size == sizeof(CRwParamSet));
    if (size != sizeof(CRwParamSet))
        return ::operator new(size);
    return getPagedPool().allocate();
}

void CRwParamSet::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CRwParamSet::getPagedPool()
{
    // Never taken down: sets in static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CRwParamSet));
    return *pool;
}

void CRwParamSet::addParameter(CParameter* parameter)
{
    ZEL_ASSERT(parameter != nullptr);
    if (parameter != nullptr)
        insert(parameter->clone());
}

void CRwParamSet::insertShared(CParameter* parameter)
{
    ZEL_ASSERT(parameter != nullptr);
    insert(parameter);
}

CParameterPtr CRwParamSet::getNext()
{
    const PARAM_ID id = getNextId();
    return id == kNoParameter ? CParameterPtr() : CParameterPtr(find(id));
}

CParameterPtr CRwParamSet::getParameter(PARAM_ID id) const { return CParameterPtr(find(id)); }

CParameterPtr CRwParamSet::getParameterCopy(PARAM_ID id) const
{
    const CParameter* member = find(id);
    return member != nullptr ? CParameterPtr(member->clone()) : CParameterPtr();
}

// The test for kNoParameter comes before the cast to the 16-bit key, which would turn -1 into
// 65535. clearLayer runs only for selected members, and its result decides whether the member is
// reported.
void CRwParamSet::clearLayerOf(std::int32_t layer, IParameterSet& target, PARAM_ID id)
{
    for (const auto& [memberId, member] : mMembers)
        if ((id == kNoParameter || memberId == static_cast<std::uint16_t>(id)) && member->clearLayer(layer))
            target.addParameter(member);
}

// With mask 0x08, a member with flags 0x0b is cleared and one with 0x03 is left alone.
void CRwParamSet::clearLayerByScope(std::int32_t layer, IParameterSet& target, std::uint32_t mask)
{
    for (const auto& [memberId, member] : mMembers)
        if ((getParameterFlags(memberId) & mask) != 0 && member->clearLayer(layer))
            target.addParameter(member);
}

CParameter* CRwParamSet::memberOf(const CParameter* given) const
{
    ZEL_ASSERT(given != nullptr);
    return given != nullptr ? find(given->getId()) : nullptr;
}

// A null result means there is no such member. If the given parameter has no value, the member is
// returned unchanged, so a non-null result does not prove an update.
CParameterPtr CRwParamSet::updateFromParameter(CParameter* given)
{
    CParameter* member = memberOf(given);
    if (member == nullptr)
        return CParameterPtr();
    const CVariant* value = given->getValue(LAYER_TEMP, true);
    ZEL_ASSERT(value != nullptr);
    if (value != nullptr)
        member->setTempValue(value->clone());
    return CParameterPtr(member);
}

// The sum builds on the effective value, so repeated calls add up: a member at 10 given a step of
// 5 gets Temp 15, then 20.
CParameterPtr CRwParamSet::addToValue(CParameter* given)
{
    CParameter* member = memberOf(given);
    if (member == nullptr)
        return CParameterPtr();
    const CVariant* own = member->getValue(LAYER_TEMP, true);
    const CVariant* step = given->getValue(LAYER_TEMP, true);
    ZEL_ASSERT(own != nullptr && step != nullptr);
    if (own != nullptr && step != nullptr && own->isNumeric() && step->isNumeric())
        member->setTempValue(CVariant::add(*own, *step));
    return CParameterPtr(member);
}

void CRwParamSet::commitTempToUser(IParameterSet& target)
{
    for (const auto& [id, member] : mMembers) {
        // Without this check the effective value of a lower layer, such as the default, would be
        // written as a User value.
        if (!member->hasLayerValue(LAYER_TEMP))
            continue;
        member->setUserValue(member->getValue(LAYER_TEMP, true)->clone());
        target.addParameter(member);
    }
}

// The interim set only shares the members, so they are cloned just once, on the way into this set.
IParameterSet& CRwParamSet::merge(IParameterSet& other, IParameterSet& replaced)
{
    replaced.removeAll();
    getIntersection(other, replaced);
    CReadParamSet merged;
    other.getUnion(*this, merged);
    merged.copyClonesTo(*this);
    return replaced;
}

} // namespace PARI
