#pragma once

#include "embroidery/emmcmdng/cfirmwarefile.h"
#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EMMCmdNG {

// What the flash write and read share: the firmware file taken block by
// block, the bootloader exchange one request at a time with a timer per
// request, and their chart, which runs on the session's thread:
//   ReadyForCmd -> ExecutingCmd { SendBootloaderCmd, SendStartAddress,
//   the block step }, back to ready at a refusal, a timeout or a cancel.
// A block size the count byte cannot carry (outside 2..512) or an odd one,
// which would shift every later block, fails before anything is sent.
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

    std::string mFileName;
    std::int32_t mBlockSize = 0;
    std::int32_t mTimeoutMs = 0;

protected:
    // The names of the chart's states; the step names are traced on entry
    // when traced is set.
    struct SNames {
        const char* ready;
        const char* executing;
        const char* command;
        const char* address;
        const char* block;
        bool traced;
    };
    // What the block step's event leads to.
    enum class EStep { eNotMine, eStay, eNextBlock, eSucceed, eFail };

    CFlashAccess(CMDI::ICmd& command, const SNames& names, const char* commandPair);

    // Checks, opens the file when needed and puts it after the version
    // text; false when the command failed.
    bool start();
    // From the flash start, the first step.
    void run();
    void prepareFile();
    void bindToSession();
    void cancelAccess();
    // One request with its timer.
    void sendStep(const std::string& bytes, std::int32_t responseSize);
    void end(bool successful);
    void raise(OMEvent* ev);
    // Before the derived parts go: no step runs any more.
    void stopChart();

    // The block step: its entry and its events.
    virtual void enterBlockStep() = 0;
    virtual EStep onBlockStepEvent(const OMEvent& ev) = 0;
    // The matching answer, the timer stopped.
    virtual void onAnswer(const std::string& answer) = 0;
    virtual void onTimedOut() {}

    CMDI::ICmd& mCommand;
    CFirmwareFile mFile;
    std::uint32_t mAddress = kFlashStart;
    std::int32_t mRequestId = -1;

private:
    struct Chart;

    void listen(bool on);
    void sendCommandPair();
    void sendAddress();
    void toReady();

    SNames mNames;
    const char* mCommandPair;
    OMChartPtr<Chart> mChart;
};

// A flash command class: its attributes and its framework calls.
template <class Derived> class CFlashCmd : public CMDI::CTypedCmd<Derived>, public CFlashAccess {
public:
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::string>("FileName", &Derived::mFileName),
            CMDI::attribute<Derived, std::int32_t>("BlockSize", &Derived::mBlockSize),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }

    ~CFlashCmd() override { stopChart(); }

    void prepare() override { prepareFile(); }
    void onCancel() override { cancelAccess(); }
    void onSessionSet() override { bindToSession(); }

protected:
    CFlashCmd(const SNames& names, const char* commandPair)
        : CFlashAccess(static_cast<CMDI::ICmd&>(*this), names, commandPair)
    {
    }
};

// Writes the firmware file's image into the module's flash from 0x8000000
// through the bootloader's Write Memory, block by block.
class CCmdEMMWriteToFlashMemory : public CFlashCmd<CCmdEMMWriteToFlashMemory> {
public:
    ZEL_COMMAND(CCmdEMMWriteToFlashMemory)

    CCmdEMMWriteToFlashMemory();

    void doExecute() override;

private:
    void enterBlockStep() override;
    EStep onBlockStepEvent(const OMEvent& ev) override;
    void onAnswer(const std::string& answer) override;
    void onTimedOut() override;
};

// Reads the module's flash from 0x8000000 through the bootloader's Read
// Memory and compares it with the firmware file's image, block by block.
// Each block is read from the file before its Read Memory goes out, so the
// file's end at a block boundary asks the module for nothing.
class CCmdEMMReadFromFlashMemory : public CFlashCmd<CCmdEMMReadFromFlashMemory> {
public:
    ZEL_COMMAND(CCmdEMMReadFromFlashMemory)

    CCmdEMMReadFromFlashMemory();

    void doExecute() override;

private:
    void enterBlockStep() override;
    EStep onBlockStepEvent(const OMEvent& ev) override;
    void onAnswer(const std::string& answer) override;
    // The next block of the file as the expected one; false when the file
    // gave no byte.
    bool readExpected();

    std::vector<std::uint8_t> mExpected;
    std::string mReceived;
};

} // namespace EMMCmdNG
