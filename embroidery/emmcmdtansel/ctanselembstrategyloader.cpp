/*
 * Moves a table of doubles between streamed data and the array the loader keeps, with mData as a
 * buffer that is emptied again after each call. A read reaches the array only when the stream is
 * good and the count is exact.
 */
#include "embroidery/emmcmdtansel/ctanselembstrategyloader.h"

#include "embroidery/emmcmdtansel/emmcmdtanseltrace.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace EMMCmdTansel {

void CTanselEMBStrategyLoader::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleCollection<std::vector<double>> data("Data", &mData);
    sink.addCollection(data);
}

void CTanselEMBStrategyLoader::readFrom(SERI::IInputStreamer& streamer)
{
    mData.clear();
    SERI::IComplexType::readFrom(streamer);
    // make_unique zeroes the new table, and it exists from here on even if the check below rejects
    // the data.
    if (!mTable)
        mTable = std::make_unique<STable>();
    if (streamer.getState() == SERI::IStreamer::eGood && mData.size() == static_cast<std::size_t>(kKernelTableSize)) {
        std::copy(mData.begin(), mData.end(), mTable->values);
    } else {
        traceText(TCSI::eTraceError,
            std::string(kClassName) + " holds " + std::to_string(mData.size()) + " values, "
                + std::to_string(kKernelTableSize) + " expected");
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
    mData.clear();
    // clear() alone would keep the capacity of the whole table allocated.
    mData.shrink_to_fit();
}

void CTanselEMBStrategyLoader::writeTo(SERI::IOutputStreamer& streamer)
{
    // With no table yet, mData is still empty and an empty collection is written.
    if (mTable)
        mData.assign(std::begin(mTable->values), std::end(mTable->values));
    SERI::IComplexType::writeTo(streamer);
    mData.clear();
}

} // namespace EMMCmdTansel
