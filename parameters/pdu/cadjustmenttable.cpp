/*
 * Streams an adjustment table and its rows. Each describe binds names to members, so one function
 * serves both reading and writing, and a renamed attribute no longer matches stored data. Reading
 * first drops the old rows.
 */
#include "parameters/pdu/cadjustmenttable.h"

#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace PDU {

void CAdjustmentTableEntry::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> index("Index", &mIndex);
    sink.addSimpleAttribute(index);
    SERI::CSimpleAttribute<std::int32_t> in("InValue", &mInValue);
    sink.addSimpleAttribute(in);
    SERI::CSimpleAttribute<std::int32_t> out("OutValue", &mOutValue);
    sink.addSimpleAttribute(out);
}

void CAdjustmentTable::readFrom(SERI::IInputStreamer& streamer)
{
    // The table owns its rows through raw pointers, so they are deleted here before new ones are
    // read.
    deleteAll(mEntries);
    // describe starts from the held resolution, so without this reset the previous table's value
    // would be its starting point.
    mResolution.reset();
    CTableObject::readFrom(streamer);
}

void CAdjustmentTable::describe(SERI::ISerContext& sink)
{
    std::int32_t resolution = mResolution.value_or(0);
    SERI::CSimpleAttribute<std::int32_t> resolutionAttribute("Resolution", &resolution);
    sink.addSimpleAttribute(resolutionAttribute);
    // After reading, 5 becomes a resolution of 5 and 0 becomes none; after writing, a held 5 is
    // simply stored again.
    mResolution = resolution != 0 ? std::optional<std::int32_t>(resolution) : std::nullopt;
    SERI::CSimpleAttribute<std::int32_t> min("Min", &mMin);
    sink.addSimpleAttribute(min);
    SERI::CSimpleAttribute<std::int32_t> max("Max", &mMax);
    sink.addSimpleAttribute(max);
    SERI::CComplexCollection<std::vector<CAdjustmentTableEntry*>> table(
        "Table", &mEntries, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(table);
}

} // namespace PDU
