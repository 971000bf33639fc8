/*
 * Plays a foot on a serial line that has two modes: the bootloader, in which it starts and which
 * collects firmware, and the application, which measures. onCommand handles the commands common to
 * both and passes the others to applicationCommand or bootloaderCommand. While the stream runs, a
 * cyclic timer message computes the displacement and sends it as a record. Commands and ticks
 * share their state under mStateLock, while mMeasuring, which calculate gives to the network, is
 * written under the network lock.
 */
#include "io/pfe/cvsroutputpoint.h"

#include "frame/bti/cscopedlock.h"

#include <cmath>
#include <cstring>

namespace PFE {

namespace {

    // With low, splits a count into two bytes: 300 gives 0x01 and 0x2C, -2 gives 0xFF and 0xFE.
    char high(std::int32_t value) { return static_cast<char>((value >> 8) & 0xFF); }

    char low(std::int32_t value) { return static_cast<char>(value & 0xFF); }

} // namespace

void CVsrOutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    mConnected = useOperand("Connected");
    mPositionX = useOperand("PositionX");
    mPositionY = useOperand("PositionY");
    mResolutionX = useOperand("ResolutionX");
    mResolutionY = useOperand("ResolutionY");
    mBehavior = useOperand("Behavior");
}

double CVsrOutputPoint::calculate() { return mMeasuring; }

void CVsrOutputPoint::setMeasuring(double value)
{
    {
        // The callers hold mStateLock, so the order is mStateLock first, then the network lock;
        // taking them the other way round elsewhere could deadlock.
        BTI::CScopedLock guard(networkLock());
        mMeasuring = value;
    }
    triggerUpdate();
}

void CVsrOutputPoint::startStream()
{
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (mTimerRunning)
        return;
    mTimerRunning = true;
    startTimerCyclic(kStreamPeriodMs);
}

void CVsrOutputPoint::stopStream()
{
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (!mTimerRunning)
        return;
    mTimerRunning = false;
    stopTimer();
}

void CVsrOutputPoint::reset()
{
    // The measuring value and the mode stay as they are; the next "1" starts the stream again.
    stopStream();
    CUartOutputPoint::CStreamReader::reset();
}

void CVsrOutputPoint::computeDisplacement()
{
    const auto px = static_cast<float>(mPositionX != nullptr ? mPositionX->getValue() : 0.0);
    const auto py = static_cast<float>(mPositionY != nullptr ? mPositionY->getValue() : 0.0);
    const auto rx = static_cast<float>(mResolutionX != nullptr ? mResolutionX->getValue() : 0.0);
    const auto ry = static_cast<float>(mResolutionY != nullptr ? mResolutionY->getValue() : 0.0);
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    // Movement in thousandths of a position unit, divided by the resolution and cut toward zero:
    // from 2.0 to 2.5 at resolution 50 gives 0.5 * 1000 / 50 = 10 counts. Each call uses the
    // movement up, so ticks and the "Z" command share one last position.
    mCountX = truncateToLong(std::trunc((px - mLastX) * 1000.0F / rx));
    mLastX = px;
    mCountY = truncateToLong(std::trunc((py - mLastY) * 1000.0F / ry));
    mLastY = py;
}

std::string CVsrOutputPoint::resolutionAnswer(char letter, CExpression* resolution)
{
    const auto value = static_cast<float>(resolution != nullptr ? resolution->getValue() : 0.0);
    std::uint32_t bits = 0;
    // The float's bits go out highest byte first: 1.0 is 0x3F800000 and is sent as 3F 80 00 00
    // after the letter.
    std::memcpy(&bits, &value, sizeof bits);
    return std::string { letter, static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
        static_cast<char>(bits >> 8), static_cast<char>(bits) };
}

void CVsrOutputPoint::onMessage(const MSGI::CMsgTimer&)
{
    if (!isSet(mConnected)) {
        // Switching "Connected" on again does not resume the stream; that takes a new "1".
        stopStream();
        return;
    }
    computeDisplacement();
    std::string record(1, 's');
    {
        std::lock_guard<std::recursive_mutex> guard(mStateLock);
        // Only the low byte of each count is sent: 10 and -3 give 's', 0x0A, 0xFD. The answer goes
        // out after the lock is released.
        record += low(mCountX);
        record += low(mCountY);
    }
    answer(record);
}

void CVsrOutputPoint::onCommand(const std::string& command)
{
    if (!isSet(mConnected))
        return;
    // answer can run the control software's callback while this lock is held, and that callback
    // may write the next command. The recursive mutex lets the same thread in again.
    std::lock_guard<std::recursive_mutex> guard(mStateLock);
    if (command == "J") {
        if (mMeasuring != 0.0)
            setMeasuring(0.0);
        stopStream();
        answer(mApplicationRunning ? 'a' : 'p');
    } else if (command == "Z" && !mApplicationRunning) {
        // In the bootloader "Z" starts the application; once that runs, the same letter asks for
        // the displacement.
        mApplicationRunning = true;
        answer(kAck);
    } else if (command == "H") {
        answer("H0030");
    } else if (command == "E") {
        answer("E0033");
    } else if (command == "B") {
        answer("B0027");
    } else if (mApplicationRunning) {
        applicationCommand(command);
    } else {
        bootloaderCommand(command);
    }
}

void CVsrOutputPoint::applicationCommand(const std::string& command)
{
    if (command == "K") {
        answer(resolutionAnswer('K', mResolutionX));
    } else if (command == "Y") {
        answer(resolutionAnswer('Y', mResolutionY));
    } else if (command == "P") {
        mApplicationRunning = false;
        answer(kAck);
    } else if (command == "1") {
        // Gets no acknowledgement of its own; the next bytes are the stream's records.
        setMeasuring(1.0);
        startStream();
    } else if (command == "0") {
        setMeasuring(0.0);
        stopStream();
        answer(kAck);
    } else if (command == "Q") {
        answer("Q0");
    } else if (command == "N") {
        answer(std::string("N") + kSerialText);
    } else if (command == "C") {
        answer("C06333355");
    } else if (command == "D") {
        answer("D06122006");
    } else if (command == "L") {
        answer(std::string { 'L', static_cast<char>(mMeasuring != 0.0 ? 1 : 0) });
    } else if (command == "Z") {
        computeDisplacement();
        answer(std::string { 'Z', high(mCountX), low(mCountX), high(mCountY), low(mCountY) });
    } else if (command[0] == 'l') {
        // Switches measuring without touching the stream. The second byte is the number 1 or 0,
        // not a digit character; other values change nothing but are acknowledged too.
        if (command.size() > 1 && command[1] == 1)
            setMeasuring(1.0);
        else if (command.size() > 1 && command[1] == 0)
            setMeasuring(0.0);
        answer(kAck);
    } else {
        answer(kNak);
    }
}

void CVsrOutputPoint::bootloaderCommand(const std::string& command)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(command[i]); };
    if (command == "S") {
        answer(std::string { 'S', 0x20 });
    } else if (command[0] == 0x40 && command.size() >= 3) {
        // High byte first: 0x12, 0x34 give 0x1234. byte makes the chars unsigned, so values from
        // 0x80 up do not turn negative.
        mFlashAddress = static_cast<std::uint16_t>(byte(1) * 256 + byte(2));
        answer(kAck);
    } else if (command[0] == 'M' && command.size() >= 2) {
        // Only the data that came, and no page of a negative count.
        const auto count = static_cast<std::int8_t>(command[1]);
        // The count is in pairs of bytes: 4 asks for 8, and if only 6 follow, 6 are stored. They
        // are appended in order of arrival; mFlashAddress only shapes the answer.
        const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) * 2 : 0;
        const std::size_t present = std::min(wanted, command.size() - 2);
        mFlashImage.insert(
            mFlashImage.end(), command.begin() + 2, command.begin() + 2 + static_cast<std::ptrdiff_t>(present));
        // The end address moves by the count, not by the bytes: 0x0100 with count 4 gives 0x0104.
        const auto end = static_cast<std::uint16_t>(mFlashAddress + count);
        answer(std::string { command[1], high(mFlashAddress), low(mFlashAddress), high(end), low(end) });
    } else if (command == "m") {
        answer(kAck);
        mReadPosition = 0;
    } else if (command == "R") {
        // Past the image (or before "m") reads zeros.
        std::string pair(2, '\0');
        // Both bytes of the pair must exist. They go out swapped: stored AB CD is answered as CD
        // AB.
        if (mReadPosition && *mReadPosition + 1 < mFlashImage.size()) {
            pair[0] = static_cast<char>(mFlashImage[*mReadPosition + 1]);
            pair[1] = static_cast<char>(mFlashImage[*mReadPosition]);
        }
        if (mReadPosition)
            *mReadPosition += 2;
        answer(pair);
    } else {
        // Unknown or too short commands are acknowledged here, whereas the application refuses
        // unknown ones with kNak.
        answer(kAck);
    }
}

} // namespace PFE
