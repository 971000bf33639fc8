#include "io/iopi/cstepperrampstrategysetcurrenttableom2.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace IOPI {

std::int32_t CStepperRampStrategySetCurrentTableOM2::codeOf(std::int32_t level)
{
    static constexpr std::int32_t kCodes[] = { 8, 10, 11, 4, 3, 2, 0 };
    return level >= -3 && level <= 3 ? kCodes[level + 3] : -1;
}

void CStepperRampStrategySetCurrentTableOM2::describe(SERI::ISerContext& sink)
{
    IStepperRampStrategy::describe(sink);
    SERI::CSimpleAttribute<std::uint16_t> index("TableIdx", &mTableIdx);
    sink.addSimpleAttribute(index);
    SERI::CSimpleCollection<std::vector<std::int32_t>> coilA("CoilA", &mCoilA);
    sink.addCollection(coilA);
    SERI::CSimpleCollection<std::vector<std::int32_t>> coilB("CoilB", &mCoilB);
    sink.addCollection(coilB);
}

bool CStepperRampStrategySetCurrentTableOM2::isValid() const
{
    const auto inRange = [](std::int32_t level) { return codeOf(level) >= 0; };
    return mCoilA.size() == kSteps && mCoilB.size() == kSteps && std::all_of(mCoilA.begin(), mCoilA.end(), inRange)
        && std::all_of(mCoilB.begin(), mCoilB.end(), inRange);
}

void CStepperRampStrategySetCurrentTableOM2::checkRead(SERI::IInputStreamer& streamer)
{
    buildTable();
    if (!isValid())
        refuseInput(streamer, "\"CoilA\" and \"CoilB\" need 16 levels of -3...3 each");
}

void CStepperRampStrategySetCurrentTableOM2::setCoils(
    std::uint16_t index, const std::vector<std::int32_t>& coilA, const std::vector<std::int32_t>& coilB)
{
    mTableIdx = index;
    mCoilA = coilA;
    mCoilB = coilB;
    ZEL_ASSERT(isValid());
    buildTable();
}

void CStepperRampStrategySetCurrentTableOM2::buildTable()
{
    // Missing or unknown levels count as 0 (code 4).
    const auto code = [](const std::vector<std::int32_t>& coil, std::size_t i) {
        const std::int32_t c = i < coil.size() ? codeOf(coil[i]) : -1;
        return c >= 0 ? c : codeOf(0);
    };
    for (std::size_t i = 0; i < kSteps; ++i)
        mTable[i] = code(mCoilA, i) * 16 + code(mCoilB, i);
}

void CStepperRampStrategySetCurrentTableOM2::apply(std::int32_t&, std::int32_t&, IStepperRampCB* callback) const
{
    if (callback != nullptr)
        callback->setCurrentTable(mTable, mTableIdx, this);
}

} // namespace IOPI
