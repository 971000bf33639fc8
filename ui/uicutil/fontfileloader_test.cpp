#include "ui/uicutil/fontfileloader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/osswin32/cosservicemgr.h"
#include "peg/PegFont.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/testing/ctesttracecontroller.h"

namespace UICUtil {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    class CMemoryReader : public FSAI::IReader {
    public:
        explicit CMemoryReader(const Bytes* bytes)
            : mBytes(bytes)
        {
        }
        std::int32_t tell() override { return mBytes != nullptr ? static_cast<std::int32_t>(mPos) : -1; }
        bool isGood() const override { return mBytes != nullptr && mGood; }
        std::int32_t read(void* buffer, std::int32_t count) override
        {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), mBytes->size() - mPos);
            std::copy_n(mBytes->begin() + static_cast<std::ptrdiff_t>(mPos), n, static_cast<std::uint8_t*>(buffer));
            mPos += n;
            mGood = n == static_cast<std::size_t>(count);
            return static_cast<std::int32_t>(n);
        }
        bool seek(std::int32_t offset, int origin) override
        {
            mPos = origin == SEEK_END ? mBytes->size() + offset : static_cast<std::size_t>(offset);
            mGood = true;
            return true;
        }

    private:
        const Bytes* mBytes;
        std::size_t mPos = 0;
        bool mGood = true;
    };

    // Files in memory by path.
    class CMemoryFiles : public FSAI::IAbstractFactory {
    public:
        CMemoryFiles() { registerInstance(this); }
        ~CMemoryFiles() override { unregisterInstance(this); }

        bool createDirectory(const std::string&) override { return false; }
        bool removeDirectory(const std::string&) override { return false; }
        bool exists(const std::string& path) override { return files.count(path) != 0; }
        bool deleteFile(const std::string&) override { return false; }
        bool moveFile(const std::string&, const std::string&) override { return false; }
        std::uint64_t getFreeSpace(const std::string&) override { return 0; }
        std::uint64_t getTotalSpace(const std::string&) override { return 0; }
        std::int32_t getReservedQuery11() override { return 0; }
        FSAI::CFileEnumeratorPtr createEnumerator(const std::string&) override { return {}; }
        std::unique_ptr<FSAI::IReader> createReader(void*, const std::string& path) override
        {
            auto it = files.find(path);
            return std::make_unique<CMemoryReader>(it != files.end() ? &it->second : nullptr);
        }
        std::unique_ptr<FSAI::IWriter> createWriter(void*, const std::string&, bool) override { return nullptr; }

        std::map<std::string, Bytes> files;
    };

    Bytes header(std::uint8_t first = 0x34, std::uint8_t second = 0x12)
    {
        Bytes out(146, 0xEE);
        out[0] = first;
        out[1] = second;
        return out;
    }

    void put16(Bytes& out, std::uint16_t v)
    {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }

    void put32(Bytes& out, std::uint32_t v)
    {
        put16(out, static_cast<std::uint16_t>(v));
        put16(out, static_cast<std::uint16_t>(v >> 16));
    }

    // A record over first..last with n offsets and L data bytes.
    void record(Bytes& out, std::uint16_t first, std::uint16_t last, std::uint16_t n, std::uint32_t length,
        std::uint8_t filler = 0)
    {
        out.insert(out.end(), { 1, 10, 3, 13 });
        put16(out, 2);
        put16(out, first);
        put16(out, last);
        out.insert(out.end(), 14, filler);
        put16(out, n);
        for (std::uint16_t i = 0; i < n; ++i)
            put16(out, static_cast<std::uint16_t>(i * 5));
        put32(out, length);
        out.insert(out.end(), length, 0xA5);
    }

    std::vector<std::pair<int, int>> pages(const PegFont* font)
    {
        std::vector<std::pair<int, int>> out;
        for (; font != nullptr; font = font->next)
            out.emplace_back(font->first, font->last);
        return out;
    }

    class UICUtilFontFile : public ::testing::Test {
    protected:
        void SetUp() override
        {
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
        }
        PegFont* load(const Bytes& bytes)
        {
            files.files["V:\\ui_font_test.bin"] = bytes;
            ::testing::internal::CaptureStdout();
            PegFont* font = loadFontFile("V:\\ui_font_test.bin");
            traced = ::testing::internal::GetCapturedStdout();
            return font;
        }
        CMemoryFiles files;
        TCSI::CTestTraceController controller;
        std::string traced;
    };

    TEST_F(UICUtilFontFile, HeaderAloneLoadsNothing)
    {
        EXPECT_EQ(load(header()), nullptr);
        EXPECT_NE(traced.find("Failed to load fontfile: V:\\ui_font_test.bin"), std::string::npos);
        EXPECT_EQ(traced.find("magic"), std::string::npos);
    }

    TEST_F(UICUtilFontFile, SwappedMagicIsRefusedWithBothLines)
    {
        Bytes bytes = header(0x12, 0x34);
        record(bytes, 0, 9, 11, 4);
        EXPECT_EQ(load(bytes), nullptr);
        EXPECT_NE(traced.find("Fontfile does not contain valid magic number"), std::string::npos);
        EXPECT_NE(traced.find("Failed to load fontfile: "), std::string::npos);
    }

    TEST_F(UICUtilFontFile, RecordsUntilTheEndRecord)
    {
        Bytes bytes = header();
        record(bytes, 0x20, 0x7E, 96, 40);
        record(bytes, 0xA0, 0xFF, 97, 20, 0x5A);
        record(bytes, 0, 0, 0, 0);
        record(bytes, 0x100, 0x17F, 3, 3); // after the end: not loaded
        PegFont* font = load(bytes);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(pages(font), (std::vector<std::pair<int, int>> { { 0x20, 0x7E }, { 0xA0, 0xFF } }));
        EXPECT_EQ(font->ascent, 10);
        EXPECT_EQ(font->descent, 3);
        EXPECT_EQ(font->height, 13);
        EXPECT_EQ(font->bytesPerLine, 2);
        EXPECT_EQ(font->offsetCount, 96);
        EXPECT_EQ(font->offsets[95], 475);
        EXPECT_EQ(font->dataLength, 40u);
        EXPECT_EQ(font->next->dataLength, 20u);
        freeFontFile(font);
    }

    TEST_F(UICUtilFontFile, UninterpretedBytesChangeNothing)
    {
        Bytes a = header();
        record(a, 0x20, 0x21, 3, 2, 0x00);
        Bytes b = header();
        record(b, 0x20, 0x21, 3, 2, 0xFF);
        PegFont* fa = load(a);
        PegFont* fb = load(b);
        ASSERT_NE(fa, nullptr);
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fa->type, fb->type);
        EXPECT_EQ(fa->first, fb->first);
        EXPECT_EQ(fa->last, fb->last);
        EXPECT_EQ(fa->offsetCount, fb->offsetCount);
        EXPECT_EQ(fa->dataLength, fb->dataLength);
        freeFontFile(fa);
        freeFontFile(fb);
    }

    TEST_F(UICUtilFontFile, LengthsBeyondTheFileTakeWhatIsLeft)
    {
        Bytes bytes = header();
        record(bytes, 0x20, 0x21, 3, 0);
        // L claims 4 GiB; 6 bytes follow.
        bytes.resize(bytes.size() - 4);
        put32(bytes, 0xFFFFFFF0u);
        bytes.insert(bytes.end(), 6, 0x11);
        PegFont* font = load(bytes);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->dataLength, 6u);
        EXPECT_EQ(font->next, nullptr);
        freeFontFile(font);

        Bytes offsets = header();
        record(offsets, 0x20, 0x21, 3, 0);
        offsets.resize(146 + 24);
        put16(offsets, 60000); // n: far more offsets than bytes
        put16(offsets, 7);
        PegFont* cut = load(offsets);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->offsetCount, 1);
        freeFontFile(cut);
    }

    TEST_F(UICUtilFontFile, MissingFileAndMissingFactory)
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(loadFontFile("V:\\nothing.bin"), nullptr);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find("Failed to load fontfile: V:\\nothing.bin"),
            std::string::npos);
        FSAI::IAbstractFactory::unregisterInstance(&files);
        EXPECT_EQ(loadFontFile("V:\\nothing.bin"), nullptr);
        FSAI::IAbstractFactory::registerInstance(&files);
    }

    TEST_F(UICUtilFontFile, GeneratedDefaultFontChainsItsPages)
    {
        std::ifstream in(std::string(ZEL_FONT_DIR) + "/ui_font_default.bin", std::ios::binary);
        ASSERT_TRUE(in.good());
        const Bytes bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        PegFont* font = load(bytes);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(pages(font),
            (std::vector<std::pair<int, int>> {
                { 0x00, 0xFF }, { 0x0400, 0x045F }, { 0x2000, 0x206F }, { 0x20AC, 0x20AC } }));
        EXPECT_GT(peg::findGlyph(font, 'A').width, 0);
        EXPECT_GT(peg::findGlyph(font, 0x0416).width, 0);
        freeFontFile(font);
    }

} // namespace
} // namespace UICUtil
