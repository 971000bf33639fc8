#include "asl/asl/cuartdevicecb.h"

#include "asl/asl/cvsrreader.h"
#include "asl/asl/cvsrwriter.h"

namespace ASL {

void CUartDeviceCB::onError(std::int32_t code) { mReader->onUartError(code); }

void CUartDeviceCB::onDataReceived() { mReader->onDataReceived(); }

void CUartDeviceCB::onDataSent() { mWriter->onDataSent(); }

} // namespace ASL
