#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <memory>

namespace IOPI {
class IStreamWriter;
class IUartDevice;
} // namespace IOPI

namespace ASL {

class IVSRWriterCB;
struct evASLOnStreamSent;

// Sends one block of bytes at a time to the foot.
class CVSRWriter : public OMReactive {
public:
    explicit CVSRWriter(OMThread* thread);
    ~CVSRWriter() override;

    bool connect();
    void connect(IOPI::IUartDevice* device);

    // The data stays valid until the write completes.
    void write(const std::uint8_t* data, std::int32_t length, IVSRWriterCB* callback);
    // Back to idle before a retry (nothing happens when idle).
    void releaseWrite();
    // From the device's context.
    void onDataSent();
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);

    bool isWriting() const;
    bool isTerminationPrepared() const;

private:
    struct Chart;
    void post(OMEvent* event);
    void sent();

    IOPI::IUartDevice* mDevice = nullptr;
    IOPI::IStreamWriter* mStreamWriter = nullptr;
    IVSRWriterCB* mCallback = nullptr;
    std::unique_ptr<evASLOnStreamSent> mSent;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
