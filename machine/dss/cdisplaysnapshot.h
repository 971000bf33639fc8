#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <memory>

class OMThread;

namespace BTI {
class ITypedReader;
class ITypedWriter;
} // namespace BTI

namespace PDCI {
struct CScreenCapture;
}

namespace UUII {
class IUUIMGR;
}

namespace DSS {

// Port 85 of the service protocol: the PC tool sees the machine's screen
// and clicks on it. Each datagram is one request, a command (int32) and its
// fields; the reply, if any, goes back on the port.
//
// The picture is the screen object's area, deflated; without a screen
// object the frame of the IO point "ioGraphicScreen" goes raw, or a reply
// that says there is none.
class CDisplaySnapShot : public OMReactive,
                         public SPDI::IProtokollCB,
                         public PDCI::CMsgPDCPointingStateChanged::Sender {
public:
    static constexpr std::uint8_t kPortId = 85;
    // The frame of the fallback goes in datagrams of this size.
    static constexpr std::uint32_t kFrameChunk = 1024;
    // The answer to the version request.
    static constexpr std::int32_t kVersion = 256;

    enum ECommand : std::int32_t {
        eSnapshot = 0,
        eClick = 1,
        eVersion = 2,
    };

    // Build it on the thread it runs on: its events run there.
    explicit CDisplaySnapShot(OMThread* thread);
    ~CDisplaySnapShot() override;

    // The UI manager and port 85; false unless both are there.
    bool resolveRelations();
    // False when no port was open.
    bool closePort();
    SPDI::IProtokollPort* getPort() const { return mPort.get(); }

    // Protocol thread: only post.
    void onConnectionFailed() override {}
    void onReceived() override;
    void onSent() override {}

private:
    struct Chart;

    // The oldest waiting datagram; the next one in a turn of its own.
    void processReceived();
    void handleRequest(BTI::ITypedReader& datagram);
    void sendSnapshot();
    // The capture's header and its pixels (and palette) as one deflate
    // stream, in one datagram.
    void sendCapture(const PDCI::CScreenCapture& capture);
    void sendFrameBuffer();
    void click(std::int32_t button, std::int32_t x, std::int32_t y);
    void sendNumber(std::int32_t value);

    UUII::IUUIMGR* mUIManager = nullptr;
    std::unique_ptr<SPDI::IProtokollPort> mPort;
    std::atomic<bool> mReceivedPending { false };
    OMChartPtr<Chart> mChart;
};

} // namespace DSS
