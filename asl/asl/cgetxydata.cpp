#include "asl/asl/cgetxydata.h"

#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CGetXYData::CGetXYData(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CGetXYData", 5, kDefaultTimeoutMs, false })
{
    setRequest(&mRequestByte, 1);
}

void CGetXYData::evaluate()
{
    if (answer(0) != 'Z') {
        reject();
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (mHadFirst) {
        x = static_cast<std::int16_t>(static_cast<std::uint16_t>((answer(1) << 8) | answer(2)));
        y = static_cast<std::int16_t>(static_cast<std::uint16_t>((answer(3) << 8) | answer(4)));
    }
    mHadFirst = true;
    mCallback->xyDataIs(x, y);
    finish();
}

} // namespace ASL
