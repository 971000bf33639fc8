#include "machine/dss/cdisplaysnapshot.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/igraphicscreen.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/dss/dssevents.h"
#include "machine/dss/dsstrace.h"
#include "machine/pdci/iscreensource.h"
#include "messaging/spdi/cportevent.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMChart.h"
#include "ui/uuii/iuuimgr.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace DSS {

namespace {

    constexpr const char* kGraphicScreen = "ioGraphicScreen";

    // One deflate stream at the default level into the writer, through an
    // output buffer whose every filling is appended as it is. zlib faults
    // are program faults: reported, and what was made so far still goes.
    class CDeflateAppender {
    public:
        explicit CDeflateAppender(BTI::ITypedWriter& writer)
            : mWriter(writer)
        {
            mReady = deflateInit(&mStream, Z_DEFAULT_COMPRESSION) == Z_OK;
            ZEL_ASSERT(mReady);
            resetOutput();
        }
        ~CDeflateAppender()
        {
            if (mReady)
                deflateEnd(&mStream);
        }
        CDeflateAppender(const CDeflateAppender&) = delete;
        CDeflateAppender& operator=(const CDeflateAppender&) = delete;

        void feed(const std::uint8_t* data, std::size_t size)
        {
            if (!mReady || size == 0)
                return;
            mStream.next_in = const_cast<Bytef*>(data);
            mStream.avail_in = static_cast<uInt>(size);
            while (mStream.avail_in > 0) {
                const int status = deflate(&mStream, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_BUF_ERROR) {
                    ZEL_ASSERT(false);
                    return;
                }
                drainIfFull();
            }
        }

        void finish()
        {
            if (!mReady)
                return;
            for (;;) {
                const int status = deflate(&mStream, Z_FINISH);
                drainIfFull();
                if (status == Z_STREAM_END)
                    break;
                if (status != Z_OK && status != Z_BUF_ERROR) {
                    ZEL_ASSERT(false);
                    break;
                }
            }
            const std::uint32_t rest = static_cast<std::uint32_t>(mBuffer.size() - mStream.avail_out);
            if (rest > 0)
                mWriter.writeBlock(mBuffer.data(), rest);
            resetOutput();
        }

    private:
        void drainIfFull()
        {
            if (mStream.avail_out != 0)
                return;
            mWriter.writeBlock(mBuffer.data(), static_cast<std::uint32_t>(mBuffer.size()));
            resetOutput();
        }
        void resetOutput()
        {
            mStream.next_out = mBuffer.data();
            mStream.avail_out = static_cast<uInt>(mBuffer.size());
        }

        BTI::ITypedWriter& mWriter;
        z_stream mStream {};
        std::array<Bytef, 1024> mBuffer {};
        bool mReady = false;
    };

    // Positions come from the PC: the sum wraps rather than overflows.
    std::int32_t shifted(std::int32_t value, std::int16_t by)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
    }

} // namespace

// ROOT { initialized }
struct CDisplaySnapShot::Chart : OMChart<CDisplaySnapShot, Chart> {
    using OMChart::OMChart;

    class CDisplaySnapShot_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDisplaySnapShot_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            SPDI::resumePortEvents<evDSSSerialProtokollReceived>(
                o(), o().mReceivedPending, {}, "cdisplaysnapshot", __LINE__);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evDSSSerialProtokollReceived::kId)
                return OMTakeResult::NotConsumed;
            o().mReceivedPending.store(false);
            o().processReceived();
            return OMTakeResult::Consumed;
        }
    };

    CDisplaySnapShot_ROOT root { *this };
    CDisplaySnapShot_initialized initialized { *this, root, OMInitial };
};

CDisplaySnapShot::CDisplaySnapShot(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CDisplaySnapShot::~CDisplaySnapShot() { mPort.reset(); }

bool CDisplaySnapShot::resolveRelations()
{
    mUIManager = UUII::IUUIMGR::getInstance();
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    if (protocol != nullptr && !mPort)
        mPort = protocol->openPort(kPortId, this);
    return mUIManager != nullptr && mPort != nullptr;
}

bool CDisplaySnapShot::closePort()
{
    if (!mPort)
        return false;
    if (SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance())
        protocol->closePort(*mPort);
    mPort.reset();
    return true;
}

void CDisplaySnapShot::onReceived()
{
    SPDI::postPortEvent<evDSSSerialProtokollReceived>(*this, mReceivedPending, "cdisplaysnapshot", __LINE__);
}

void CDisplaySnapShot::processReceived()
{
    if (!mPort) {
        ZEL_ASSERT(false);
        return;
    }
    // One request a turn: a picture is long work, and a PC that asks on
    // without waiting would otherwise keep the thread from its other events
    // (the steps of the shutdown among them). The next turn takes the next.
    SPDI::CTypedReaderPtr datagram = mPort->getNextReceived();
    if (datagram.isEmpty())
        return;
    handleRequest(*datagram);
    datagram = SPDI::CTypedReaderPtr();
    SPDI::postPortEvent<evDSSSerialProtokollReceived>(*this, mReceivedPending, "cdisplaysnapshot", __LINE__);
}

void CDisplaySnapShot::handleRequest(BTI::ITypedReader& datagram)
{
    std::int32_t command = 0;
    datagram.readLong(command);
    if (!datagram.isGood()) {
        trace(TCSI::eTraceError, "datagram too short for a command");
        return;
    }
    switch (command) {
    case eSnapshot:
        sendSnapshot();
        break;
    case eClick: {
        std::int32_t button = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        datagram.readLong(button).readLong(x).readLong(y);
        // The PC's fields are read only as far as it sent them.
        if (!datagram.isGood()) {
            trace(TCSI::eTraceError, "datagram too short for command " + std::to_string(command));
            return;
        }
        click(button, x, y);
        sendNumber(0);
        break;
    }
    case eVersion:
        sendNumber(kVersion);
        break;
    default:
        trace(TCSI::eTraceError, "unknown command " + std::to_string(command));
        break;
    }
}

void CDisplaySnapShot::sendSnapshot()
{
    PDCI::CScreenCapture capture;
    if (PDCI::IScreenSource::captureRegistered(capture))
        sendCapture(capture);
    else
        sendFrameBuffer();
}

void CDisplaySnapShot::sendCapture(const PDCI::CScreenCapture& capture)
{
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty()) {
        ZEL_ASSERT(false);
        return;
    }
    writer->writeUChar(capture.flags);
    writer->writeUChar(capture.bitsPerPixel);
    writer->writeUShort(capture.width);
    writer->writeUShort(capture.height);
    writer->writeULong(capture.transparentColour);

    const std::size_t pixelBytes
        = (static_cast<std::size_t>(capture.width) * capture.height * capture.bitsPerPixel + 7) / 8;
    // A capture that holds other than its sizes say would put the PC out of
    // step: the stream has the size the header gives.
    ZEL_ASSERT(capture.pixels.size() == pixelBytes);
    CDeflateAppender stream(*writer);
    stream.feed(capture.pixels.data(), std::min(pixelBytes, capture.pixels.size()));
    if (capture.pixels.size() < pixelBytes) {
        const std::vector<std::uint8_t> padding(pixelBytes - capture.pixels.size(), 0);
        stream.feed(padding.data(), padding.size());
    }
    if ((capture.flags & PDCI::CScreenCapture::kFlagPalette) != 0 && !capture.palette.empty()) {
        const std::size_t colours = capture.bitsPerPixel < 16 ? std::size_t { 1 } << capture.bitsPerPixel : 0;
        ZEL_ASSERT(capture.palette.size() == colours);
        std::vector<std::uint8_t> bytes(4 * colours, 0);
        for (std::size_t i = 0; i < std::min(colours, capture.palette.size()); ++i)
            for (std::size_t b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<std::uint8_t>(capture.palette[i] >> (8 * b));
        stream.feed(bytes.data(), bytes.size());
    }
    stream.finish();
}

void CDisplaySnapShot::sendFrameBuffer()
{
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty()) {
        ZEL_ASSERT(false);
        return;
    }
    const std::uint32_t* frame = nullptr;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    IOPI::IGraphicScreen* screen = registry != nullptr && registry->hasIOPoint(kGraphicScreen)
        ? IOPI::asGraphicScreen(registry->getIOPoint(kGraphicScreen))
        : nullptr;
    if (screen == nullptr || !screen->getFrameBuffer(frame, first, second) || frame == nullptr) {
        writer->writeULong(0).writeULong(0).writeULong(1);
        return;
    }
    writer->writeULong(first).writeULong(second).writeULong(1);
    writer->flush();
    // The product of the point's two sizes is the frame's length in bytes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
    const std::uint64_t total = static_cast<std::uint64_t>(first) * second;
    for (std::uint64_t at = 0; at < total; at += kFrameChunk) {
        const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(kFrameChunk, total - at));
        writer->writeBlock(bytes + at, count);
        writer->flush();
    }
}

void CDisplaySnapShot::click(std::int32_t button, std::int32_t x, std::int32_t y)
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    if (PDCI::IScreenSource::getRegisteredScreenOrigin(left, top)) {
        x = shifted(x, left);
        y = shifted(y, top);
    }
    send(PDCI::CMsgPDCPointingStateChanged::ePressed, button, x, y);
    send(PDCI::CMsgPDCPointingStateChanged::eReleased, button, x, y);
}

void CDisplaySnapShot::sendNumber(std::int32_t value)
{
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    if (writer.isEmpty()) {
        ZEL_ASSERT(false);
        return;
    }
    writer->writeLong(value);
}

} // namespace DSS
