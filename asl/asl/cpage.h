#pragma once

#include "asl/asl/creadprogrammmemory.h"
#include "frame/mmu/cpooledclass.h"
#include "trace/seri/iserializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ASL {

// One flash page of the foot's firmware image, read from the records of
// the firmware file: the bytes the foot writes into the page and the word
// address of its first byte. The page size (in words) is the foot's and is
// set before the file is read.
class CPage : public SERI::ISerializable, public IVsrPageBytes, public MMU::CPooledClass<CPage, 64> {
public:
    // The pool's name.
    static constexpr const char* kClassName = "CPage";
    static constexpr std::uint32_t kMaxRecordLength = 16;
    // What one page buffer can carry.
    static constexpr std::uint32_t kMaxByteCount = 256;

    const char* getClassName() const override { return "PAGE"; }
    // Reads records from just after a ':' until the page is full, a record
    // of another type than data ends the image, or the next character is
    // not ':'. A record that cannot be used marks the page faulty.
    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;

    std::uint8_t getByteAt(std::size_t index) const { return index < mData.size() ? mData[index] : 0; }
    std::uint8_t getByte(std::size_t index) const override { return getByteAt(index); }
    std::uint32_t getByteCount() const { return mByteCount; }
    std::uint32_t getWordAddress() const { return mWordAddress; }
    const std::vector<std::uint8_t>& getData() const { return mData; }

    // Empty when the page was read well; else what was wrong.
    const std::string& getFault() const { return mFault; }
    bool hasChecksumError() const { return mChecksumError; }

    static void setPageSize(std::uint32_t words) { sPageSize = words; }
    static std::uint32_t getPageSize() { return sPageSize; }

private:
    bool readHex(SERI::IInputStreamer& streamer, std::size_t digits, std::uint32_t& value);
    bool readCharacter(SERI::IInputStreamer& streamer, char& c);
    void setFault(const std::string& text);

    std::vector<std::uint8_t> mData;
    std::uint32_t mByteCount = 0;
    std::uint32_t mWordAddress = 0;
    std::uint32_t mChecksum = 0;
    std::uint32_t mRecord = 0;
    bool mChecksumError = false;
    std::string mFault;

    static inline std::uint32_t sPageSize = 0;
};

} // namespace ASL
