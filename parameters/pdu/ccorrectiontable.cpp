/*
 * Streams a table of target and setting pairs and looks up the pair that applies to a value. A
 * caller passes the value to findInterval and, unless the result is -1, the index to getPair. The
 * pairs are owned by the table and must be in ascending target order; addPair appends without
 * sorting.
 */
#include "parameters/pdu/ccorrectiontable.h"

#include "parameters/pdu/cobjectfactory.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

namespace PDU {

void CCorrectionTable::CKeyValuePair::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<double> target("SOLL_WERT", &mTarget);
    sink.addSimpleAttribute(target);
    SERI::CSimpleAttribute<double> setting("EINSTELL_WERT", &mSetting);
    sink.addSimpleAttribute(setting);
}

CCorrectionTable::CCorrectionTable(std::string className, std::int16_t objectId)
    : mClassName(std::move(className))
    , mObjectId(objectId)
{
    if (objectId == 0)
        TCSI::assertFailed("ccorrectiontable", 114);
}

void CCorrectionTable::readFrom(SERI::IInputStreamer& streamer)
{
    deleteAll(mPairs);
    SERI::IComplexType::readFrom(streamer);
}

void CCorrectionTable::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CKeyValuePair*>> table("VALUE_TABLE", &mPairs, &CObjectFactory::getInstance());
    sink.addCollection(table);
    mLoaded = true;
}

// With targets 10, 20 and 30, x = 25 gives 1, x = 30 gives 2 and x = 5 gives -1. Among equal
// targets the last one is returned.
std::int32_t CCorrectionTable::findInterval(double x) const
{
    const auto count = static_cast<std::int32_t>(mPairs.size());
    // Negative values and tables of up to two pairs are scanned from the front, others from the
    // back; in an ascending table both find the same index.
    if (x < 0 || count <= 2) {
        std::int32_t index = -1;
        while (index + 1 < count && mPairs[static_cast<std::size_t>(index + 1)]->mTarget <= x)
            ++index;
        return index;
    }
    for (std::int32_t index = count - 1; index >= 0; --index) {
        if (mPairs[static_cast<std::size_t>(index)]->mTarget <= x)
            return index;
    }
    return -1;
}

const CCorrectionTable::CKeyValuePair* CCorrectionTable::getPair(std::int32_t index) const
{
    // The -1 of findInterval also ends up here, so callers test for it first.
    if (index < 0 || static_cast<std::size_t>(index) >= mPairs.size()) {
        TCSI::assertFailed("ccorrectiontable", 198);
        return nullptr;
    }
    return mPairs[static_cast<std::size_t>(index)];
}

} // namespace PDU
