#include "embroidery/emmcmdng/cfirmwarecommands.h"

#include "embroidery/emmcmdng/cebymodule.h"
#include "embroidery/emmcmdng/emmcmdngtrace.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <charconv>

namespace EMMCmdNG {

namespace {

    constexpr std::uint8_t kAck = 0x06;
    constexpr std::uint8_t kWait = 0xD0;
    constexpr std::uint8_t kRefused = 0x11;
    constexpr std::uint8_t kStopped = 0x53;

    std::uint8_t byteAt(const std::string& bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

} // namespace

bool getModuleVersion(std::string& version)
{
    const PARI::CParameterPtr parameter = PARI::getParameter(PARI::EBY_MODULE_APPLICATIONVERSION);
    if (!parameter.hasValue())
        return false;
    // The value may come from the bus in another form: then there is none.
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    if (value == nullptr || !value->isString())
        return false;
    version = value->getString();
    return !version.empty();
}

CCmdEMMSendFileData::CCmdEMMSendFileData() { listen(false); }

void CCmdEMMSendFileData::listen(bool on)
{
    if (on)
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::attachToChannel();
    else
        EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver::detachFromChannel();
}

std::string CCmdEMMSendFileData::frameOf(std::uint32_t address, const std::vector<std::uint8_t>& block)
{
    std::string frame(1, 'P');
    for (std::int32_t shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((address >> shift) & 0xFF);
    frame.append(block.begin(), block.end());
    std::uint8_t sum = 0;
    for (const char c : frame)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    return frame + static_cast<char>(static_cast<std::uint8_t>(0x100 - sum));
}

void CCmdEMMSendFileData::prepare()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
}

void CCmdEMMSendFileData::doExecute()
{
    if (mBlockSize < 2 || mBlockSize > kLargestBlock || mBlockSize % 2 != 0 || mTimeoutMs < 1) {
        traceText(TCSI::eTraceError,
            "BlockSize or TimeoutMs not possible: " + std::to_string(mBlockSize) + ", " + std::to_string(mTimeoutMs));
        notifyFailed();
        return;
    }
    if (!mFile.isReadable())
        mFile.open(mFileName);
    if (!mFile.isReadable()) {
        traceText(TCSI::eTraceError, "Firmware file not readable: " + mFileName);
        notifyFailed();
        return;
    }
    mAddress = 0;
    mFile.seek(CFirmwareFile::kVersionLength);
    listen(true);
    sendNextFrame();
}

void CCmdEMMSendFileData::sendRequest(const std::string& bytes)
{
    mRequestId = static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes, 1));
    stopTimer();
    startTimerCyclic(static_cast<std::uint32_t>(mTimeoutMs));
}

void CCmdEMMSendFileData::sendNextFrame()
{
    const std::vector<std::uint8_t> block = mFile.readBlock(mBlockSize, true);
    sendRequest(frameOf(mAddress, block));
    mAddress += static_cast<std::uint32_t>(block.size());
}

void CCmdEMMSendFileData::end(bool successful)
{
    stopTimer();
    listen(false);
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMSendFileData::onMessage(const EBYI::CMsgEBYReceiveData& answer)
{
    if (!isRunning() || answer.getSenderId() != mRequestId)
        return;
    stopTimer();
    const std::string& bytes = answer.getDataReceived();
    const std::uint8_t first = bytes.empty() ? 0 : byteAt(bytes, 0);
    if (first == kAck) {
        if (mFile.isReadable())
            sendNextFrame();
        else
            end(true);
    } else if (first == kWait) {
        // Nothing goes out: the link collects the module's next byte.
        sendRequest(std::string());
    } else {
        if (first != kRefused && first != kStopped)
            traceText(TCSI::eTraceError, "Unexpected answer to file data: " + std::to_string(first));
        end(false);
    }
}

void CCmdEMMSendFileData::onMessage(const MSGI::CMsgTimer&)
{
    mRequestId = -1;
    end(false);
}

void CCmdEMMSendFileData::onCancel()
{
    mRequestId = -1;
    stopTimer();
    listen(false);
    mFile.close();
}

void CCmdEMMSendData::doExecute()
{
    if (mData.empty()) {
        notifyFailed();
        return;
    }
    std::string bytes;
    for (std::size_t i = 0; i + 1 < mData.size(); ++i)
        bytes += static_cast<char>(mData[i] & 0xFF);
    request(bytes, 1, mTimeoutMs);
}

void CCmdEMMSendData::evaluate(const std::string& answer)
{
    finish(answer.size() == 1 && byteAt(answer, 0) == (mData.back() & 0xFF));
}

void CCmdEMMWaitCmdConfirmation::doExecute()
{
    if (mErrorCode > kLongestErrorCode) {
        traceText(TCSI::eTraceError, "ErrorCode not possible: " + std::to_string(mErrorCode));
        notifyFailed();
        return;
    }
    const std::int32_t numberBytes = mErrorCode > 0 ? mErrorCode : 0;
    request(std::string(), numberBytes + 1, mTimeoutMs);
}

void CCmdEMMWaitCmdConfirmation::evaluate(const std::string& answer)
{
    if (answer.empty() || answer.substr(0, 1) != mExpectedResponse) {
        finish(false);
        return;
    }
    std::uint32_t error = 0;
    for (std::int32_t i = 1; i <= mErrorCode && static_cast<std::size_t>(i) < answer.size(); ++i)
        error = (error << 8) | byteAt(answer, static_cast<std::size_t>(i));
    if (error != 0)
        CEbyModule::getInstance().traceModuleError(static_cast<std::int32_t>(error));
    finish(error == 0);
}

void CCmdEMMCheckMinFWVersion::doExecute()
{
    std::string version;
    std::int32_t last = 0;
    bool read = getModuleVersion(version) && version.size() > 7;
    if (read) {
        const char* begin = version.data() + 7;
        const char* end = version.data() + version.size();
        const auto [stop, error] = std::from_chars(begin, end, last);
        read = error == std::errc() && stop != begin;
    }
    if (read && last >= mVersionNr)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdEMMUpdateFirmwareVersion::prepare()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
}

void CCmdEMMUpdateFirmwareVersion::doExecute()
{
    if (!mFile.isOpen())
        mFile.open(mFileName);
    if (!mFile.isOpen()) {
        notifyFailed();
        return;
    }
    std::string fileVersion;
    if (!mFile.readVersion(fileVersion)) {
        traceText(TCSI::eTraceError, "Unable to read firmware version-nr. from flash-memory");
        notifyFailed();
        return;
    }
    std::string moduleVersion;
    if (!getModuleVersion(moduleVersion)) {
        notifyFailed();
        return;
    }
    const std::string f = fileVersion.substr(1);
    const std::string m = moduleVersion.substr(1);
    if (m.rfind("FF", 0) == 0 || f == m)
        notifyFailed();
    else
        notifySuccessful();
}

} // namespace EMMCmdNG
