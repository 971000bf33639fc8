#include "io/pfe/csimiicdevice.h"

#include "io/pfe/pfetrace.h"
#include "io/pfei/iregistry.h"
#include "platform/os/PathMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace PFE {

namespace {

    // "EEPROM" in the data folder (the working directory of the simulator).
    std::string filePath()
    {
        const auto path = platform::os::toNativePath(std::string("V:\\") + CSimIIcDevice::kFileName);
        return path ? path->string() : std::string();
    }

    bool usable(std::uint32_t address, const void* buffer, std::int32_t length)
    {
        return buffer != nullptr && length > 0 && address < static_cast<std::uint32_t>(CSimIIcDevice::kSize);
    }

} // namespace

CSimIIcDevice::CSimIIcDevice() { mCache.fill(0xFF); }

bool CSimIIcDevice::readFile(std::uint32_t address, std::uint8_t* buffer, std::int32_t length)
{
    const std::string path = filePath();
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool read = std::fseek(file, static_cast<long>(address), SEEK_SET) == 0;
    if (read)
        read = std::fread(buffer, 1, static_cast<std::size_t>(length), file) == static_cast<std::size_t>(length);
    std::fclose(file);
    return read;
}

bool CSimIIcDevice::writeFile(std::uint32_t address, const std::uint8_t* data, std::int32_t length)
{
    const std::string path = filePath();
    if (path.empty())
        return false;
    // The image is written whole beside the file and then renamed over it:
    // a full disk or a kill leaves the last image as it was.
    std::vector<std::uint8_t> image;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buffer[kSize];
        image.assign(buffer, buffer + std::fread(buffer, 1, sizeof buffer, file));
        std::fclose(file);
    }
    const std::size_t end = static_cast<std::size_t>(address) + static_cast<std::size_t>(length);
    if (image.size() < end)
        image.resize(end, 0);
    std::memcpy(image.data() + address, data, static_cast<std::size_t>(length));
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr;
    if (written) {
        written = std::fwrite(image.data(), 1, image.size(), file) == image.size() && std::fflush(file) == 0
            && fsync(fileno(file)) == 0;
        written = std::fclose(file) == 0 && written;
    }
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        traceText(TCSI::eTraceError, "the EEPROM file " + path + " cannot be written");
    }
    return written;
}

bool CSimIIcDevice::readStore(std::uint32_t address, std::uint8_t* buffer, std::int32_t length)
{
    PFEI::IRegistry* registry = PFEI::IRegistry::getInstance();
    if (registry == nullptr)
        return false;
    if (address >= static_cast<std::uint32_t>(kBlockSize))
        return registry->readEeprom(address, buffer, length);
    if (!mCacheLoaded)
        mCacheLoaded = registry->readEeprom(0, mCache.data(), kBlockSize);
    if (!mCacheLoaded)
        return false;
    // A read that runs past the block takes what the cache holds and the
    // rest from the request stored at 256, or erased bytes.
    const auto inBlock = std::min<std::int32_t>(length, kBlockSize - static_cast<std::int32_t>(address));
    std::memcpy(buffer, mCache.data() + address, static_cast<std::size_t>(inBlock));
    if (inBlock < length) {
        std::uint8_t* rest = buffer + inBlock;
        const std::int32_t restLength = length - inBlock;
        std::vector<std::uint8_t> above(static_cast<std::size_t>(restLength), 0xFF);
        registry->readEeprom(static_cast<std::uint32_t>(kBlockSize), above.data(), restLength);
        std::memcpy(rest, above.data(), above.size());
    }
    return true;
}

void CSimIIcDevice::writeStore(std::uint32_t address, const std::uint8_t* data, std::int32_t length)
{
    PFEI::IRegistry* registry = PFEI::IRegistry::getInstance();
    if (address >= static_cast<std::uint32_t>(kBlockSize)) {
        if (registry != nullptr)
            registry->writeEeprom(address, data, length);
        return;
    }
    if (address + static_cast<std::uint32_t>(length) > static_cast<std::uint32_t>(kBlockSize))
        return;
    std::memcpy(mCache.data() + address, data, static_cast<std::size_t>(length));
    if (registry != nullptr)
        registry->writeEeprom(0, mCache.data(), kBlockSize);
}

void CSimIIcDevice::read(
    std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback)
{
    if (usable(address, buffer, length)) {
        std::lock_guard<std::mutex> guard(mLock);
        if (readFile(address, buffer, length)) {
            std::vector<std::uint8_t> stored(static_cast<std::size_t>(length), 0);
            readStore(address, stored.data(), length);
            if (std::memcmp(stored.data(), buffer, stored.size()) != 0)
                writeStore(address, buffer, length);
        } else {
            readStore(address, buffer, length);
            writeFile(address, buffer, length);
        }
    }
    if (callback != nullptr)
        callback->onReadDone();
}

void CSimIIcDevice::write(
    std::uint32_t address, const std::uint8_t* data, std::int32_t length, IOPI::IStreamerClientCB* callback)
{
    if (usable(address, data, length)) {
        std::lock_guard<std::mutex> guard(mLock);
        // A write the file did not take is failed, and the mirror keeps
        // what the file holds.
        if (!writeFile(address, data, length)) {
            if (callback != nullptr)
                callback->onStreamError(1);
            return;
        }
        writeStore(address, data, length);
    }
    if (callback != nullptr)
        callback->onWriteDone();
}

} // namespace PFE
