/*
 * Reads rows of step and position and answers which position belongs to a step. The order is
 * readFrom, prepare, then findPosition: prepare moves the rows into two sorted maps, and look-ups
 * use only those.
 */
#include "parameters/pdu/csteptable.h"

#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace PDU {

void CStepTableRow::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> step("Step", &mStep);
    sink.addSimpleAttribute(step);
    SERI::CSimpleAttribute<double> position("PositionMm", &mPositionMm);
    sink.addSimpleAttribute(position);
}

void CStepTable::readFrom(SERI::IInputStreamer& streamer)
{
    deleteAll(mRows);
    CTableObject::readFrom(streamer);
}

void CStepTable::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CStepTableRow*>> table("Table", &mRows, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(table);
}

bool CStepTable::prepare()
{
    if (mPrepared)
        return true;
    for (const CStepTableRow* row : mRows) {
        mPositionMap.add(row->mPositionMm, row->mStep);
        mStepMap.add(row->mStep, row->mPositionMm);
    }
    mPositionMap.sort();
    mStepMap.sort();
    // The maps hold copies of the numbers, so the rows are no longer needed.
    deleteAll(mRows);
    mPrepared = true;
    return true;
}

// Replaces step with the nearest one in the table and sets its position; on false both arguments
// are unchanged.
bool CStepTable::findPosition(std::int32_t& step, double& positionMm)
{
    if (!mPrepared || mStepMap.empty())
        return false;
    const auto& entries = mStepMap.getEntries();
    // Held in 64 bits so that the distances below cannot overflow for steps far apart.
    const std::int64_t wanted = step;
    std::size_t low = 0;
    std::size_t high = entries.size();
    // The first entry whose step is not below the one wanted.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (entries[mid].key < wanted)
            low = mid + 1;
        else
            high = mid;
    }
    // An exact match wins, and values outside the table take its first or last entry. Between
    // steps 10 and 20, 14 gives 10, while 15 is equally far from both and gives 20.
    std::size_t found;
    if (low < entries.size() && entries[low].key == wanted)
        found = low;
    else if (low == 0)
        found = 0;
    else if (low == entries.size())
        found = entries.size() - 1;
    else
        found = wanted - entries[low - 1].key >= entries[low].key - wanted ? low : low - 1;
    step = entries[found].key;
    positionMm = entries[found].value;
    return true;
}

} // namespace PDU
