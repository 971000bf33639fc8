#pragma once

#include "embroidery/ebyi/cebystitches.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// The design to embroider, for the design driver: one counted reference to
// its stitch data, read and written as the complex attribute "StitchData".
class CMsgEBYStitchData : public MSGI::CTypedMessage<CMsgEBYStitchData> {
public:
    static constexpr const char* kClassName = "CMsgEBYStitchData";
    static constexpr std::uint16_t kPoolSize = 8;

    // Keeps a reference to the stitches it sent last.
    class CMsgEBYStitchDataSender : public MSGI::CTypedMsgSender<CMsgEBYStitchData> {
    public:
        std::uint32_t send(CEBYStitches* stitches)
        {
            mStitches = stitches;
            return sendMessage(CMsgEBYStitchData::create(true, stitches));
        }

    private:
        MMU::CRcPtr<CEBYStitches> mStitches;
    };
    using CMsgEBYStitchDataReceiver = MSGI::CTypedMsgReceiver<CMsgEBYStitchData>;

    CMsgEBYStitchData() = default;
    explicit CMsgEBYStitchData(CEBYStitches* stitches)
        : mStitches(stitches)
    {
    }

    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext&) override {}
    void traceSend(TCSI::CTraceArea& area) override;

    // A new counted reference; none when the message carries no design.
    MMU::CRcPtr<CEBYStitches> getStitchData() const { return mStitches; }

private:
    MMU::CRcPtr<CEBYStitches> mStitches;
};

} // namespace EBYI
