/*
 * Maps trace types and kinds to fixed texts and computes the hash that identifies a trace area.
 * hashTraceAreaName passes the bytes of the name to lookup2, which adds them to three 32-bit
 * words, stirs these with mix after each 12-byte block and once more at the end, and returns the
 * third. Trace records and registry lookups carry this hash in place of the name, so the
 * arithmetic must stay exactly as it is.
 */
#include "trace/tcsi/tracetypes.h"

#include <cstring>

namespace TCSI {

const char* getTraceTypeText(std::int32_t type)
{
    switch (type) {
    case eTraceFatalError:
        return "FatalError";
    case eTraceError:
        return "Error";
    case eTraceWarning:
        return "Warning";
    case eTraceInfo:
        return "Info";
    default:
        return "Off";
    }
}

const char* getTraceKindText(std::int32_t kind)
{
    switch (kind) {
    case eKindDefault:
        return "Default";
    case eKindIn:
        return "In";
    case eKindOut:
        return "Out";
    case eKindProcessing:
        return "Processing";
    case eKindMaster:
        return "Master";
    case eKindSlave:
        return "Slave";
    case eKindManual:
        return "Manual";
    case eKindHardware:
        return "Hardware";
    default:
        return "Undefined";
    }
}

namespace {
    // Relies on unsigned wrap-around modulo 2^32. Each step uses the words just changed, so
    // neither the order nor a shift count can vary without changing the hashes.
    inline void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
    {
        a -= b;
        a -= c;
        a ^= (c >> 13);
        b -= c;
        b -= a;
        b ^= (a << 8);
        c -= a;
        c -= b;
        c ^= (b >> 13);
        a -= b;
        a -= c;
        a ^= (c >> 12);
        b -= c;
        b -= a;
        b ^= (a << 16);
        c -= a;
        c -= b;
        c ^= (b >> 5);
        a -= b;
        a -= c;
        a ^= (c >> 3);
        b -= c;
        b -= a;
        b ^= (a << 10);
        c -= a;
        c -= b;
        c ^= (b >> 15);
    }

    // Assembled byte by byte, lowest first, so byte order and alignment of the host do not matter:
    // 01 02 03 04 gives 0x04030201.
    inline std::uint32_t word(const unsigned char* k)
    {
        return std::uint32_t(k[0]) | (std::uint32_t(k[1]) << 8) | (std::uint32_t(k[2]) << 16)
            | (std::uint32_t(k[3]) << 24);
    }
} // namespace

std::uint32_t lookup2(const unsigned char* k, std::uint32_t length, std::uint32_t initval)
{
    std::uint32_t a = 0x9e3779b9u;
    std::uint32_t b = 0x9e3779b9u;
    std::uint32_t c = initval;
    std::uint32_t len = length;
    while (len >= 12) {
        a += word(k);
        b += word(k + 4);
        c += word(k + 8);
        mix(a, b, c);
        k += 12;
        len -= 12;
    }
    // The full length, not the remainder: a 23-byte name adds 23 here although len is down to 11.
    c += length;
    // The low byte of c is taken by the length.
    switch (len) {
    // Enters at the number of bytes left and falls through to case 1, adding each of them once.
    // For "SWC" len is 3, and a grows by 0x430000, 0x5700 and 0x53.
    case 11:
        c += std::uint32_t(k[10]) << 24;
        [[fallthrough]];
    case 10:
        c += std::uint32_t(k[9]) << 16;
        [[fallthrough]];
    case 9:
        c += std::uint32_t(k[8]) << 8;
        [[fallthrough]];
    case 8:
        b += std::uint32_t(k[7]) << 24;
        [[fallthrough]];
    case 7:
        b += std::uint32_t(k[6]) << 16;
        [[fallthrough]];
    case 6:
        b += std::uint32_t(k[5]) << 8;
        [[fallthrough]];
    case 5:
        b += k[4];
        [[fallthrough]];
    case 4:
        a += std::uint32_t(k[3]) << 24;
        [[fallthrough]];
    case 3:
        a += std::uint32_t(k[2]) << 16;
        [[fallthrough]];
    case 2:
        a += std::uint32_t(k[1]) << 8;
        [[fallthrough]];
    case 1:
        a += k[0];
        break;
    default:
        break;
    }
    // Also needed without a tail, as it works the length into the result.
    mix(a, b, c);
    return c;
}

std::uint32_t hashTraceAreaName(const char* name)
{
    // Null hashes as zero bytes; with length 0 the pointer is not read.
    if (name == nullptr)
        return lookup2(reinterpret_cast<const unsigned char*>(""), 0, 1);
    return lookup2(reinterpret_cast<const unsigned char*>(name), static_cast<std::uint32_t>(std::strlen(name)), 1);
}

} // namespace TCSI
