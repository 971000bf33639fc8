#pragma once

#include "io/iopi/iiicdevice.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace PFE {

// The emulated I2C EEPROM behind "IO_IicDevice". Its master copy is the
// file "EEPROM" in the data folder, mirrored in the registry store: the
// first 256 bytes as one block (cached here), above that one value per
// write request. Every operation completes, and calls its callback, before
// it returns; a write the file did not take reports a stream error.
class CSimIIcDevice : public IOPI::IIicDevice {
public:
    static constexpr std::int32_t kSize = 4096;
    static constexpr std::int32_t kBlockSize = 256;
    static constexpr const char* kFileName = "EEPROM";

    CSimIIcDevice();

    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getSize() override { return kSize; }
    void transfer(std::uint8_t*, std::int32_t, IOPI::IStreamerClientCB*) override {}
    // The file's bytes; a store that differs is rewritten. Without a file
    // the store's bytes are answered and the file is seeded with them.
    void read(
        std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback) override;
    void write(std::uint32_t address, const std::uint8_t* data, std::int32_t length,
        IOPI::IStreamerClientCB* callback) override;

    bool readFile(std::uint32_t address, std::uint8_t* buffer, std::int32_t length);
    // False, with a line, when the file was not replaced whole.
    bool writeFile(std::uint32_t address, const std::uint8_t* data, std::int32_t length);
    bool readStore(std::uint32_t address, std::uint8_t* buffer, std::int32_t length);
    void writeStore(std::uint32_t address, const std::uint8_t* data, std::int32_t length);

private:
    std::mutex mLock;
    bool mCacheLoaded = false;
    std::array<std::uint8_t, kBlockSize> mCache;
};

} // namespace PFE
