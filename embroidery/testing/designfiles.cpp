#include "embroidery/testing/designfiles.h"

#include <algorithm>

namespace UEPExp::test {

namespace {

    void put16(Bytes& out, std::uint32_t v)
    {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }

    void put32(Bytes& out, std::uint32_t v)
    {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    }

    void put24(Bytes& out, std::uint32_t v)
    {
        put16(out, v & 0xFFFF);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
    }

    void padTo(Bytes& out, std::size_t size)
    {
        if (out.size() < size)
            out.resize(size, 0);
    }

    // Balanced ternary digits of d in the DST bits: (+bit, -bit) pairs for 1, 3, 9, 27, 81.
    void dstAxis(std::int32_t d, std::uint8_t b[3], const int bits[5][3])
    {
        for (int i = 0; i < 5; ++i) {
            int r = ((d % 3) + 3) % 3;
            if (r == 2)
                r = -1;
            d = (d - r) / 3;
            if (r == 1)
                b[bits[i][0]] |= static_cast<std::uint8_t>(1 << bits[i][1]);
            else if (r == -1)
                b[bits[i][0]] |= static_cast<std::uint8_t>(1 << bits[i][2]);
        }
    }

    void pecAxis(Bytes& out, std::int32_t d, bool jump)
    {
        if (!jump && d >= -64 && d <= 63) {
            out.push_back(static_cast<std::uint8_t>(d & 0x7F));
            return;
        }
        const auto v = static_cast<std::uint32_t>(d) & 0x0FFF;
        out.push_back(static_cast<std::uint8_t>(0x80 | (jump ? 0x10 : 0) | (v >> 8)));
        out.push_back(static_cast<std::uint8_t>(v));
    }

    void jefRecords(Bytes& out, const Moves& moves)
    {
        for (const Move& m : moves) {
            if (m.kind == Move::eColour)
                out.insert(out.end(), { 0x80, 0x01 });
            else if (m.kind == Move::eJump)
                out.insert(out.end(), { 0x80, 0x02 });
            out.push_back(static_cast<std::uint8_t>(m.dx));
            out.push_back(static_cast<std::uint8_t>(m.dy));
        }
        out.insert(out.end(), { 0x80, 0x10 });
    }

} // namespace

Bytes dstFile(const Moves& moves)
{
    static const int xBits[5][3] = { { 0, 0, 1 }, { 1, 0, 1 }, { 0, 2, 3 }, { 1, 2, 3 }, { 2, 2, 3 } };
    static const int yBits[5][3] = { { 0, 7, 6 }, { 1, 7, 6 }, { 0, 5, 4 }, { 1, 5, 4 }, { 2, 5, 4 } };
    Bytes out(512, ' ');
    for (const Move& m : moves) {
        std::uint8_t b[3] = { 0, 0, 0x03 };
        dstAxis(m.dx, b, xBits);
        dstAxis(m.dy, b, yBits);
        if (m.kind == Move::eJump)
            b[2] |= 0x80;
        else if (m.kind == Move::eColour)
            b[2] |= 0xC0;
        out.insert(out.end(), b, b + 3);
    }
    out.insert(out.end(), { 0x00, 0x00, 0xF3 });
    return out;
}

Bytes jefFile(const std::vector<std::int32_t>& colours, const Moves& moves)
{
    Bytes out;
    const std::uint32_t offset = 116 + 4 * static_cast<std::uint32_t>(colours.size());
    put32(out, offset);
    padTo(out, 4 + 4 + 16);
    put32(out, static_cast<std::uint32_t>(colours.size()));
    put32(out, static_cast<std::uint32_t>(moves.size()));
    padTo(out, 116);
    for (std::int32_t c : colours)
        put32(out, static_cast<std::uint32_t>(c));
    jefRecords(out, moves);
    return out;
}

Bytes sewFile(const std::vector<std::int16_t>& colours, const Moves& moves)
{
    Bytes out;
    put16(out, static_cast<std::uint16_t>(colours.size()));
    for (std::int16_t c : colours)
        put16(out, static_cast<std::uint16_t>(c));
    padTo(out, 0x1D78);
    jefRecords(out, moves);
    return out;
}

Bytes pecRecords(const Moves& moves)
{
    Bytes out;
    for (const Move& m : moves) {
        if (m.kind == Move::eColour) {
            out.insert(out.end(), { 0xFE, 0xB0, 0x02 });
            continue;
        }
        pecAxis(out, m.dx, m.kind == Move::eJump);
        pecAxis(out, m.dy, m.kind == Move::eJump);
    }
    out.insert(out.end(), { 0xFF, 0x00 });
    return out;
}

Bytes pecFile(const std::vector<std::uint8_t>& colours, const Moves& moves)
{
    Bytes out = { '#', 'P', 'E', 'C' };
    padTo(out, 0x38);
    out.push_back(static_cast<std::uint8_t>(colours.size() - 1));
    out.insert(out.end(), colours.begin(), colours.end());
    padTo(out, 0x21C);
    const Bytes records = pecRecords(moves);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

Bytes pesFile(std::uint32_t blockOffset, const std::vector<std::uint8_t>& colours, const Moves& moves)
{
    Bytes out = { '#', 'P', 'E', 'S', '0', '0', '0', '1' };
    put24(out, blockOffset);
    out.push_back(0);
    padTo(out, blockOffset);
    out.insert(out.end(), { '#', 'P', 'E', 'C' });
    padTo(out, blockOffset + 0x30);
    out.push_back(static_cast<std::uint8_t>(colours.size() - 1));
    out.insert(out.end(), colours.begin(), colours.end());
    padTo(out, blockOffset + 0x214);
    const Bytes records = pecRecords(moves);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

Bytes pcsFile(const std::vector<CThreadColour>& colours, const std::vector<PcsRecord>& records)
{
    Bytes out = { 0x32, 0x03 };
    put16(out, static_cast<std::uint32_t>(colours.size()));
    for (const CThreadColour& c : colours)
        out.insert(out.end(), { c.red, c.green, c.blue, 0 });
    put16(out, static_cast<std::uint32_t>(records.size() + 2));
    padTo(out, out.size() + 18);
    for (const PcsRecord& r : records) {
        out.push_back(0);
        put24(out, static_cast<std::uint32_t>(r.x) & 0xFFFFFF);
        out.push_back(0);
        put24(out, static_cast<std::uint32_t>(r.y) & 0xFFFFFF);
        out.push_back(r.flags);
    }
    return out;
}

Bytes xxxFile(const std::vector<CThreadColour>& colours, const Moves& moves)
{
    Bytes out;
    padTo(out, 0x27);
    put16(out, static_cast<std::uint32_t>(colours.size()));
    padTo(out, 0x100);
    for (const Move& m : moves) {
        if (m.kind == Move::eColour) {
            out.insert(out.end(), { 0x7F, 0x08 });
            continue;
        }
        if (m.kind == Move::eJump)
            out.insert(out.end(), { 0x7F, 0x01 });
        out.push_back(static_cast<std::uint8_t>(m.dx));
        out.push_back(static_cast<std::uint8_t>(m.dy));
    }
    const auto table = static_cast<std::uint32_t>(out.size());
    for (const CThreadColour& c : colours)
        out.insert(out.end(), { 0, c.red, c.green, c.blue });
    Bytes stored;
    put32(stored, table - 6);
    std::copy(stored.begin(), stored.end(), out.begin() + 0xFC);
    return out;
}

Moves longDesign(std::int32_t count)
{
    Moves moves;
    moves.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (i % 1000 == 999) {
            moves.push_back({ 0, 0, Move::eColour });
            continue;
        }
        // A zigzag that stays near the origin.
        const std::int32_t dx = (i / 50) % 2 == 0 ? 20 : -20;
        moves.push_back({ dx, (i % 2 == 0) ? 3 : -3, i % 97 == 0 ? Move::eJump : Move::eStitch });
    }
    return moves;
}

} // namespace UEPExp::test
