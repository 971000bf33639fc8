#pragma once

#include <array>
#include <cstdint>

namespace PLA {

// The stitch counters and operating times as the EEPROM keeps them: nine
// 32-bit words; bits 28-31 of word 0 hold the record version and the top
// byte of word 1 (byte 7 of the record) its CRC-8.
using TCounterRecord = std::array<std::uint32_t, 9>;

// Stamps and verifies counter records.
class CCounterRecordCheck {
public:
    CCounterRecordCheck(std::uint8_t version, std::uint8_t crcStart)
        : mVersion(version)
        , mCrcStart(crcStart)
    {
    }

    // Every word below 2^28 and word 1 below 2^24, so that its top byte is
    // free for the CRC.
    static bool isPlausible(const TCounterRecord& record);
    // Puts the version and the CRC into a plausible record; false (and the
    // record unchanged) otherwise.
    bool stamp(TCounterRecord& record) const;
    // A stamped record loses version and CRC and answers whether the CRC
    // matched; an unstamped one is traced and answers whether it is
    // plausible.
    bool verify(TCounterRecord& record) const;

private:
    std::uint8_t crcOf(const TCounterRecord& record) const;

    std::uint8_t mVersion;
    std::uint8_t mCrcStart;
};

} // namespace PLA
