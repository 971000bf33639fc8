/*
 * Runs the UART script commands against one CUartDevice that is kept as a context of the command
 * session. Open creates and stores it; close, reset, write and read fail without it, and the first
 * two also insist on the matching name. The two settings commands bypass the session and look the
 * point up by name. Write hands over its whole text and waits for one callback, while read asks
 * for one byte at a time and decides in onRead whether to go on. In both, completion, timeout and
 * cancel stop the timer and clear mPending, so an abort reaches the device only while a request is
 * out.
 */
#include "io/iopi/ccmdiopuartdeviceopen.h"

#include "io/iopi/iopicmdhelpers.h"
#include "io/iopi/iopitrace.h"
#include "messaging/cmdi/ccmdsession.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace IOPI {

namespace {

    constexpr const char* kNoDevice = "UartDevice does not exist, check if CCmdIOPUartDeviceOpen was executed before";

    // The lookup goes by type and not by name; without a session the result is null.
    CUartDevice* sessionDevice(CMDI::ICmd& command)
    {
        CMDI::CCmdSession* session = command.getSession();
        return session != nullptr ? session->findContext<CUartDevice>() : nullptr;
    }

    // The session's device of that name; traces on "IOPI" why there is none.
    CUartDevice* namedDevice(CMDI::ICmd& command, const std::string& name)
    {
        CUartDevice* device = sessionDevice(command);
        if (device == nullptr) {
            traceText(TCSI::eTraceError, kNoDevice);
            return nullptr;
        }
        if (device->getName() != name) {
            traceText(TCSI::eTraceError,
                "You tried to close non existing uart device: " + name + ", did you mean: " + device->getName() + "?");
            return nullptr;
        }
        return device;
    }

    // Both settings commands: the point's defaults with the script's values.
    bool applySettings(const std::string& name, std::int32_t baudrate, const std::int32_t* parity)
    {
        SUartSettings settings;
        initUartSettings(settings);
        IUartDevice* device = asUartDevice(lookUpIOPoint(name));
        startAndEnable(device);
        settings.setBaudRate(baudrate);
        // A null parity keeps the default from initUartSettings, which is how a baud rate change
        // leaves parity out.
        if (parity != nullptr)
            settings.parity = *parity;
        if (device == nullptr)
            return false;
        const bool accepted = device->setProperties(settings);
        // The point was enabled only for this change and is disabled again, whether or not it took
        // the settings.
        device->disable();
        return accepted;
    }

} // namespace

void CCmdIOPUartDeviceOpen::doExecute()
{
    // A device already in the session is reused, so a repeated open, or one after a close, adds no
    // second context.
    CUartDevice* device = sessionDevice(*this);
    if (device == nullptr) {
        device = new CUartDevice(mUartDeviceName, getSession()->getThread());
        getSession()->addContext(device);
    }
    if (!device->isOpen())
        device->open();
    notifySuccessful();
}

void CCmdIOPUartDeviceClose::doExecute()
{
    CUartDevice* device = namedDevice(*this, mUartDeviceName);
    if (device == nullptr) {
        notifyFailed();
        return;
    }
    // The device stays in the session after closing, where a later open finds it again. Closing a
    // closed device also succeeds.
    if (device->isOpen())
        device->close();
    notifySuccessful();
}

void CCmdIOPUartDeviceReset::doExecute()
{
    CUartDevice* device = namedDevice(*this, mUartDeviceName);
    if (device == nullptr) {
        notifyFailed();
        return;
    }
    // A closed device is left alone and the command still succeeds.
    if (device->isOpen())
        device->reset();
    notifySuccessful();
}

void CCmdIOPUartDeviceSetBaudrate::doExecute()
{
    if (applySettings(mUartDeviceName, mBaudrate, nullptr))
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdIOPUartDeviceSetProperties::doExecute()
{
    if (applySettings(mUartDeviceName, mBaudrate, &mParity))
        notifySuccessful();
    else
        notifyFailed();
}

// ---- CCmdIOPUartWriteAsciiString ----------------------------------------------

void CCmdIOPUartWriteAsciiString::doExecute()
{
    CUartDevice* device = sessionDevice(*this);
    // A device that exists but is closed is treated like a missing one, with the same trace text.
    if (device == nullptr || !device->isOpen()) {
        mArea.traceText(TCSI::eTraceError, kNoDevice);
        notifyFailed();
        return;
    }
    // Another command's write on the session's device (a script running two
    // side by side): one request at a time.
    if (device->isWritePending()) {
        mArea.traceText(TCSI::eTraceError, "Uart write already under way");
        notifyFailed();
        return;
    }
    mDevice = device;
    mSending = mAsciiData;
    // Flag and timer are set before the write, so a callback made from within the call finds both
    // in place and can undo them.
    mPending = true;
    startTimerOnce(kWriteTimeoutMs);
    mDevice->write(
        reinterpret_cast<const std::uint8_t*>(mSending.data()), static_cast<std::int32_t>(mSending.size()), this);
}

void CCmdIOPUartWriteAsciiString::onWritten()
{
    // The request is over: were the flag left set, a later abortPending could abort a write that
    // by then belongs to another command.
    mPending = false;
    stopTimer();
    if (isRunning())
        notifySuccessful();
}

void CCmdIOPUartWriteAsciiString::abortPending()
{
    stopTimer();
    // The binding outlives the command: it must not call it back later.
    if (mPending && mDevice != nullptr)
        mDevice->abortWrite();
    mPending = false;
}

void CCmdIOPUartWriteAsciiString::onMessage(const MSGI::CMsgTimer&)
{
    if (!isRunning())
        return;
    // The request is withdrawn before the failure is reported, so the device no longer holds this
    // command as its receiver when the command ends.
    abortPending();
    mArea.traceText(TCSI::eTraceError, "Uart write timeout ");
    notifyFailed();
}

void CCmdIOPUartWriteAsciiString::onCancel() { abortPending(); }

// ---- CCmdIOPUartReadNumericValue ----------------------------------------------

bool CCmdIOPUartReadNumericValue::isScaleLine(const std::string& line)
{
    // The text is cut at the first NUL, so a NUL before the line feed leaves it too short. In
    // "+00012.5 g" the sign is at 0, the digits at 1 to 5, the point at 6, the decimal at 7, the
    // space at 8 and the g at 9; CR and LF make it 12 characters.
    const std::string text = line.substr(0, line.find('\0'));
    if (text.size() != kLineLength)
        return false;
    const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
    return (text[0] == '-' || text[0] == '+') && digit(1) && digit(2) && digit(3) && digit(4) && digit(5)
        && text[6] == '.' && digit(7) && text[8] == ' ' && text[9] == 'g' && text[10] == '\r' && text[11] == '\n';
}

void CCmdIOPUartReadNumericValue::doExecute()
{
    CUartDevice* device = sessionDevice(*this);
    if (device == nullptr || !device->isOpen()) {
        mArea.traceText(TCSI::eTraceError, kNoDevice);
        notifyFailed();
        return;
    }
    // Another command's read on the session's device: one request at a time.
    if (device->isReadPending()) {
        mArea.traceText(TCSI::eTraceError, "Uart read already under way");
        notifyFailed();
        return;
    }
    mDevice = device;
    mLine.clear();
    requestNext();
}

void CCmdIOPUartReadNumericValue::requestNext()
{
    // Each byte gets a fresh 500 ms, so the limit is on silence and not on the line: the 12
    // characters of a valid line may take almost 6 s in all.
    startTimerOnce(kCharTimeoutMs);
    mPending = true;
    mDevice->read(&mCell, 1, this);
}

void CCmdIOPUartReadNumericValue::onRead()
{
    mPending = false;
    stopTimer();
    if (!isRunning())
        return;
    const char c = static_cast<char>(mCell);
    // While skipping, bytes are dropped before the character check, so they neither count as
    // invalid nor add to the line; the line feed itself is dropped too.
    if (mSkipToLineEnd) {
        if (c == '\n')
            mSkipToLineEnd = false;
        requestNext();
        return;
    }
    // This set is wider than a valid line needs: a NUL or ';' passes here, but isScaleLine then
    // turns the whole line down.
    const bool accepted = c == '\0' || c == '\n' || c == '\r' || c == ' ' || c == '+' || c == '-' || c == '.'
        || (c >= '0' && c <= '9') || c == ';' || c == 'g';
    if (accepted) {
        mLine += c;
        // The line feed is tested before the length, so a line whose 256th character is its line
        // feed still reaches takeLine, while 256 characters without one end the command.
        if (c == '\n') {
            takeLine();
            return;
        }
        if (mLine.size() >= kMaxLineLength) {
            mLine.clear();
            mArea.traceText(TCSI::eTraceError, "CCmdIOPUartReadNumericValue: cmd aborted, line too long");
            notifyFailed();
            return;
        }
        requestNext();
        return;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%2x", static_cast<unsigned>(mCell));
    mArea.traceText(TCSI::eTraceError, std::string("Invalid char received: ") + hex);
    // Nine bad bytes are traced and skipped, the tenth ends the command. Good characters in
    // between do not reset the count; a valid line does.
    if (++mInvalidChars < kMaxInvalidChars) {
        requestNext();
        return;
    }
    mInvalidChars = 0;
    mArea.traceText(
        TCSI::eTraceError, "CCmdIOPUartReadNumericValue: cmd aborted, too many erroneous characters received");
    notifyFailed();
}

void CCmdIOPUartReadNumericValue::takeLine()
{
    if (!isScaleLine(mLine)) {
        mArea.traceText(TCSI::eTraceError, "CCmdIOPUartReadNumericValue: framing error");
        mLine.clear();
        mSkipToLineEnd = true;
        requestNext();
        return;
    }
    mInvalidChars = 0;
    // The first eight characters are the sign, five digits, the point and one decimal, so
    // "+00012.5 g" gives 12.5.
    const float value = std::strtof(mLine.substr(0, 8).c_str(), nullptr);
    if (mArea.isEnabled(TCSI::eTraceInfo)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        mArea.traceText(TCSI::eTraceInfo, std::string("CCmdIOPUartReadNumericValue: ") + text);
    }
    // The variable is set before success is reported, so whatever reacts to the success finds the
    // new value.
    setSessionVariable(*this, mVariableName, static_cast<double>(value));
    notifySuccessful();
}

void CCmdIOPUartReadNumericValue::abortPending()
{
    stopTimer();
    // The binding outlives the command: it must not call it back later.
    if (mPending && mDevice != nullptr)
        mDevice->abortRead();
    mPending = false;
}

void CCmdIOPUartReadNumericValue::onMessage(const MSGI::CMsgTimer&)
{
    // A tick that comes after the command has ended is ignored and cannot report a second result.
    if (!isRunning())
        return;
    abortPending();
    mArea.traceText(TCSI::eTraceError, "Uart read timeout ");
    notifyFailed();
}

void CCmdIOPUartReadNumericValue::onCancel()
{
    abortPending();
    mLine.clear();
}

} // namespace IOPI
