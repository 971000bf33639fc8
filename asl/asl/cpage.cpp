/*
 * Turns the hexadecimal text records of a firmware file into the bytes and the word address of one
 * flash page. readFrom takes the records apart through readHex, and any fault set on the way ends
 * the reading. A wrong checksum is only marked and reading goes on, so a user has to look at both
 * getFault and hasChecksumError. Nothing is cleared at the start, so each page needs a new object.
 */
#include "asl/asl/cpage.h"

#include "asl/asl/asltrace.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/iinputstreamer.h"

#include <cstdio>

namespace ASL {

bool CPage::readCharacter(SERI::IInputStreamer& streamer, char& c)
{
    return streamer.isGood() && streamer.readRaw(&c, 1) == 1;
}

// A fixed number of hexadecimal digits; anything else is a broken record.
bool CPage::readHex(SERI::IInputStreamer& streamer, std::size_t digits, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        char c = 0;
        if (!readCharacter(streamer, c)) {
            setFault("the file ends inside record " + std::to_string(mRecord));
            return false;
        }
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else {
            setFault("record " + std::to_string(mRecord) + " holds a character that is not a hexadecimal digit");
            return false;
        }
        // The highest digit comes first: "1A" gives 1, then 1 * 16 + 10 = 26. Callers ask for at
        // most four digits, so the value cannot overflow.
        value = value * 16 + digit;
    }
    return true;
}

void CPage::setFault(const std::string& text)
{
    // The first fault is kept, as it is closest to the cause.
    if (mFault.empty())
        mFault = text;
}

void CPage::readFrom(SERI::IInputStreamer& streamer)
{
    // The page size counts words of two bytes: 64 words take 128 bytes. While it is still 0, the
    // loop does not run and the page stays empty without a fault.
    const std::uint32_t capacity = 2 * sPageSize;
    std::uint32_t count = 0;
    while (count < capacity && streamer.isGood() && mFault.empty()) {
        std::uint32_t length = 0;
        if (!readHex(streamer, 2, length))
            break;
        if (length > kMaxRecordLength) {
            setFault("record " + std::to_string(mRecord) + " is longer than 16 bytes");
            break;
        }
        mChecksum = length;
        std::uint32_t address = 0;
        if (!readHex(streamer, 4, address))
            break;
        // The checksum runs over single bytes, so address 0x0120 adds 0x01 + 0x20 = 0x21.
        mChecksum += (address >> 8) + (address & 0xFF);
        if (mData.empty())
            mWordAddress = address / 2;
        std::uint32_t type = 0;
        if (!readHex(streamer, 2, type))
            break;
        mChecksum += type;
        if (type != 0) {
            // The end of the image; the rest of this record stays unread.
            mChecksum = 0;
            break;
        }
        for (std::uint32_t i = 0; i < length; ++i) {
            std::uint32_t byte = 0;
            if (!readHex(streamer, 2, byte))
                break;
            mData.push_back(static_cast<std::uint8_t>(byte));
            mChecksum += byte;
        }
        std::uint32_t checksum = 0;
        // The break above leaves only the byte loop, so its fault is checked here.
        if (!mFault.empty() || !readHex(streamer, 2, checksum))
            break;
        // The checksum is the two's complement of the low byte: a sum of 0x121 expects 0xDF, and a
        // low byte of 0 expects 0.
        if (checksum != ((0x100 - (mChecksum & 0xFF)) & 0xFF)) {
            trace(TCSI::eTraceError, "Read VSR-Application-Software: Checksum-error");
            mChecksumError = true;
        }
        mChecksum = 0;
        // The line end.
        char end[2] = {};
        if (!readCharacter(streamer, end[0]) || !readCharacter(streamer, end[1])) {
            setFault("the file ends inside record " + std::to_string(mRecord));
            break;
        }
        ++mRecord;
        count += length;
        // When the page is full, the next ':' stays unread and the caller must consume it before
        // reading another page.
        if (count < capacity) {
            char next = 0;
            if (!readCharacter(streamer, next) || next != ':')
                break;
        }
    }
    mByteCount = static_cast<std::uint32_t>(mData.size());
    if (mFault.empty() && mByteCount > kMaxByteCount)
        setFault("it holds " + std::to_string(mByteCount) + " bytes, more than a page buffer takes");
    if (mFault.empty() && mByteCount % 2 != 0)
        setFault("it holds an odd number of bytes (" + std::to_string(mByteCount) + ")");
}

void CPage::writeTo(SERI::IOutputStreamer&) { ZEL_ASSERT(false); }

} // namespace ASL
