/*
 * Implements the set that holds the given parameter objects themselves, so a change to a member
 * shows in every set that shares it. Copying, assigning and merging pass on the same objects, and
 * none of them clones.
 */
#include "parameters/pari/creadparamset.h"

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/ossiassert.h"

#include <new>

namespace PARI {

CReadParamSet::CReadParamSet(const CReadParamSet& other)
    : IParameterSet(other)
{
    mObjectId = other.mObjectId;
    other.shareTo(*this);
}

CReadParamSet& CReadParamSet::operator=(const CReadParamSet& other)
{
    assign(other);
    return *this;
}

void CReadParamSet::assign(const IParameterSet& other)
{
    if (&other != this)
        other.shareTo(*this);
}

void* CReadParamSet::operator new(std::size_t size)
{
    if (size != sizeof(CReadParamSet))
        return ::operator new(size);
    return getPagedPool().allocate();
}

void CReadParamSet::operator delete(void* block)
{
    // A block no page holds goes back to the heap.
    getPagedPool().release(block);
}

MMU::CPagedPool& CReadParamSet::getPagedPool()
{
    // Never taken down: sets in static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CReadParamSet));
    return *pool;
}

void CReadParamSet::addParameter(CParameter* parameter)
{
    ZEL_ASSERT(parameter != nullptr);
    insert(parameter);
}

void CReadParamSet::addParameterRef(const CParameterPtr& parameter)
{
    ZEL_ASSERT(!parameter.isNull());
    insert(parameter.get());
}

// The intersection is taken first, while this set still has its old members. The union is built in
// a separate set because it reads this one, which may change only once the union is complete.
IParameterSet& CReadParamSet::merge(IParameterSet& other, IParameterSet& replaced)
{
    replaced.removeAll();
    getIntersection(other, replaced);
    CReadParamSet merged;
    other.getUnion(*this, merged);
    merged.shareTo(*this);
    return replaced;
}

} // namespace PARI
