#include "persistence/fsacmd/ccmdfsaformateeprom.h"

#include "messaging/cmdi/ccmdsession.h"
#include "persistence/fsai/ieepromdevice.h"
#include "trace/seri/cbufferedfilereader.h"
#include "trace/seri/cbufferedfilewriter.h"

#include <vector>

namespace FSACmd {

namespace {

    bool isHeaderWord(std::int32_t address) { return address >= 0 && address <= kLastHeaderWord; }

    // The whole image, read while the caller holds the lock.
    bool readImage(FSAI::IEepromDevice& device, std::vector<char>& image)
    {
        const std::int32_t size = device.getSize();
        if (size <= 0)
            return false;
        image.resize(static_cast<std::size_t>(size));
        return device.readRaw(0, image.data(), size);
    }

} // namespace

void CCmdFSAFormatEeprom::doExecute()
{
    FSAI::IEepromDevice::CAcquire hold;
    if (FSAI::IEepromDevice::exists() && FSAI::IEepromDevice::getInstance()->format())
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFSAEepromReadFixedData::doExecute()
{
    FSAI::IEepromDevice::CAcquire hold;
    std::uint32_t word = 0;
    if (!FSAI::IEepromDevice::exists() || !isHeaderWord(mAddress)
        || !FSAI::IEepromDevice::getInstance()->readHeaderWord(mAddress, word)) {
        notifyFailed();
        return;
    }
    getSession()->getVariableContext(true)->setVariable(mVariable, static_cast<double>(word));
    notifySuccessful();
}

void CCmdFSAEepromWriteFixedData::doExecute()
{
    FSAI::IEepromDevice::CAcquire hold;
    if (FSAI::IEepromDevice::exists() && isHeaderWord(mAddress)
        && FSAI::IEepromDevice::getInstance()->writeHeaderWord(mAddress, static_cast<std::uint32_t>(mData)))
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFSAEEpromBackupSave::doExecute()
{
    FSAI::IEepromDevice::CAcquire hold;
    std::vector<char> image;
    if (!FSAI::IEepromDevice::exists() || !readImage(*FSAI::IEepromDevice::getInstance(), image)) {
        notifyFailed();
        return;
    }
    bool saved = false;
    {
        SERI::CBufferedFileWriter file(0, mPath, true);
        if (file.isGood()) {
            const auto size = static_cast<std::uint32_t>(image.size());
            saved = file.writeBytes(image.data(), size) == size;
            file.flush();
            // A backup counts once every byte is in the file.
            saved = saved && file.isGood();
        }
    }
    if (saved)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFSAEEpromBackupRestore::doExecute()
{
    FSAI::IEepromDevice::CAcquire hold;
    if (!FSAI::IEepromDevice::exists()) {
        notifyFailed();
        return;
    }
    FSAI::IEepromDevice& device = *FSAI::IEepromDevice::getInstance();
    const std::int32_t size = device.getSize();
    bool restored = false;
    if (size > 0) {
        SERI::CBufferedFileReader file(mPath, std::string(), SERI::CBufferedFileReader::BINARY);
        std::vector<char> image(static_cast<std::size_t>(size) + 1);
        // One byte more than the image: a longer file is no backup of it.
        if (file.isGood()
            && file.readBytes(image.data(), static_cast<std::uint32_t>(size) + 1) == static_cast<std::uint32_t>(size))
            restored = device.writeRaw(0, image.data(), size);
    }
    if (restored)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace FSACmd
