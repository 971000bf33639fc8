#include "asl/asl/cstartmeasurement.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/ivsrfootcb.h"

#include <cstdio>

namespace ASL {

CStartMeasurement::CStartMeasurement(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CStartMeasurement", 3, 400, false })
{
    setRequest(&mRequestByte, 1);
}

void CStartMeasurement::evaluate()
{
    if (answer(0) != 's') {
        char bytes[48];
        std::snprintf(bytes, sizeof bytes, "0x%x, 0x%x, 0x%x", answer(0), answer(1), answer(2));
        trace(TCSI::eTraceError, std::string("CStartMeasurement failed. Received Data: ") + bytes);
        reject();
        return;
    }
    mCallback->commandDone();
    finish();
}

} // namespace ASL
