#pragma once

#include "io/iopi/iiicdevice.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "oxf/OMProtected.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/pla/ccounterrecordcheck.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class OMOSEventFlag;

namespace PLA {

// The machine's 4096-byte EEPROM behind the I2C IO point "IO_IicDevice":
// magic and layout version, header words 0 to 62 (among them the serial
// number), the counter record with its backup, the deflated parameter
// image, the service-data area and a trailer formatting never touches. The
// image is checked, and formatted when foreign, on the first operation.
// Every operation answers a bool; only raw transfers that fail three times
// raise a hardware error through the exception manager.
class CEepromDevice : public FSAI::IEepromDevice, public IOPI::IStreamerClientCB, public PDOI::IPowerDownCB {
public:
    static constexpr std::int32_t kSize = 4096;
    static constexpr std::int32_t kLayoutVersion = 1;
    static constexpr std::int32_t kHeaderStart = 8;
    static constexpr std::int32_t kHeaderWords = 63;
    static constexpr std::int32_t kParamLengthAddress = 256;
    static constexpr std::int32_t kParamDataAddress = 260;
    static constexpr std::int32_t kServiceDataStart = 2496;
    static constexpr std::int32_t kTrailerStart = 4080;
    static constexpr std::int32_t kTrailerSize = 16;
    static constexpr std::int32_t kCounterRecordAddress = 24;
    static constexpr std::int32_t kCounterBackupAddress = 88;
    static constexpr std::int32_t kRetries = 3;
    static constexpr std::int32_t kRetryDelayMs = 10;
    // How long a transfer may take before it counts as failed.
    static constexpr int kTransferTimeoutMs = 1000;
    static constexpr const char* kIoPointName = "IO_IicDevice";

    CEepromDevice();
    ~CEepromDevice() override;

    bool format() override;
    std::int32_t getSize() override { return kSize; }
    bool readHeaderWord(std::int32_t index, std::uint32_t& value) override;
    bool readParamData(std::string& data) override;
    bool readRaw(std::int32_t address, void* buffer, std::int32_t count) override;
    bool readSerialNumber(std::uint32_t& value) override;
    bool readServiceData(std::int32_t offset, std::string& data, std::int32_t count) override;
    bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime& record) override;
    bool readTrailer(std::string& data) override;
    bool writeHeaderWord(std::int32_t index, std::uint32_t value) override;
    bool writeParamData(const std::string& data) override;
    bool writeRaw(std::int32_t address, const void* data, std::int32_t count) override;
    bool writeSerialNumber(std::uint32_t value) override;
    bool writeServiceData(std::int32_t offset, const std::string& data) override;
    bool writeStitchCounterAndOperatingTime(
        const FSAI::CStitchCounterAndOperatingTime& record, bool withBackup) override;
    OMProtected& getLock() { return mMutex; }

    // Transfer completion, from the I2C device's thread.
    void onStreamError(std::int32_t) override { complete(false); }
    void onReadDone() override { complete(true); }
    void onWriteDone() override { complete(true); }

    // Power-down: from then on only raw transfers and the counter record
    // work; parameter writes are skipped with success.
    std::int32_t getPriority() override { return 6; }
    OMThread* getThread() override { return nullptr; }
    void onPowerDown() override { mPowerDown.store(true); }

    // The counter record as callers see it, and back.
    static TCounterRecord toRecord(const FSAI::CStitchCounterAndOperatingTime& counters);
    static FSAI::CStitchCounterAndOperatingTime fromRecord(const TCounterRecord& record);

private:
    // One transfer handed to the I2C device, with the bytes it works on. A
    // transfer whose wait ran out stays queued, with its bytes, until its
    // late completion arrives, so that the device never writes into memory
    // that is gone; completions come in the order the transfers started.
    struct CTransfer {
        std::vector<std::uint8_t> bytes;
        bool done = false;
        bool succeeded = false;
        bool abandoned = false;
    };

    bool connect();
    bool checkLayout();
    bool initialise(bool magicIntact);
    bool transfer(bool write, std::int32_t address, void* buffer, std::int32_t count);
    bool transferOnce(bool write, std::int32_t address, std::uint8_t* buffer, std::int32_t count);
    void complete(bool succeeded);
    bool readWord(std::int32_t address, std::uint32_t& value);
    bool writeWord(std::int32_t address, std::uint32_t value);
    bool isHeaderIndex(std::int32_t index, const char* operation);
    bool isServiceRange(std::int32_t offset, std::int32_t count, const char* refusal);
    bool readRecord(std::int32_t address, TCounterRecord& record);
    bool writeRecord(std::int32_t address, const TCounterRecord& record);
    enum EParamRead { eParamRead, eParamReadFailed, eNoParamData };
    EParamRead readParamDataOnce(std::string& data);
    bool writeParamDataOnce(const std::string& deflated);
    static void delay(std::int32_t ms);

    OMProtected mMutex;
    OMOSEventFlag* mFlag = nullptr;
    IOPI::IIicDevice* mDevice = nullptr;
    bool mPowerDownRegistered = false;
    std::atomic<bool> mLayoutValid { false };
    std::atomic<bool> mPowerDown { false };
    const CCounterRecordCheck mRecordCheck { 15, 255 };

    std::mutex mTransferLock;
    std::deque<std::shared_ptr<CTransfer>> mTransfers;
};

} // namespace PLA
