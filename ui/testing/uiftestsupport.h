#pragma once

// For tests: encoded images made in memory (raw "peg", PNG through the
// kit's writer, GIF through giflib), a reader over bytes, a bitmap stream
// factory of such images and a trace capture of the area "UIF".
// Header-only; no production code includes it.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "peg/PngFile.h"
#include "platform/testing/TempFolder.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/tcsi/ctracearea.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuifstreamreader.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uif/uiftrace.h"

namespace UIF::test {

using Bytes = std::vector<std::uint8_t>;

// "peg", flags, depth, width, height, transparent colour and the pixel bytes.
inline Bytes pegBuffer(std::uint8_t bits, std::uint16_t width, std::uint16_t height, const Bytes& pixels)
{
    Bytes out = { 'p', 'e', 'g', 0x02, bits, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0, 0, 0, 0 };
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A PNG of width x height pixels of one colour, with its tag.
inline Bytes pngBuffer(int width, int height, std::uint32_t colour)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, colour);
    platform::testing::TempFolder folder;
    const std::string path = (folder / "image.png").string();
    EXPECT_TRUE(platform::gui::writePng(path, pixels.data(), width, height, width));
    std::ifstream in(path, std::ios::binary);
    Bytes out = { 'p', 'n', 'g' };
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    int delay = 0; // hundredths
    int transparent = -1; // index, or none
    std::uint8_t index = 1; // every pixel
};

// A GIF with a global table of 4 colours (black, red, green, blue), a loop
// extension when looping, and the frames; no tag.
inline Bytes gifFile(int width, int height, const std::vector<GifFrame>& frames, bool looping = true)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int n) {
            auto* o = static_cast<Bytes*>(g->UserData);
            o->insert(o->end(), data, data + n);
            return n;
        },
        &error);
    GifColorType colours[4] = { { 0, 0, 0 }, { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } };
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    if (looping) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        const unsigned char loop[3] = { 1, 0, 0 };
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrame& f : frames) {
        const unsigned char control[4] = { static_cast<unsigned char>(f.transparent >= 0 ? 1 : 0),
            static_cast<unsigned char>(f.delay & 0xFF), static_cast<unsigned char>(f.delay >> 8),
            static_cast<unsigned char>(f.transparent >= 0 ? f.transparent : 0) };
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width), f.index);
        for (int y = 0; y < f.height; ++y)
            EGifPutLine(gif, line.data(), f.width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

class CMemoryReader : public IUIFStreamReader {
public:
    CMemoryReader(std::string type, Bytes bytes)
        : mType(std::move(type))
        , mBytes(std::move(bytes))
    {
    }
    std::uint32_t getSize() override { return static_cast<std::uint32_t>(mBytes.size()); }
    const char* getType() override { return mType.c_str(); }
    std::uint32_t read(void* buffer, std::uint32_t count) override
    {
        const std::size_t n = std::min<std::size_t>(count, mBytes.size() - mPos);
        std::copy_n(mBytes.begin() + static_cast<std::ptrdiff_t>(mPos), n, static_cast<std::uint8_t*>(buffer));
        mPos += n;
        return static_cast<std::uint32_t>(n);
    }

private:
    std::string mType;
    Bytes mBytes;
    std::size_t mPos = 0;
};

// Named images by type and bytes; the placeholder is an 8 x 8 white "peg".
class CTestStreamFactory : public IUIFBitmapStreamFactory {
public:
    CTestStreamFactory()
        : placeholder(pegBuffer(32, 8, 8, Bytes(8 * 8 * 4, 0xFF)))
    {
        setInstance(this);
    }
    ~CTestStreamFactory() override { setInstance(nullptr); }

    CUIFValueModel* createLanguagesModel() override { return nullptr; }
    CUIFValueModel* createThemesModel() override { return nullptr; }
    CUIFValueModel* createTexturesModel() override { return nullptr; }
    const std::uint8_t* getPlaceholderBitmap(const char*, std::uint32_t& length) override
    {
        length = static_cast<std::uint32_t>(placeholder.size());
        return placeholder.data();
    }
    IUIFStreamReader* openBitmap(const char* name) override
    {
        ++opened[name];
        auto it = images.find(name);
        return it == images.end() ? nullptr : new CMemoryReader(it->second.first, it->second.second);
    }
    bool hasBitmap(const char* name) override { return images.count(name) != 0; }
    void setLanguage(const char*) override {}

    std::map<std::string, std::pair<std::string, Bytes>> images;
    std::map<std::string, int> opened;
    Bytes placeholder;
};

// Every help page 200 lines long, so that a help panel scrolls.
class CLongPageFactory : public CTestStreamFactory {
public:
    class CPageText : public IUIFTextProvider {
    public:
        const char* getText() override { return text.c_str(); }
        std::string text;
    };
    IUIFTextProvider* openPage(const char*) override
    {
        auto* page = new CPageText();
        for (int i = 0; i < 200; ++i)
            page->text += "<p>line</p>";
        return page;
    }
};

// The lines of the area "UIF" at info level while it exists.
class CUIFTraceCapture {
public:
    CUIFTraceCapture()
    {
        getTraceArea().setLevel(4);
        ::testing::internal::CaptureStdout();
    }
    ~CUIFTraceCapture()
    {
        if (!mTaken)
            ::testing::internal::GetCapturedStdout();
        getTraceArea().resetLevel();
    }
    std::string take()
    {
        mTaken = true;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    TCSI::CTestTraceController mController;
    bool mTaken = false;
};

} // namespace UIF::test
