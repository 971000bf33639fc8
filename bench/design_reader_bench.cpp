// The design file readers against a baseline: for each format a design of
// 100,000 stitch records (made here from the formats' record layouts) is
// read into a design, and in the same run the same file's bytes are read
// through the same object reader and decoded by a minimal loop into a plain
// array of points. The closing summary gives three interleaved rounds of
// each (min, median and max milliseconds per read) and the ratio of the
// medians.

#include <benchmark/benchmark.h>

#include "embroidery/testing/designfiles.h"
#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepexp/cdstdesign.h"
#include "embroidery/uepexp/cjefdesign.h"
#include "embroidery/uepexp/cpcsdesign.h"
#include "embroidery/uepexp/cpesdesign.h"
#include "embroidery/uepexp/csewdesign.h"
#include "embroidery/uepexp/cxxxdesign.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using UEPExp::test::Bytes;
using UEPExp::test::Move;
using UEPExp::test::Moves;

// Sizes the generated designs, the baseline's reserve and the reported item rate alike.
constexpr std::int32_t kRecords = 100000;

struct CPoint {
    float x, y;
    // 0 for a plain stitch, 1 where the decoder found a flag or escape that marks the record
    // otherwise.
    std::uint8_t type;
};

// The file's bytes as the readers get them: through the object reader.
Bytes readAll(const Bytes& file)
{
    // Copies the bytes out on every call, so the baseline carries the cost of the object reader as
    // well as that of decoding.
    SERI::CBinaryBufferReader buffer(file.data(), static_cast<std::int32_t>(file.size()));
    SERI::CByteStream2Obj stream(&buffer);
    Bytes bytes(file.size());
    stream.readRaw(reinterpret_cast<char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

// ---- minimal decoders, one per format

std::size_t decodeDst(const Bytes& b, std::vector<CPoint>& out)
{
    // Records hold displacements, so the position is a running sum.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Weight of each bit, by byte and bit number. X counts up from bit 0 and Y down from bit 7, so
    // a first byte of 0x05 gives x + 1 + 9 = 10 and 0x80 gives y + 1. The zeros in the third row
    // keep that byte's flag bits from moving the position.
    static const int kX[3][4] = { { 1, -1, 9, -9 }, { 3, -3, 27, -27 }, { 0, 0, 81, -81 } };
    static const int kY[3][4] = { { 1, -1, 9, -9 }, { 3, -3, 27, -27 }, { 0, 0, 81, -81 } };
    // Records follow the 512-byte header. The bound leaves out an incomplete record at the end.
    for (std::size_t i = 512; i + 3 <= b.size(); i += 3) {
        const std::uint8_t r[3] = { b[i], b[i + 1], b[i + 2] };
        // The mask ignores bits 2 and 3, which carry the x weights of 81; the end record is known
        // by the other six bits and two zero bytes before it.
        if ((r[2] & 0xF3) == 0xF3 && r[0] == 0 && r[1] == 0)
            break;
        for (int k = 0; k < 3; ++k) {
            for (int bit = 0; bit < 4; ++bit)
                if ((r[k] >> bit) & 1)
                    x += kX[k][bit];
            for (int bit = 0; bit < 4; ++bit)
                if ((r[k] >> (7 - bit)) & 1)
                    y += kY[k][bit];
        }
        out.push_back({ static_cast<float>(x), static_cast<float>(y), static_cast<std::uint8_t>(r[2] >> 7) });
    }
    return out.size();
}

std::size_t decodeJef(const Bytes& b, std::size_t start, std::vector<CPoint>& out)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (std::size_t i = start; i + 2 <= b.size(); i += 2) {
        std::uint8_t type = 0;
        // 0x80 is an escape and no displacement: with 0x10 it ends the design, otherwise the pair
        // after it holds the displacement. Both pairs are used up in one pass and give one point.
        if (b[i] == 0x80) {
            if (b[i + 1] == 0x10)
                break;
            i += 2;
            type = 1;
        }
        // The cast makes the byte signed, so 0xFB moves by -5.
        x += static_cast<std::int8_t>(b[i]);
        y += static_cast<std::int8_t>(b[i + 1]);
        out.push_back({ static_cast<float>(x), static_cast<float>(y), type });
    }
    return out.size();
}

std::size_t decodePec(const Bytes& b, std::size_t start, std::vector<CPoint>& out)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::size_t i = start;
    // Decodes one coordinate and moves i past it, one byte in the short form and two in the long
    // one. X must therefore be taken before Y.
    auto axis = [&](std::int32_t& v, std::uint8_t& type) {
        const std::uint8_t first = b[i++];
        if ((first & 0x80) == 0) {
            // The short form is a signed 7-bit value: 63 stays 63, 64 becomes -64 and 127 becomes
            // -1.
            v += first > 63 ? first - 128 : first;
            return;
        }
        // The long form has 12 bits, with the high four in the first byte. For 0x8F 0xF6 this is
        // 0xFF6 = 4086, and as bit 0x800 is set, 4086 - 4096 = -10.
        std::int32_t d = ((first & 0x0F) << 8) | b[i++];
        if ((d & 0x800) != 0)
            d -= 4096;
        v += d;
        // Keeps a 1 already set by X when Y has no flag bits.
        type = (first & 0x30) != 0 ? 1 : type;
    };
    // Two long coordinates take four bytes, so one pass cannot read past the end.
    while (i + 4 <= b.size()) {
        if (b[i] == 0xFF && b[i + 1] == 0x00)
            break;
        // Has to be tested before the coordinates, because 0xFE has its top bit set and would be
        // taken for a long form. The three bytes give no point.
        if (b[i] == 0xFE && b[i + 1] == 0xB0) {
            i += 3;
            continue;
        }
        std::uint8_t type = 0;
        axis(x, type);
        axis(y, type);
        out.push_back({ static_cast<float>(x), static_cast<float>(-y), type });
    }
    return out.size();
}

std::size_t decodePcs(const Bytes& b, std::vector<CPoint>& out)
{
    // The colour table has four bytes per entry, so its length moves the first record: with 100
    // colours the loop starts at 4 + 400 + 2 + 18 = 424.
    const std::size_t colours = b[2] | (b[3] << 8);
    for (std::size_t i = 4 + 4 * colours + 2 + 18; i + 9 <= b.size(); i += 9) {
        // Colour records have this bit set and carry no stitch.
        if ((b[i + 8] & 1) != 0)
            continue;
        auto v = [&](std::size_t at) {
            const std::int32_t raw = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);
            return raw > 0x7FFFFF ? raw - 0xFFFFFE : raw;
        };
        // Coordinates are absolute in this format, so there is no running sum.
        out.push_back({ static_cast<float>(v(i + 1) * 1.64), static_cast<float>(v(i + 5) * 1.64), 0 });
    }
    return out.size();
}

std::size_t decodeXxx(const Bytes& b, std::vector<CPoint>& out)
{
    // The end is a little-endian 32-bit value from the header, limited to the file's size. The top
    // byte is widened first, since shifting it by 24 as an int could reach the sign bit.
    const std::size_t end = std::min<std::size_t>(
        b.size(), (b[0xFC] | (b[0xFD] << 8) | (b[0xFE] << 16) | (std::size_t { b[0xFF] } << 24)) + 6);
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (std::size_t i = 0x100; i + 2 <= end; i += 2) {
        std::uint8_t type = 0;
        if (b[i] == 0x7F) {
            // Only code 1 is followed by a displacement to be marked; other escape pairs are
            // skipped, and the next pair is decoded afresh.
            if (b[i + 1] != 1)
                continue;
            i += 2;
            type = 1;
        }
        x += static_cast<std::int8_t>(b[i]);
        y += static_cast<std::int8_t>(b[i + 1]);
        out.push_back({ static_cast<float>(x), static_cast<float>(y), type });
    }
    return out.size();
}

// ---- the formats

struct CFormat {
    const char* name;
    Bytes file;
    // Both functions return a count, which gives the benchmarks a result to keep alive.
    std::function<std::size_t(const Bytes&)> read;
    std::function<std::size_t(const Bytes&, std::vector<CPoint>&)> decode;
};

template <class TDesign> std::size_t readDesign(const Bytes& file)
{
    // Reader, stream and design are new on each call, so their construction and destruction are
    // part of the measured time.
    SERI::CBinaryBufferReader buffer(file.data(), static_cast<std::int32_t>(file.size()));
    SERI::CByteStream2Obj stream(&buffer);
    TDesign design;
    design.readFrom(stream);
    return static_cast<std::size_t>(design.getStitchCount());
}

std::vector<UEPExp::test::PcsRecord> pcsRecords(const Moves& moves)
{
    std::vector<UEPExp::test::PcsRecord> records;
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (const Move& m : moves) {
        if (m.kind == Move::eColour) {
            // A colour change leaves the position alone; the flag 0x01 is what decodePcs skips.
            records.push_back({ 0, 0, 0x01 });
            continue;
        }
        // Sums the relative moves into absolute positions: moves of (3, 1) and (2, -4) give
        // records at (3, 1) and (5, -3).
        x += m.dx;
        y += m.dy;
        records.push_back({ x, y, 0 });
    }
    return records;
}

std::vector<CFormat>& formats()
{
    // Built once, on the first call. Both benchmarks make that call before their timed loop, so
    // generating the files is not measured.
    static std::vector<CFormat> all = [] {
        const Moves moves = UEPExp::test::longDesign(kRecords);
        const std::vector<std::int32_t> jefColours(100, 5);
        const std::vector<std::int16_t> sewColours(100, 5);
        const std::vector<std::uint8_t> pecColours(100, 5);
        const std::vector<UEPExp::CThreadColour> table(100, UEPExp::CThreadColour { 1, 2, 3 });
        std::vector<CFormat> f;
        f.push_back({ "DST", UEPExp::test::dstFile(moves), readDesign<UEPExp::CDSTDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodeDst(b, out); } });
        // The start offset contains the colour table, 100 entries of four bytes = 400, and has to
        // follow the size of jefColours.
        f.push_back({ "JEF", UEPExp::test::jefFile(jefColours, moves), readDesign<UEPExp::CJEFDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodeJef(b, 116 + 400, out); } });
        // The stitch coding is the one decodeJef reads; only the start differs.
        f.push_back({ "SEW", UEPExp::test::sewFile(sewColours, moves), readDesign<UEPExp::CSEWDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodeJef(b, 0x1D78, out); } });
        f.push_back({ "PEC", UEPExp::test::pecFile(pecColours, moves), readDesign<UEPExp::CPECDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodePec(b, 0x21C, out); } });
        // The 200 in the offset repeats the first argument of pesFile, so the two change together.
        f.push_back({ "PES", UEPExp::test::pesFile(200, pecColours, moves), readDesign<UEPExp::CPESDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodePec(b, 200 + 0x214, out); } });
        f.push_back({ "PCS", UEPExp::test::pcsFile(table, pcsRecords(moves)), readDesign<UEPExp::CPCSDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodePcs(b, out); } });
        f.push_back({ "XXX", UEPExp::test::xxxFile(table, moves), readDesign<UEPExp::CXXXDesign>,
            [](const Bytes& b, std::vector<CPoint>& out) { return decodeXxx(b, out); } });
        return f;
    }();
    return all;
}

std::size_t baseline(const CFormat& format)
{
    const Bytes bytes = readAll(format.file);
    std::vector<CPoint> points;
    // Reserving up front keeps reallocation out of the baseline's time.
    points.reserve(kRecords + 1);
    return format.decode(bytes, points);
}

void BM_ReadDesign(benchmark::State& state)
{
    // The benchmark's argument is an index into formats(), used unchecked.
    const CFormat& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(format.read(format.file));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
// The range includes both ends, seven formats in all, and must be kept in step with the list in
// formats().
BENCHMARK(BM_ReadDesign)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_Baseline(benchmark::State& state)
{
    const CFormat& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(baseline(format));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Baseline)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

template <class F> double millisecondsPerRun(F&& run, int times)
{
    // The steady clock does not jump when the system time is set. The result is the mean over the
    // runs.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        benchmark::DoNotOptimize(run());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / times;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nReading %d stitch records, three interleaved rounds of 10 reads each:\n", kRecords);
    std::printf("  %-6s %28s   %28s   %8s\n", "", "reader min/median/max ms", "baseline min/median/max ms", "ratio");
    // Walks the whole list itself, so a benchmark filter on the command line does not shorten the
    // summary.
    for (const CFormat& format : formats()) {
        std::vector<double> reader;
        std::vector<double> base;
        // Alternating the two spreads a slow drift of the machine's speed over both instead of
        // loading it onto one.
        for (int i = 0; i < 3; ++i) {
            reader.push_back(millisecondsPerRun([&] { return format.read(format.file); }, 10));
            base.push_back(millisecondsPerRun([&] { return baseline(format); }, 10));
        }
        // After sorting three values, indexes 0, 1 and 2 are minimum, median and maximum. Medians
        // of 6 ms and 2 ms print a ratio of 3.0.
        std::sort(reader.begin(), reader.end());
        std::sort(base.begin(), base.end());
        std::printf("  %-6s %8.3f %8.3f %8.3f      %8.3f %8.3f %8.3f      %6.1f\n", format.name, reader[0], reader[1],
            reader[2], base[0], base[1], base[2], reader[1] / base[1]);
    }
    return 0;
}
