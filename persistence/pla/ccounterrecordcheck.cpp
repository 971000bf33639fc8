#include "persistence/pla/ccounterrecordcheck.h"

#include "frame/bti/stringhelpers.h"
#include "persistence/pla/platrace.h"

#include <bit>

namespace PLA {

static_assert(std::endian::native == std::endian::little, "the record is kept little-endian");

namespace {
    constexpr std::uint32_t kVersionMask = 0xF0000000u;
    constexpr std::uint32_t kCrcMask = 0xFF000000u;
    constexpr int kVersionShift = 28;
    constexpr int kCrcShift = 24;
} // namespace

bool CCounterRecordCheck::isPlausible(const TCounterRecord& record)
{
    for (std::uint32_t word : record)
        if (word >= 0x10000000u)
            return false;
    return record[1] < 0x01000000u;
}

std::uint8_t CCounterRecordCheck::crcOf(const TCounterRecord& record) const
{
    return BTI::crc8(mCrcStart, record.data(), sizeof(record));
}

bool CCounterRecordCheck::stamp(TCounterRecord& record) const
{
    if (!isPlausible(record))
        return false;
    const std::uint8_t crc = crcOf(record);
    record[0] = (record[0] & ~kVersionMask) | (static_cast<std::uint32_t>(mVersion) << kVersionShift);
    record[1] = (record[1] & ~kCrcMask) | (static_cast<std::uint32_t>(crc) << kCrcShift);
    return true;
}

bool CCounterRecordCheck::verify(TCounterRecord& record) const
{
    if ((record[0] >> kVersionShift) != mVersion) {
        traceText(TCSI::eTraceWarning, "Stitch counter and operation time without CRC. Changes at next write cycle.");
        return isPlausible(record);
    }
    const auto saved = static_cast<std::uint8_t>(record[1] >> kCrcShift);
    record[1] &= ~kCrcMask;
    record[0] &= ~kVersionMask;
    return crcOf(record) == saved;
}

} // namespace PLA
