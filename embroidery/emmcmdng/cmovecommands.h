#pragma once

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/emmcmd/imovemoduledriverunning.h"
#include "embroidery/emmcmd/imovemoduleoffset.h"
#include "embroidery/emmcmd/imovemoduletoreferenceposition.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace EMMCmdNG {

// What the module's move commands share: one frame, the acknowledge that
// asks for the final answer, and the refusal box. The first answer is one
// byte; the final one is checked by CMoveNGModule.
class CNGMoveCmd : public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                   public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender,
                   public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender {
public:
    static constexpr const char* kRefusedPage = "htm://m13.htm";

    std::int32_t getRequestId() const { return mRequestId.load(); }

protected:
    explicit CNGMoveCmd(const char* className)
        : mClassName(className)
    {
    }
    // Discards the frame builder's state.
    ~CNGMoveCmd() override;

    // 2 sent, 1 for no frame.
    std::int32_t sendFrame(const std::string& frame);
    // The answer as done (0), failed (1), not this request's (2) or
    // acknowledged (the given value); a final answer is checked.
    std::int32_t evaluate(
        const std::string& answer, std::int32_t id, std::int32_t finalAnswerSize, std::int32_t acknowledged);

private:
    const char* mClassName;
    std::atomic<std::int32_t> mRequestId { -1 };
};

// A move by new correction offsets: the hoop goes where the current
// position lands with the new offsets; the offsets are published once the
// module got there.
class CMoveModuleOffset : public EMMCmd::IMoveModuleOffset,
                          public CNGMoveCmd,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    CMoveModuleOffset();

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
    std::int32_t executeCmd(std::int32_t offsetX, std::int32_t offsetY) override;

private:
    std::int32_t mNewOffsetX = 0;
    std::int32_t mNewOffsetY = 0;
    bool mChangedX = false;
    bool mChangedY = false;
};

// A move to a position, sent only when needed: the hoop is not there yet,
// or the foot "93" is attached, which does not report its position.
class CMoveModuleToReferencePosition : public EMMCmd::IMoveModuleToReferencePosition, public CNGMoveCmd {
public:
    CMoveModuleToReferencePosition();

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool transform) override;
    std::int32_t executeCmd(std::int32_t x, std::int32_t y, bool transform, std::uint8_t drive1, std::uint8_t drive2,
        std::uint8_t drive3) override;

    static bool isMoveNeeded(std::int32_t x, std::int32_t y);
};

// The move while the main drive runs, always from machine coordinates.
class CMoveModuleDriveRunning : public EMMCmd::IMoveModuleDriveRunning, public CNGMoveCmd {
public:
    CMoveModuleDriveRunning();

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
    std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3) override;
    std::int32_t executeCmd(std::int32_t x, std::int32_t y) override;

private:
    std::int32_t sendChecked(const std::string& frame);

    std::atomic<std::int32_t> mExpectedAnswerSize { 8 };
};

} // namespace EMMCmdNG
