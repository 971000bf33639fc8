#pragma once

#include "embroidery/emmcmdng/cfirmwarefile.h"
#include "embroidery/emmcmdng/cmodulerequestcmd.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EMMCmdNG {

// What the flash write and read share: the firmware file taken block by
// block, the bootloader exchange one request at a time with a timer per
// request, and the chart, which runs on the session's thread. A block size
// the count byte cannot carry (outside 2..512) or an odd one, which would
// shift every later block, fails before anything is sent.
class CFlashAccess : public OMReactive,
                     public MSGI::CMsgTimer::CMsgTimerReceiver,
                     public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                     public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
public:
    static constexpr std::uint32_t kFlashStart = 0x8000000;
    static constexpr std::uint8_t kAck = 0x79;
    static constexpr std::int32_t kLargestBlock = 512;

    ~CFlashAccess() override;

    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    std::uint32_t getAddress() const { return mAddress; }
    std::int32_t getRequestId() const { return mRequestId; }

    std::string mFileName;
    std::int32_t mBlockSize = 0;
    std::int32_t mTimeoutMs = 0;

protected:
    explicit CFlashAccess(CMDI::ICmd& command);

    // Checks, opens the file when needed and puts it after the version
    // text; false when the command failed.
    bool start();
    void bindToSession();
    void listen(bool on);
    void cancelAccess();
    // One request with its timer.
    void sendStep(const std::string& bytes, std::int32_t responseSize);
    // The address, most significant byte first, and their XOR.
    std::string addressBytes() const;
    void end(bool successful);

    // The matching answer, the timer stopped.
    virtual void onAnswer(const std::string& answer) = 0;
    // Leaves the chart's current state for the ready one, without action.
    virtual void toReady() = 0;
    virtual void onTimedOut() {}

    CMDI::ICmd& mCommand;
    CFirmwareFile mFile;
    std::uint32_t mAddress = kFlashStart;
    std::int32_t mRequestId = -1;
};

// Writes the firmware file's image into the module's flash from 0x8000000
// through the bootloader's Write Memory, block by block.
class CCmdEMMWriteToFlashMemory : public CMDI::CTypedCmd<CCmdEMMWriteToFlashMemory>, public CFlashAccess {
public:
    ZEL_COMMAND(CCmdEMMWriteToFlashMemory)

    static auto attributes()
    {
        using C = CCmdEMMWriteToFlashMemory;
        return std::make_tuple(CMDI::attribute<C, std::string>("FileName", &C::mFileName),
            CMDI::attribute<C, std::int32_t>("BlockSize", &C::mBlockSize),
            CMDI::attribute<C, std::int32_t>("TimeoutMs", &C::mTimeoutMs));
    }

    CCmdEMMWriteToFlashMemory();
    ~CCmdEMMWriteToFlashMemory() override;

    void doExecute() override;
    void prepare() override;
    void onCancel() override { cancelAccess(); }
    void onSessionSet() override { bindToSession(); }

    bool isReady() const;
    // The active state's name.
    const char* getStateName() const;

private:
    struct Chart;

    void onAnswer(const std::string& answer) override;
    void toReady() override;
    void onTimedOut() override;
    void sendBlock();

    OMChartPtr<Chart> mChart;
};

// Reads the module's flash from 0x8000000 through the bootloader's Read
// Memory and compares it with the firmware file's image, block by block.
class CCmdEMMReadFromFlashMemory : public CMDI::CTypedCmd<CCmdEMMReadFromFlashMemory>, public CFlashAccess {
public:
    ZEL_COMMAND(CCmdEMMReadFromFlashMemory)

    static auto attributes()
    {
        using C = CCmdEMMReadFromFlashMemory;
        return std::make_tuple(CMDI::attribute<C, std::string>("FileName", &C::mFileName),
            CMDI::attribute<C, std::int32_t>("BlockSize", &C::mBlockSize),
            CMDI::attribute<C, std::int32_t>("TimeoutMs", &C::mTimeoutMs));
    }

    CCmdEMMReadFromFlashMemory();
    ~CCmdEMMReadFromFlashMemory() override;

    void doExecute() override;
    void prepare() override;
    void onCancel() override { cancelAccess(); }
    void onSessionSet() override { bindToSession(); }

    bool isReady() const;
    const char* getStateName() const;

private:
    struct Chart;

    void onAnswer(const std::string& answer) override;
    void toReady() override;
    // The next block of the file as the expected one; false when the file
    // gave no byte.
    bool readExpected();
    // Asks for as many bytes as the expected block holds.
    void requestBlock();
    void compareBlocks();

    std::vector<std::uint8_t> mExpected;
    std::string mReceived;
    OMChartPtr<Chart> mChart;
};

} // namespace EMMCmdNG
