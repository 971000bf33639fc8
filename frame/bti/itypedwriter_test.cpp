#include "frame/bti/itypedwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"

namespace BTI {
namespace {

    // Records what the default operations pass on.
    class CRecordingWriter : public ITypedWriter {
    public:
        void flush() override {}
        std::uint32_t getPosition() override { return 0; }
        bool isGood() override { return true; }
        ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
        ITypedWriter& writeByteArray(const CByteArray&) override { return *this; }
        ITypedWriter& writeUShort(std::uint16_t) override { return *this; }
        ITypedWriter& writeULong(std::uint32_t) override { return *this; }
        ITypedWriter& writeString(const std::string& value) override
        {
            strings.push_back(value);
            return *this;
        }
        ITypedWriter& writeShort(std::int16_t value) override
        {
            shorts.push_back(value);
            return *this;
        }
        ITypedWriter& writeLong(std::int32_t) override { return *this; }
        ITypedWriter& writeFloat(float) override { return *this; }
        ITypedWriter& writeDouble(double) override { return *this; }
        ITypedWriter& writeChar(char) override { return *this; }
        void setPosition(std::uint32_t) override {}
        std::uint32_t writeBlock(const void*, std::uint32_t count) override { return count; }
        std::uint32_t writeBytes(const void*, std::uint32_t count) override { return count; }

        std::vector<std::string> strings;
        std::vector<std::int16_t> shorts;
    };

    // Answers every short read with a fixed value.
    class CShortReader : public ITypedReader {
    public:
        explicit CShortReader(std::int16_t value)
            : mValue(value)
        {
        }
        std::uint32_t getPosition() override { return 0; }
        bool isAtEnd() override { return false; }
        bool isGood() override { return true; }
        ITypedReader& readUChar(std::uint8_t&) override { return *this; }
        ITypedReader& readByteArray(CByteArray&) override { return *this; }
        ITypedReader& readUShort(std::uint16_t&) override { return *this; }
        ITypedReader& readULong(std::uint32_t&) override { return *this; }
        ITypedReader& readString(std::string&) override { return *this; }
        ITypedReader& readShort(std::int16_t& value) override
        {
            value = mValue;
            return *this;
        }
        ITypedReader& readLong(std::int32_t&) override { return *this; }
        ITypedReader& readFloat(float&) override { return *this; }
        ITypedReader& readDouble(double&) override { return *this; }
        ITypedReader& readChar(char&) override { return *this; }
        std::uint32_t readBlock(void*, std::uint32_t) override { return 0; }
        std::uint32_t readBytes(void*, std::uint32_t) override { return 0; }
        void setPosition(std::uint32_t) override {}

    private:
        std::int16_t mValue;
    };

    TEST(TypedInterfaces, BoolTravelsAsAShort)
    {
        CRecordingWriter writer;
        writer.writeBool(true).writeBool(false);
        EXPECT_EQ(writer.shorts, (std::vector<std::int16_t> { 1, 0 }));

        const std::pair<std::int16_t, bool> cases[] = { { 2, true }, { 1, true }, { -1, true }, { 0, false } };
        for (const auto& [raw, expected] : cases) {
            CShortReader reader(raw);
            bool value = !expected;
            reader.readBool(value);
            EXPECT_EQ(value, expected) << raw;
        }
    }

    TEST(TypedInterfaces, TextIsWrittenAsAString)
    {
        CRecordingWriter writer;
        writer.writeText("abc").writeText(nullptr);
        EXPECT_EQ(writer.strings, (std::vector<std::string> { "abc", "" }));
    }

    TEST(ByteArray, OwnsCopiesAndHandsOver)
    {
        CByteArray empty;
        CByteArray otherEmpty(0);
        EXPECT_TRUE(empty == otherEmpty);

        CByteArray bytes(3);
        ASSERT_NE(bytes.getData(), nullptr);
        bytes.getData()[0] = 1;
        bytes.getData()[1] = 2;
        bytes.getData()[2] = 3;
        CByteArray copy(bytes);
        EXPECT_TRUE(copy == bytes);
        EXPECT_NE(copy.getData(), bytes.getData());
        copy.getData()[2] = 4;
        EXPECT_FALSE(copy == bytes);
        EXPECT_FALSE(bytes == empty);

        std::uint8_t* data = bytes.release();
        EXPECT_EQ(bytes.getLength(), 0U);
        EXPECT_EQ(bytes.getData(), nullptr);
        EXPECT_TRUE(bytes == empty);

        copy.assign(data, 3); // takes ownership; the old data is freed
        EXPECT_EQ(copy.getData(), data);
        EXPECT_EQ(copy.getData()[2], 3);
        copy.allocate(10);
        EXPECT_EQ(copy.getLength(), 10U);
        copy = copy;
        EXPECT_EQ(copy.getLength(), 10U);
    }

} // namespace
} // namespace BTI
