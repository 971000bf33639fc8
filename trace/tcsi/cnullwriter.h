/*
 * Accepts the content of a trace line and drops it, so code that fills in a line needs no branch
 * for an unwanted one. The typed writes return the writer itself, which keeps chained calls
 * working, and isGood() stays true. Memory comes from a pool of the class's own through operator
 * new and delete.
 */
#pragma once

#include "frame/bti/itypedwriter.h"

#include <cstddef>

namespace MMU {
class CPagedPool;
}

namespace TCSI {

// The line of a trace that goes nowhere.
class CNullWriter : public BTI::ITypedWriter {
public:
    static void* operator new(std::size_t size);
    // Its class's pool; the static registration makes it before the start.
    static MMU::CPagedPool& getPagedPool();
    // Gives the block back to the pool that operator new took it from, so the two must stay a
    // pair.
    static void operator delete(void* block);

    void flush() override {}
    std::uint32_t getPosition() override { return 0; }
    bool isGood() override { return true; }
    ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
    ITypedWriter& writeText(const char*) override { return *this; }
    ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& writeUShort(std::uint16_t) override { return *this; }
    ITypedWriter& writeULong(std::uint32_t) override { return *this; }
    ITypedWriter& writeString(const std::string&) override { return *this; }
    ITypedWriter& writeShort(std::int16_t) override { return *this; }
    ITypedWriter& writeLong(std::int32_t) override { return *this; }
    ITypedWriter& writeFloat(float) override { return *this; }
    ITypedWriter& writeDouble(double) override { return *this; }
    ITypedWriter& writeChar(char) override { return *this; }
    ITypedWriter& writeBool(bool) override { return *this; }
    void setPosition(std::uint32_t) override {}
    // Answers 0 whatever the count, so a caller comparing it with its request sees nothing
    // written.
    std::uint32_t writeBlock(const void*, std::uint32_t) override { return 0; }
    std::uint32_t writeBytes(const void*, std::uint32_t) override { return 0; }
};

} // namespace TCSI
