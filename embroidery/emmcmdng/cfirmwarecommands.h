#pragma once

#include "embroidery/emmcmdng/cfirmwarefile.h"
#include "embroidery/emmcmdng/cmodulerequestcmd.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EMMCmdNG {

// Sends the firmware file's image to the running module application in
// "P" frames: the address, one block and a check byte that makes the
// frame's sum 0. The module acknowledges each frame; 0xD0 asks to wait for
// its next byte. A block size below 2 or odd, which would shift every later
// block, fails before anything is sent.
class CCmdEMMSendFileData : public CMDI::CTypedCmd<CCmdEMMSendFileData>,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                            public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
public:
    ZEL_COMMAND(CCmdEMMSendFileData)

    // The largest frame body the link's buffers carry.
    static constexpr std::int32_t kLargestBlock = 8192;

    static auto attributes()
    {
        using C = CCmdEMMSendFileData;
        return std::make_tuple(CMDI::attribute("FileName", &C::mFileName), CMDI::attribute("BlockSize", &C::mBlockSize),
            CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    CCmdEMMSendFileData();

    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    // The frame of a block at an address.
    static std::string frameOf(std::uint32_t address, const std::vector<std::uint8_t>& block);

    std::string mFileName;
    std::int32_t mBlockSize = 0;
    std::int32_t mTimeoutMs = 0;

private:
    void listen(bool on);
    void sendRequest(const std::string& bytes);
    void sendNextFrame();
    void end(bool successful);

    CFirmwareFile mFile;
    std::uint32_t mAddress = 0;
    std::int32_t mRequestId = -1;
};

// Sends the low bytes of all "Data" numbers but the last and succeeds when
// the answer is the last one's low byte.
class CCmdEMMSendData : public CModuleRequestCmd<CCmdEMMSendData> {
public:
    ZEL_COMMAND(CCmdEMMSendData)

    static auto attributes()
    {
        using C = CCmdEMMSendData;
        return std::make_tuple(CMDI::attribute("Data", &C::mData), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    void doExecute() override;
    void evaluate(const std::string& answer);

    std::vector<std::uint32_t> mData;
    std::int32_t mTimeoutMs = 1;
};

// Waits for the module's confirmation byte and the error number of
// "ErrorCode" bytes after it (big-endian); an error number is traced with
// its text and fails the command.
class CCmdEMMWaitCmdConfirmation : public CModuleRequestCmd<CCmdEMMWaitCmdConfirmation> {
public:
    ZEL_COMMAND(CCmdEMMWaitCmdConfirmation)

    // More bytes than a 32-bit error number holds are refused.
    static constexpr std::int32_t kLongestErrorCode = 4;

    static auto attributes()
    {
        using C = CCmdEMMWaitCmdConfirmation;
        return std::make_tuple(CMDI::attribute("ExpectedResponse", &C::mExpectedResponse),
            CMDI::attribute("ErrorCode", &C::mErrorCode), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    void doExecute() override;
    void evaluate(const std::string& answer);

    std::string mExpectedResponse;
    std::int32_t mErrorCode = 0;
    std::int32_t mTimeoutMs = 1;
};

// Succeeds when the last component of the module's firmware version is at
// least "VersionNr".
class CCmdEMMCheckMinFWVersion : public CMDI::CTypedCmd<CCmdEMMCheckMinFWVersion> {
public:
    ZEL_COMMAND(CCmdEMMCheckMinFWVersion)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("VersionNr", &CCmdEMMCheckMinFWVersion::mVersionNr));
    }

    void doExecute() override;

    std::int32_t mVersionNr = -1;
};

// The decision whether to download a firmware file: success when its
// version differs from the module's, failure to keep the firmware (also for
// a module whose version begins with "FF").
class CCmdEMMUpdateFirmwareVersion : public CMDI::CTypedCmd<CCmdEMMUpdateFirmwareVersion> {
public:
    ZEL_COMMAND(CCmdEMMUpdateFirmwareVersion)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("FileName", &CCmdEMMUpdateFirmwareVersion::mFileName));
    }

    void doExecute() override;
    void prepare() override;
    void onCancel() override { mFile.close(); }

    std::string mFileName;

private:
    CFirmwareFile mFile;
};

// The module's version text, latest published; false when it has none.
bool getModuleVersion(std::string& version);

} // namespace EMMCmdNG
