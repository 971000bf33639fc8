#pragma once

// Small design files of every foreign format, laid out record by record as
// the readers expect them: for the reader tests, the fuzz seeds and the
// benchmarks.

#include "embroidery/uepexp/threadpalettes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UEPExp::test {

using Bytes = std::vector<std::uint8_t>;

// One relative record: a needle stitch, a jump, or a colour change.
struct Move {
    enum Kind { eStitch, eJump, eColour };
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    Kind kind = eStitch;
};
using Moves = std::vector<Move>;

// Moves of at most 121 per axis and record, then the end record.
Bytes dstFile(const Moves& moves);
// A header announcing the colours and the moves, then both; moves fit a signed byte.
Bytes jefFile(const std::vector<std::int32_t>& colours, const Moves& moves);
Bytes sewFile(const std::vector<std::int16_t>& colours, const Moves& moves);
// Moves in the file's own y direction (down); colours are palette indices.
Bytes pecFile(const std::vector<std::uint8_t>& colours, const Moves& moves);
Bytes pesFile(std::uint32_t blockOffset, const std::vector<std::uint8_t>& colours, const Moves& moves);
// The PEC records alone, ending with FF 00.
Bytes pecRecords(const Moves& moves);

// One PCS record: absolute coordinates and its flag byte.
struct PcsRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t flags = 0;
};
Bytes pcsFile(const std::vector<CThreadColour>& colours, const std::vector<PcsRecord>& records);
// Moves of at most 124 per axis; a colour change is the code 7F 08.
Bytes xxxFile(const std::vector<CThreadColour>& colours, const Moves& moves);

// A long design of a format, count records of stitches with a colour change
// every 1000 records, as the benchmarks read it.
Moves longDesign(std::int32_t count);

} // namespace UEPExp::test
