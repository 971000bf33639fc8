/*
 * Moves the embroidery module and follows the two-step answer to each move. An executeCmd() builds
 * a frame through the shared CMoveNGModule and sends it with sendFrame(), and the answers come
 * back through evaluateResponse() into the common evaluate(). The first answer is a one-byte
 * acknowledge; after it an empty send waits for the final answer of 8 or 9 bytes. The number of
 * the latest send, kept in mRequestId, ties an answer to its request, and the expected size must
 * be set before the frame goes out.
 */
#include "embroidery/emmcmdng/cmovecommands.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmd/emovestate.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/cmovengmodule.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

namespace EMMCmdNG {

namespace {
    // The ASCII control characters ACK and NAK, the one-byte answers to a frame.
    constexpr std::uint8_t kAck = 0x06;
    constexpr std::uint8_t kNak = 0x15;
    constexpr std::int32_t kBoxType = 1;
} // namespace

CNGMoveCmd::~CNGMoveCmd() { CMoveNGModule::discard(); }

// An empty frame is how the frame builder says that the coordinates are not valid; nothing is sent
// then. Otherwise one answer byte is asked for, the acknowledge, and the result stays pending.
std::int32_t CNGMoveCmd::sendFrame(const std::string& frame)
{
    if (frame.empty())
        return EMMCmd::eFailed;
    mRequestId.store(static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(frame, 1)));
    return EMMCmd::ePending;
}

// Called once per answer. The caller chooses through "acknowledged" what the first step returns:
// ePending hides it, eAcknowledged reports it.
std::int32_t CNGMoveCmd::evaluate(
    const std::string& answer, std::int32_t id, std::int32_t finalAnswerSize, std::int32_t acknowledged)
{
    // An answer to some other request leaves everything as it is, and the command goes on waiting.
    if (id != mRequestId.load())
        return EMMCmd::ePending;
    // The length tells the steps apart: more than one byte is taken as the final answer.
    if (answer.size() > 1)
        return CMoveNGModule::getInstance().evaluateModuleAnswer(answer) ? EMMCmd::eDone : EMMCmd::eFailed;
    // An empty answer becomes 0 here and matches neither character below, so it ends as a protocol
    // error.
    const std::uint8_t first = answer.empty() ? 0 : static_cast<std::uint8_t>(answer[0]);
    if (!answer.empty() && first == kAck) {
        // No new bytes are sent, just the wait for the final answer. It has a number of its own,
        // which must replace the old one, or the final answer would be ignored above.
        mRequestId.store(static_cast<std::int32_t>(
            EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(std::string(), finalAnswerSize)));
        return acknowledged;
    }
    // A refusal is shown to the user and published as error code 3, apart from the 8 of an
    // unreadable answer.
    if (!answer.empty() && first == kNak) {
        UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(kBoxType, std::string(kRefusedPage));
        EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(3);
        return EMMCmd::eFailed;
    }
    EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(8);
    traceText(TCSI::eTraceError, std::string(mClassName) + "::evaluateResponse(): error == eProtocol");
    return EMMCmd::eFailed;
}

// --- CMoveModuleOffset ---------------------------------------------------------

CMoveModuleOffset::CMoveModuleOffset()
    : CNGMoveCmd("CMoveModuleOffset")
{
    // Set once, since this command sends position frames only.
    mExpectedAnswerSize = 8;
}

// Moves the module by the difference between the old and the new correction offset. An axis whose
// offset is unchanged or not allowed is left out; if that holds for both, the command fails
// without sending.
std::int32_t CMoveModuleOffset::executeCmd(std::int32_t offsetX, std::int32_t offsetY)
{
    const auto status = EBYI::CMsgEBYHoopStatus::getLastMessage();
    if (!status) {
        traceText(TCSI::eTraceError, "CMoveModuleOffset::executeCmd(): unable to determine current-position!");
        return EMMCmd::eFailed;
    }
    // Cleared on each call, or evaluateResponse() could publish an offset left from an earlier
    // move.
    mChangedX = mChangedY = false;
    mNewOffsetX = mNewOffsetY = 0;
    std::int32_t x = status->mPosInHoopX;
    std::int32_t y = status->mPosInHoopY;
    const EMMCmd::CDriveSpeedParameters& parameters = EMMCmd::CDriveSpeedParameters::getInstance();
    const CEbyModule& module = CEbyModule::getInstance();
    const std::int32_t currentX = parameters.getModuleCorrectionOffsetX();
    if (offsetX != currentX && module.isOffsetXAllowed(offsetX)) {
        mNewOffsetX = offsetX;
        mChangedX = true;
        // The old offset is taken out and the new one put in: at position 200 with offset 10, a
        // new offset of 15 gives 200 + 10 - 15 = 195.
        x = x + currentX - offsetX;
    }
    const std::int32_t currentY = parameters.getModuleCorrectionOffsetY();
    if (offsetY != currentY && module.isOffsetYAllowed(offsetY)) {
        mNewOffsetY = offsetY;
        mChangedY = true;
        y = y + currentY - offsetY;
    }
    if (!mChangedX && !mChangedY)
        return EMMCmd::eFailed;
    const std::int32_t sent = sendFrame(CMoveNGModule::getInstance().getPositionCmd(x, y, true));
    if (sent == EMMCmd::eFailed)
        traceText(TCSI::eTraceError, "CMoveModuleOffset::executeCmd(): module-coordinates are invalid!");
    return sent;
}

std::int32_t CMoveModuleOffset::evaluateResponse(const std::string& answer, std::int32_t id)
{
    // The acknowledge is passed on as ePending, so the caller sees no difference until the final
    // answer is there.
    const std::int32_t result = evaluate(answer, id, mExpectedAnswerSize, EMMCmd::ePending);
    if (result != EMMCmd::eDone || answer.size() <= 1)
        return result;
    // The offsets are published after the module has confirmed the move, so a refused or failed
    // move leaves the parameters as they were. The flags keep the 0 of an untouched axis from
    // being published.
    const std::pair<bool, std::pair<PARI::PARAM_ID, std::int32_t>> changes[]
        = { { mChangedX, { PARI::EBY_MODULE_CORRECTION_OFFSET_X, mNewOffsetX } },
              { mChangedY, { PARI::EBY_MODULE_CORRECTION_OFFSET_Y, mNewOffsetY } } };
    for (const auto& [changed, change] : changes)
        if (changed)
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
                PARI::CParameterPtr(new PARI::CParameter(change.first, new PARI::CVariant(change.second))));
    return result;
}

// --- CMoveModuleToReferencePosition ------------------------------------------

CMoveModuleToReferencePosition::CMoveModuleToReferencePosition()
    : CNGMoveCmd("CMoveModuleToReferencePosition")
{
}

// With the foot named "93" the move is made even if the module already stands there. Without a
// hoop status the position is unknown, which also counts as needing the move.
bool CMoveModuleToReferencePosition::isMoveNeeded(std::int32_t x, std::int32_t y)
{
    const PARI::CParameterPtr foot = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME);
    if (foot.hasValue() && foot->getValue(PARI::LAYER_TEMP)->isString()
        && foot->getValue(PARI::LAYER_TEMP)->getString() == "93")
        return true;
    const auto status = EBYI::CMsgEBYHoopStatus::getLastMessage();
    return !status || status->mPosInHoopX != x || status->mPosInHoopY != y;
}

std::int32_t CMoveModuleToReferencePosition::executeCmd(std::int32_t x, std::int32_t y, bool transform)
{
    mExpectedAnswerSize = 8;
    // eDone here means that nothing was sent, so no answer will follow.
    if (!isMoveNeeded(x, y))
        return EMMCmd::eDone;
    return sendFrame(CMoveNGModule::getInstance().getPositionCmd(x, y, transform));
}

std::int32_t CMoveModuleToReferencePosition::executeCmd(
    std::int32_t x, std::int32_t y, bool transform, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
{
    // The frame with the three drive bytes has a final answer one byte longer than the plain
    // position frame. If no move is needed, the drive bytes are not sent either.
    mExpectedAnswerSize = 9;
    if (!isMoveNeeded(x, y))
        return EMMCmd::eDone;
    return sendFrame(CMoveNGModule::getInstance().getDataCmd(x, y, transform, drive1, drive2, drive3));
}

std::int32_t CMoveModuleToReferencePosition::evaluateResponse(const std::string& answer, std::int32_t id)
{
    return evaluate(answer, id, mExpectedAnswerSize, EMMCmd::eAcknowledged);
}

// --- CMoveModuleDriveRunning ---------------------------------------------------

CMoveModuleDriveRunning::CMoveModuleDriveRunning()
    : CNGMoveCmd("CMoveModuleDriveRunning")
{
}

// Adds the trace for invalid coordinates that both forms of executeCmd() share.
std::int32_t CMoveModuleDriveRunning::sendChecked(const std::string& frame)
{
    const std::int32_t sent = sendFrame(frame);
    if (sent == EMMCmd::eFailed)
        traceText(TCSI::eTraceError, "CMoveModuleDriveRunning::executeCmd(): module-coordinates are invalid!");
    return sent;
}

std::int32_t CMoveModuleDriveRunning::executeCmd(
    std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
{
    // Stored before sending, because evaluateResponse() reads it as soon as the acknowledge
    // arrives.
    mExpectedAnswerSize.store(9);
    return sendChecked(CMoveNGModule::getInstance().getDataCmd(x, y, true, drive1, drive2, drive3));
}

std::int32_t CMoveModuleDriveRunning::executeCmd(std::int32_t x, std::int32_t y)
{
    mExpectedAnswerSize.store(8);
    return sendChecked(CMoveNGModule::getInstance().getPositionCmd(x, y, true));
}

std::int32_t CMoveModuleDriveRunning::evaluateResponse(const std::string& answer, std::int32_t id)
{
    return evaluate(answer, id, mExpectedAnswerSize.load(), EMMCmd::eAcknowledged);
}

} // namespace EMMCmdNG
