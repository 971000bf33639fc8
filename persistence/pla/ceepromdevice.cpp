#include "persistence/pla/ceepromdevice.h"

#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "oxf/OMOSFactory.h"
#include "persistence/pla/cdeflatebufferwriter.h"
#include "persistence/pla/cinflatebufferreader.h"
#include "persistence/pla/platrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace PLA {

static_assert(std::endian::native == std::endian::little, "the image is kept little-endian");

namespace {

    constexpr char kMagic[] = "VELMORA";
    constexpr std::int32_t kMagicLength = 7;
    constexpr std::uint32_t kWriting = 0xFFFFFFFFu;
    // The length word of an image that holds no parameter data: a write never
    // leaves it, so it cannot stand for a write that was cut short.
    constexpr std::uint32_t kNoParamData = 0;
    // The parameter area ends where the service data begin.
    constexpr std::int32_t kParamAreaSize = CEepromDevice::kServiceDataStart - CEepromDevice::kParamDataAddress;
    // Header word 13 after formatting.
    constexpr std::uint32_t kWord13 = 1;

    constexpr std::int32_t headerAddress(std::int32_t index) { return CEepromDevice::kHeaderStart + 4 * index; }

} // namespace

CEepromDevice::CEepromDevice() = default;

CEepromDevice::~CEepromDevice()
{
    if (mPowerDownRegistered) {
        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
                observer->unregisterPowerDownCB(this);
    }
    delete mFlag;
}

void CEepromDevice::delay(std::int32_t ms) { OMOSFactory::instance()->delayCurrentThread(static_cast<unsigned>(ms)); }

bool CEepromDevice::connect()
{
    OMGuard guard(mMutex);
    if (mDevice == nullptr) {
        // Until the point exists every operation answers false, without a
        // trace of the registry's.
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (points != nullptr && points->hasIOPoint(kIoPointName)) {
            mDevice = IOPI::asIicDevice(points->getIOPoint(kIoPointName));
            if (mDevice != nullptr) {
                mDevice->startup();
                mDevice->enable();
            }
        }
        if (!mPowerDownRegistered) {
            PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance();
            PDOI::IPowerDownObserver* observer = manager != nullptr ? manager->getPowerDownObserver() : nullptr;
            if (observer != nullptr) {
                observer->registerPowerDownCB(this);
                mPowerDownRegistered = true;
            }
        }
    }
    if (mFlag == nullptr) {
        mFlag = OMOSFactory::instance()->createEventFlag();
        if (mFlag == nullptr)
            TCSI::assertFailed("pla\\defaultconfig\\ceepromdevice", 291);
    }
    return mDevice != nullptr && mFlag != nullptr;
}

void CEepromDevice::complete(bool succeeded)
{
    std::shared_ptr<CTransfer> transfer;
    {
        std::lock_guard<std::mutex> lock(mTransferLock);
        if (mTransfers.empty())
            return;
        transfer = mTransfers.front();
        mTransfers.pop_front();
        transfer->done = true;
        transfer->succeeded = succeeded;
        if (transfer->abandoned)
            return;
    }
    mFlag->signal();
}

bool CEepromDevice::transferOnce(bool write, std::int32_t address, std::uint8_t* buffer, std::int32_t count)
{
    auto transfer = std::make_shared<CTransfer>();
    transfer->bytes.assign(buffer, buffer + count);
    mFlag->reset();
    {
        std::lock_guard<std::mutex> lock(mTransferLock);
        mTransfers.push_back(transfer);
    }
    const auto at = static_cast<std::uint32_t>(address);
    if (write)
        mDevice->write(at, transfer->bytes.data(), count, this);
    else
        mDevice->read(at, transfer->bytes.data(), count, this);
    mFlag->wait(kTransferTimeoutMs);
    std::lock_guard<std::mutex> lock(mTransferLock);
    if (!transfer->done) {
        // Its completion may still come: the bytes stay with the queue.
        transfer->abandoned = true;
        return false;
    }
    if (transfer->succeeded && !write)
        std::memcpy(buffer, transfer->bytes.data(), static_cast<std::size_t>(count));
    return transfer->succeeded;
}

bool CEepromDevice::transfer(bool write, std::int32_t address, void* buffer, std::int32_t count)
{
    OMGuard guard(mMutex);
    if (!connect())
        return false;
    if (count == 0)
        return true;
    if (buffer == nullptr || count < 0 || address < 0 || address > kSize - count) {
        traceText(TCSI::eTraceError,
            write ? "CEepromDevice::writeRaw: trying to write behind EEPROM-Size!"
                  : "CEepromDevice::readRaw: trying to read behind EEPROM-Size!");
        return false;
    }
    const char* failed = write ? "CEepromDevice::writeRaw failed in EEProm" : "CEepromDevice::readRaw failed in EEProm";
    for (std::int32_t attempt = 0; attempt < kRetries; ++attempt) {
        if (transferOnce(write, address, static_cast<std::uint8_t*>(buffer), count))
            return true;
        delay(kRetryDelayMs);
        traceText(TCSI::eTraceError, failed);
    }
    if (!write)
        traceText(TCSI::eTraceFatalError, failed);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->raiseException(
            new EXMI::CZEL_HwError(write ? "Failed to write to EEProm" : "Failed to read from EEProm", 2));
    return false;
}

bool CEepromDevice::readRaw(std::int32_t address, void* buffer, std::int32_t count)
{
    return transfer(false, address, buffer, count);
}

bool CEepromDevice::writeRaw(std::int32_t address, const void* data, std::int32_t count)
{
    // The bytes are copied before the transfer: they are never written to.
    return transfer(true, address, const_cast<void*>(data), count);
}

bool CEepromDevice::readWord(std::int32_t address, std::uint32_t& value) { return readRaw(address, &value, 4); }

bool CEepromDevice::writeWord(std::int32_t address, std::uint32_t value) { return writeRaw(address, &value, 4); }

bool CEepromDevice::checkLayout()
{
    OMGuard guard(mMutex);
    if (mLayoutValid.load())
        return true;
    if (!connect())
        return false;
    char magic[8] = {};
    if (!readRaw(0, magic, kMagicLength)) {
        traceText(TCSI::eTraceFatalError, "CEepromDevice::checkLayout: failed to read from EERPOM!");
        return false;
    }
    const bool magicIntact = std::strcmp(magic, kMagic) == 0;
    if (magicIntact) {
        std::uint32_t version = 0;
        if (readWord(headerAddress(0), version) && version == static_cast<std::uint32_t>(kLayoutVersion)) {
            mLayoutValid.store(true);
            return true;
        }
        traceText(TCSI::eTraceError, "CEepromDevice::checkLayout: wrong Layoutversion!");
    }
    if (initialise(magicIntact)) {
        mLayoutValid.store(true);
        return true;
    }
    traceText(TCSI::eTraceFatalError, "CEepromDevice::checkLayout: failed to format EERPOM!");
    return false;
}

bool CEepromDevice::initialise(bool magicIntact)
{
    std::uint32_t kept = 0;
    if (magicIntact && !readWord(headerAddress(15), kept))
        kept = 0;
    traceText(TCSI::eTraceWarning,
        "CEepromDevice::checkLayout: invalid EEPROM-Version - EEPROM will be formatted and initialized!");
    if (!format() || !writeRaw(0, kMagic, kMagicLength))
        return false;
    char magic[8] = {};
    if (!readRaw(0, magic, kMagicLength) || std::strcmp(magic, kMagic) != 0)
        return false;
    struct CWord {
        std::int32_t index;
        std::uint32_t value;
    };
    const CWord words[] = { { 0, static_cast<std::uint32_t>(kLayoutVersion) }, { 1, 0 }, { 2, 35 }, { 3, 85 }, { 4, 0 },
        { 5, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 9, 0 }, { 10, 0 }, { 11, 0 }, { 12, 0 }, { 13, kWord13 },
        { 14, 0xFFFFFFFFu }, { 15, kept }, { 20, 0 }, { 21, 0 }, { 22, 0 }, { 23, 0 }, { 24, 0 }, { 25, 0 },
        { 26, 0 }, { 62, kNoParamData } };
    for (const CWord& word : words)
        if (!writeWord(headerAddress(word.index), word.value))
            return false;
    return true;
}

bool CEepromDevice::format()
{
    OMGuard guard(mMutex);
    if (mPowerDown.load())
        return false;
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(kTrailerStart), 0xFF);
    const bool written = writeRaw(0, blank.data(), kTrailerStart);
    // The image has no magic now: the next operation initialises it again.
    mLayoutValid.store(false);
    return written;
}

bool CEepromDevice::isHeaderIndex(std::int32_t index, const char* operation)
{
    if (index >= 0 && index < kHeaderWords)
        return true;
    traceText(TCSI::eTraceError,
        std::string("CEepromDevice::") + operation + ": invalid header index: " + std::to_string(index));
    return false;
}

bool CEepromDevice::readHeaderWord(std::int32_t index, std::uint32_t& value)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load() || !checkLayout())
        return false;
    if (index >= 4 && index <= 12)
        return false;
    if (!isHeaderIndex(index, "readHeaderWord"))
        return false;
    return readWord(headerAddress(index), value);
}

bool CEepromDevice::writeHeaderWord(std::int32_t index, std::uint32_t value)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load() || !checkLayout())
        return false;
    if (!isHeaderIndex(index, "writeHeaderWord"))
        return false;
    return writeWord(headerAddress(index), value);
}

bool CEepromDevice::readSerialNumber(std::uint32_t& value)
{
    OMGuard guard(mMutex);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (!readHeaderWord(16, first) || !readHeaderWord(16, second) || first != second)
        return false;
    value = first;
    return true;
}

bool CEepromDevice::writeSerialNumber(std::uint32_t value)
{
    OMGuard guard(mMutex);
    writeHeaderWord(16, value);
    writeHeaderWord(29, value);
    std::uint32_t read = 0;
    return readSerialNumber(read) && read == value;
}

CEepromDevice::EParamRead CEepromDevice::readParamDataOnce(std::string& data)
{
    std::uint32_t length = kWriting;
    const bool read = readWord(kParamLengthAddress, length);
    if (read && length == kNoParamData)
        return eNoParamData;
    // 0xFFFFFFFF: a write was cut short; nothing longer than the area can
    // be the image's.
    if (!read || length == kWriting || length > static_cast<std::uint32_t>(kParamAreaSize)) {
        traceText(TCSI::eTraceWarning,
            "CEepromDevice::readParamData: invalid data-size: " + std::to_string(static_cast<std::int32_t>(length))
                + " - may be dirty!");
        return eParamReadFailed;
    }
    std::vector<std::uint8_t> deflated(length);
    if (!readRaw(kParamDataAddress, deflated.data(), static_cast<std::int32_t>(length)))
        return eParamReadFailed;
    data.clear();
    CInflateBufferReader reader(deflated.data(), static_cast<std::int32_t>(length));
    reader.readString(data);
    if (!reader.isGood()) {
        data.clear();
        traceText(TCSI::eTraceError, "CEepromDevice::inflateData failed!");
        traceText(TCSI::eTraceError, "CEepromDevice::readParamData: failed to inflate data!");
        return eParamReadFailed;
    }
    return eParamRead;
}

bool CEepromDevice::readParamData(std::string& data)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load() || !checkLayout())
        return false;
    for (std::int32_t attempt = 0; attempt < kRetries; ++attempt) {
        switch (readParamDataOnce(data)) {
        case eParamRead:
            return true;
        case eNoParamData:
            // Nothing was ever stored: no data, and nothing to retry.
            return false;
        case eParamReadFailed:
            break;
        }
        delay(kRetryDelayMs);
    }
    return false;
}

bool CEepromDevice::writeParamDataOnce(const std::string& deflated)
{
    const auto length = static_cast<std::uint32_t>(deflated.size());
    return writeWord(kParamLengthAddress, kWriting)
        && writeRaw(kParamDataAddress, deflated.data(), static_cast<std::int32_t>(length))
        && writeWord(kParamLengthAddress, length);
}

bool CEepromDevice::writeParamData(const std::string& data)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load())
        return true;
    if (!checkLayout())
        return false;
    const char* overflow = "CEepromDevice::writeParamData: request to overwrite parts of Service-Data!";
    if (data.size() > static_cast<std::size_t>(kServiceDataStart - kParamLengthAddress)) {
        traceText(TCSI::eTraceError, overflow);
        return false;
    }
    std::string deflated;
    {
        CDeflateBufferWriter writer(deflated, true);
        writer.writeString(data);
        writer.finish();
        if (!writer.isGood()) {
            traceText(TCSI::eTraceError, "CEepromDevice::deflateData failed!");
            return false;
        }
    }
    // Deflated data can be longer than its input: the area bounds it too.
    if (deflated.size() > static_cast<std::size_t>(kParamAreaSize)) {
        traceText(TCSI::eTraceError, overflow);
        return false;
    }
    for (std::int32_t attempt = 0; attempt < kRetries; ++attempt) {
        if (writeParamDataOnce(deflated))
            return true;
        delay(kRetryDelayMs);
    }
    return false;
}

bool CEepromDevice::isServiceRange(std::int32_t offset, std::int32_t count, const char* refusal)
{
    if (offset >= 0 && count >= 0 && offset <= kTrailerStart - kServiceDataStart - count)
        return true;
    traceText(TCSI::eTraceError, refusal);
    return false;
}

bool CEepromDevice::readServiceData(std::int32_t offset, std::string& data, std::int32_t count)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load() || !checkLayout())
        return false;
    if (!isServiceRange(offset, count, "CEepromDevice::readServiceData: request to read behind Service-Data!"))
        return false;
    data.resize(static_cast<std::size_t>(count));
    return readRaw(kServiceDataStart + offset, data.data(), count);
}

bool CEepromDevice::writeServiceData(std::int32_t offset, const std::string& data)
{
    OMGuard guard(mMutex);
    if (mPowerDown.load() || !checkLayout())
        return false;
    // Longer than the image: refused below like any write into the trailer.
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(data.size(), kSize + 1));
    if (!isServiceRange(offset, count, "CEepromDevice::writeServiceData: request to overwrite the Trailer!"))
        return false;
    return writeRaw(kServiceDataStart + offset, data.data(), count);
}

bool CEepromDevice::readTrailer(std::string& data)
{
    OMGuard guard(mMutex);
    if (!checkLayout())
        return false;
    data.resize(kTrailerSize);
    return readRaw(kTrailerStart, data.data(), kTrailerSize);
}

TCounterRecord CEepromDevice::toRecord(const FSAI::CStitchCounterAndOperatingTime& c)
{
    return { c.timePowerOn, c.timeSewing, c.timeEmbroidery, c.timeVsr, c.stitchesSewing, c.stitchesEmbroidery,
        c.stitchesVsr, c.maintenanceMark, c.lubricationMark };
}

FSAI::CStitchCounterAndOperatingTime CEepromDevice::fromRecord(const TCounterRecord& r)
{
    FSAI::CStitchCounterAndOperatingTime c;
    c.stitchesVsr = r[6];
    c.stitchesEmbroidery = r[5];
    c.lubricationMark = r[8];
    c.maintenanceMark = r[7];
    c.stitchesSewing = r[4];
    c.timeVsr = r[3];
    c.timeEmbroidery = r[2];
    c.timePowerOn = r[0];
    c.timeSewing = r[1];
    return c;
}

bool CEepromDevice::readRecord(std::int32_t address, TCounterRecord& record)
{
    return readRaw(address, record.data(), static_cast<std::int32_t>(sizeof(record)));
}

bool CEepromDevice::writeRecord(std::int32_t address, const TCounterRecord& record)
{
    return writeRaw(address, record.data(), static_cast<std::int32_t>(sizeof(record)));
}

bool CEepromDevice::readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime& counters)
{
    OMGuard guard(mMutex);
    if (!checkLayout())
        return false;
    TCounterRecord record {};
    bool valid = false;
    for (std::int32_t attempt = 0; attempt < kRetries && !valid; ++attempt)
        valid = readRecord(kCounterRecordAddress, record) && mRecordCheck.verify(record);
    for (std::int32_t attempt = 0; attempt < kRetries && !valid; ++attempt) {
        traceText(TCSI::eTraceWarning, "Could not read stitch counter and operation time. Try read from backup");
        valid = readRecord(kCounterBackupAddress, record) && mRecordCheck.verify(record);
    }
    if (!valid) {
        traceText(TCSI::eTraceError, "Could not read stitch counter and operation time. Backup is also invalid");
        return false;
    }
    counters = fromRecord(record);
    return true;
}

bool CEepromDevice::writeStitchCounterAndOperatingTime(
    const FSAI::CStitchCounterAndOperatingTime& counters, bool withBackup)
{
    OMGuard guard(mMutex);
    if (!checkLayout())
        return false;
    const std::int32_t attempts = withBackup ? kRetries : 1;
    for (std::int32_t attempt = 0; attempt < attempts; ++attempt) {
        TCounterRecord record = toRecord(counters);
        if (!mRecordCheck.stamp(record) || !writeRecord(kCounterRecordAddress, record))
            continue;
        if (!withBackup)
            return true;
        TCounterRecord written {};
        if (!readRecord(kCounterRecordAddress, written) || !mRecordCheck.verify(written))
            continue;
        mRecordCheck.stamp(written);
        writeRecord(kCounterBackupAddress, written);
        return true;
    }
    return false;
}

} // namespace PLA
