/*
 * Builds the frames that send the module to a position and judges the answer that comes back.
 * Building a frame converts the coordinates if asked, checks that they fit and remembers them as
 * the commanded position; the final answer is then measured against it. There is one commanded
 * position for the whole process, so a frame built before the previous answer is evaluated changes
 * what that answer is compared with. The outcome leaves as a return value, an error code and the
 * module's new position.
 */
#include "embroidery/emmcmdng/cmovengmodule.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"

#include <cstdio>
#include <cstdlib>

namespace EMMCmdNG {

namespace {
    constexpr std::uint8_t kStatusDoneWithWarning = 0xF2;
    constexpr std::uint8_t kStatusFailed = 0xF1;
    // Status bytes are read up to index 6, and the check byte needs one more place.
    constexpr std::size_t kShortestAnswer = 8;

    // A coordinate travels as two unsigned bytes, so 65535 is the largest and nothing negative can
    // be sent.
    bool fitsFrame(std::int32_t value) { return value >= 0 && value <= 0xFFFF; }
} // namespace

CMoveNGModule& CMoveNGModule::getInstance()
{
    static CMoveNGModule module;
    return module;
}

// Resets the values but keeps the object, so references from getInstance stay valid.
void CMoveNGModule::discard() { getInstance().reset(); }

void CMoveNGModule::reset()
{
    std::lock_guard<std::mutex> lock(mLock);
    mTolerance = kTolerance;
    mCommandedX = 0;
    mCommandedY = 0;
}

// XOR over the first count bytes, 0 for none; a count beyond the end stops at the end.
std::uint8_t CMoveNGModule::checkByte(const std::string& bytes, std::size_t count)
{
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i)
        check ^= static_cast<std::uint8_t>(bytes[i]);
    return check;
}

// The correction is added after the conversion, in module coordinates: 97 becomes 500 - 97 = 403
// with the exchange position at 500, and 405 with an offset of 2.
std::int32_t CMoveNGModule::getModuleX(std::int32_t x) const
{
    return CEbyModule::getInstance().toModuleX(x)
        + EMMCmd::CDriveSpeedParameters::getInstance().getModuleCorrectionOffsetX();
}

std::int32_t CMoveNGModule::getModuleY(std::int32_t y) const
{
    return CEbyModule::getInstance().toModuleY(y)
        + EMMCmd::CDriveSpeedParameters::getInstance().getModuleCorrectionOffsetY();
}

// Converts in place, so x and y may have changed even when the result is false. The range is
// tested last because the converted values are what the frame carries.
bool CMoveNGModule::convert(std::int32_t& x, std::int32_t& y, bool transform) const
{
    if (transform) {
        x = getModuleX(x);
        y = getModuleY(y);
    }
    return fitsFrame(x) && fitsFrame(y);
}

void CMoveNGModule::buildMoveFrame(
    std::string& frame, std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
{
    // The frame has to come in empty, as the check byte covers everything in it.
    frame += 'M';
    for (std::int32_t v : { x, y }) {
        // High byte first: 0x1234 goes out as 0x12 0x34.
        frame += static_cast<char>((v >> 8) & 0xFF);
        frame += static_cast<char>(v & 0xFF);
    }
    frame += static_cast<char>(drive1);
    frame += static_cast<char>(drive2);
    frame += static_cast<char>(drive3);
    frame += static_cast<char>(checkByte(frame, frame.size()));
    std::lock_guard<std::mutex> lock(mLock);
    // Stored when the frame is built, not when it is sent, and as module coordinates, which is
    // what the answer reports.
    mCommandedX = x;
    mCommandedY = y;
}

void CMoveNGModule::buildPositionFrame(std::string& frame, std::int32_t x, std::int32_t y)
{
    frame += 'D';
    for (std::int32_t v : { x, y }) {
        frame += static_cast<char>((v >> 8) & 0xFF);
        frame += static_cast<char>(v & 0xFF);
    }
    frame += static_cast<char>(checkByte(frame, frame.size()));
    std::lock_guard<std::mutex> lock(mLock);
    mCommandedX = x;
    mCommandedY = y;
}

std::string CMoveNGModule::getDataCmd(
    std::int32_t x, std::int32_t y, bool transform, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3)
{
    // Works on copies so that the trace can show the requested position beside the converted one.
    std::int32_t moduleX = x;
    std::int32_t moduleY = y;
    std::string frame;
    // An empty string means the position does not fit; the commanded position then keeps its old
    // value.
    if (!convert(moduleX, moduleY, transform))
        return frame;
    buildMoveFrame(frame, moduleX, moduleY, drive1, drive2, drive3);
    if (getTraceArea().isEnabled(TCSI::eTraceInfo))
        traceText(TCSI::eTraceInfo,
            "getDataCmd Id: " + std::to_string(drive2) + " Pos: [" + std::to_string(x) + " " + std::to_string(y) + "]/["
                + std::to_string(moduleX) + " " + std::to_string(moduleY) + "]");
    return frame;
}

std::string CMoveNGModule::getPositionCmd(std::int32_t x, std::int32_t y, bool transform)
{
    std::string frame;
    if (convert(x, y, transform))
        buildPositionFrame(frame, x, y);
    return frame;
}

std::int32_t CMoveNGModule::getCommandedX() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mCommandedX;
}

void CMoveNGModule::publishError(std::int32_t code) { EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender::send(code); }

void CMoveNGModule::publishPosition(std::int32_t x, std::int32_t y)
{
    EBYI::CMsgEBYModuleCoordinates::CMsgEBYModuleCoordinatesSender::send(x, y);
}

bool CMoveNGModule::evaluateModuleAnswer(const std::string& answer)
{
    // The length is tested first, since back() needs a byte and size() - 1 would wrap around on an
    // empty answer.
    if (answer.size() < 2 || checkByte(answer, answer.size() - 1) != static_cast<std::uint8_t>(answer.back())) {
        publishError(2);
        return false;
    }
    const char letter = answer[0];
    if ((letter != 'd' && letter != 'm' && letter != 'a') || answer.size() < kShortestAnswer) {
        publishError(8);
        char text[80];
        std::snprintf(text, sizeof text, "!!! module-move failed: protocol error (aResponse[0] = 0x%02X) !!!",
            static_cast<std::uint8_t>(letter));
        traceText(TCSI::eTraceError, text);
        return false;
    }
    // The step through uint8_t keeps bytes from 0x80 up positive where char is signed; 0x01 0x95
    // must give 256 + 149 = 405.
    auto byte = [&answer](std::size_t i) { return static_cast<std::int32_t>(static_cast<std::uint8_t>(answer[i])); };
    const std::int32_t reachedX = byte(1) * 256 + byte(2);
    const std::int32_t reachedY = byte(3) * 256 + byte(4);
    const std::int32_t statusA = byte(5);
    const std::int32_t statusB = byte(6);
    std::int32_t commandedX = 0;
    std::int32_t commandedY = 0;
    std::int32_t tolerance = kTolerance;
    {
        // Takes one consistent set of values and lets go of the lock before anything is published,
        // so a receiver may call getCommandedX without blocking on it.
        std::lock_guard<std::mutex> lock(mLock);
        commandedX = mCommandedX;
        commandedY = mCommandedY;
        tolerance = mTolerance;
    }
    if (getTraceArea().isEnabled(TCSI::eTraceInfo)) {
        traceText(
            TCSI::eTraceInfo, "result module  : [" + std::to_string(reachedX) + " " + std::to_string(reachedY) + "]");
        traceText(TCSI::eTraceInfo,
            "result machine : [" + std::to_string(commandedX) + " " + std::to_string(commandedY) + "]");
    }
    CEbyModule& module = CEbyModule::getInstance();
    const std::int32_t dX = std::abs(commandedX - reachedX);
    const std::int32_t dY = std::abs(commandedY - reachedY);
    if (dX < tolerance && dY < tolerance) {
        // Within tolerance the commanded position is recorded, not the reached one, so a deviation
        // of a unit or two is dropped.
        module.setCurrentX(commandedX);
        module.setCurrentY(commandedY);
        publishPosition(commandedX, commandedY);
        // The warning is tested before the failure and wins if both bytes are set. In either case
        // the position has already been published.
        if (statusA == kStatusDoneWithWarning || statusB == kStatusDoneWithWarning) {
            publishError(5);
            return true;
        }
        if (statusA == kStatusFailed || statusB == kStatusFailed) {
            publishError(1);
            return false;
        }
        // Repeated successes stay silent: 0 goes out when no code was published yet or the last
        // one was an error.
        const auto last = EBYI::CMsgEBYErrorCode::getLastMessage();
        if (!last || last->getErrorCode() != 0)
            publishError(0);
        return true;
    }
    // Out of tolerance the module's real place counts, so that later moves start from where it
    // stands.
    module.setCurrentX(reachedX);
    module.setCurrentY(reachedY);
    publishPosition(reachedX, reachedY);
    traceText(TCSI::eTraceError, "!!! module-move failed: position not within accepted tolerance !!!");
    traceText(TCSI::eTraceError, "--- error in x-axis = " + std::to_string(dX) + " ---");
    traceText(TCSI::eTraceError, "--- error in y-axis = " + std::to_string(dY) + " ---");
    // The endurance test carries on after a miss: it is traced and the reached position published,
    // but no code 7 follows.
    if (EMMCmd::CDriveSpeedParameters::getInstance().isEnduranceTestActive())
        return true;
    publishError(7);
    return false;
}

} // namespace EMMCmdNG
