#include "parameters/pari/cparamidkeyset.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/iparameterset.h"

namespace PARI {

CParamIdKeySet::CParamIdKeySet(const std::vector<PARAM_ID>& ids)
{
    for (PARAM_ID id : ids)
        insert(id);
}

CParamIdKeySet::CParamIdKeySet(const std::list<PARAM_ID>& ids)
{
    for (PARAM_ID id : ids)
        insert(id);
}

CParamIdKeySet::CParamIdKeySet(const IParameterSet& set)
{
    for (const auto& [id, member] : set.getMembers())
        insert(id);
}

bool CParamIdKeySet::isKeyId(std::int32_t id) { return id >= 0 && id <= kHighestId; }

void CParamIdKeySet::clear() { mWords.fill(0); }

void CParamIdKeySet::insert(std::int32_t id)
{
    ZEL_ASSERT(isKeyId(id));
    if (isKeyId(id))
        mWords[static_cast<std::size_t>(id / 32)] |= 1U << (id % 32);
}

void CParamIdKeySet::erase(std::int32_t id)
{
    ZEL_ASSERT(isKeyId(id));
    if (isKeyId(id))
        mWords[static_cast<std::size_t>(id / 32)] &= ~(1U << (id % 32));
}

bool CParamIdKeySet::contains(std::int32_t id) const
{
    return isKeyId(id) && (mWords[static_cast<std::size_t>(id / 32)] & (1U << (id % 32))) != 0;
}

void CParamIdKeySet::getDifference(const CParamIdKeySet& other, CParamIdKeySet& result) const
{
    for (std::size_t i = 0; i < mWords.size(); ++i)
        result.mWords[i] = mWords[i] & ~other.mWords[i];
}

void CParamIdKeySet::getUnion(const CParamIdKeySet& other, CParamIdKeySet& result) const
{
    for (std::size_t i = 0; i < mWords.size(); ++i)
        result.mWords[i] = mWords[i] | other.mWords[i];
}

void CParamIdKeySet::getIntersection(const CParamIdKeySet& other, CParamIdKeySet& result) const
{
    for (std::size_t i = 0; i < mWords.size(); ++i)
        result.mWords[i] = mWords[i] & other.mWords[i];
}

void CParamIdKeySet::unite(const CParamIdKeySet& other)
{
    for (std::size_t i = 0; i < mWords.size(); ++i)
        mWords[i] |= other.mWords[i];
}

void CParamIdKeySet::toVector(std::vector<PARAM_ID>& ids) const
{
    ids.clear();
    CIterator iterator;
    begin(iterator);
    while (findNext(iterator))
        ids.push_back(static_cast<PARAM_ID>(takeCurrent(iterator)));
}

void CParamIdKeySet::begin(CIterator& iterator) const { iterator = CIterator {}; }

bool CParamIdKeySet::findNext(CIterator& iterator) const
{
    while (iterator.word >= 0 && iterator.word < kWords) {
        const std::uint32_t word = mWords[static_cast<std::size_t>(iterator.word)];
        if (word == 0 || iterator.bit >= 32) {
            ++iterator.word;
            iterator.bit = 0;
            continue;
        }
        // The rest of a byte without a set bit is skipped at once.
        if (((word >> iterator.bit) & (0xFFU >> (iterator.bit % 8))) == 0) {
            iterator.bit = static_cast<std::uint16_t>((iterator.bit / 8 + 1) * 8);
            continue;
        }
        if ((word >> iterator.bit) & 1U) {
            iterator.currentId = iterator.word * 32 + iterator.bit;
            return true;
        }
        ++iterator.bit;
    }
    iterator.currentId = -1;
    return false;
}

std::int32_t CParamIdKeySet::takeCurrent(CIterator& iterator) const
{
    const std::int32_t id = iterator.currentId;
    ++iterator.bit;
    return id;
}

} // namespace PARI
