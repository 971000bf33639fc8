#pragma once

#include "io/iopi/iuartdevice.h"

namespace ASL {

class CVSRReader;
class CVSRWriter;

// The UART device's callback: every notification only posts a
// pre-allocated event to the reader or the writer.
class CUartDeviceCB : public IOPI::IUartDeviceCB {
public:
    CUartDeviceCB(CVSRReader* reader, CVSRWriter* writer)
        : mReader(reader)
        , mWriter(writer)
    {
    }
    virtual ~CUartDeviceCB() = default;

    void onError(std::int32_t code) override;
    void onDataReceived() override;
    void onDataSent() override;

private:
    CVSRReader* mReader;
    CVSRWriter* mWriter;
};

} // namespace ASL
