/*
 * Checks the thumbnail provider end to end: sharing by name, the fallback to the placeholder, and
 * the pictures generated for the machine's stitches. The fixture wraps bytes in a parameter; each
 * test takes a provider, lets getBitmap decode and then drops the provider with release. The
 * stitch test first reduces each picture to its ink, meaning extents, points and black count, and
 * then compares the shapes of a few named stitches.
 */
#include "ui/uicutil/cuifthumbnailbitmapprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/bti/cbytearray.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegBitmap.h"
#include "tools/usdgen/thumbnail.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/cuifkitfixture.h"

namespace UIF {
namespace {

    class UIFThumbnailBitmapProvider : public test::CUIFKitFixture {
    protected:
        // A parameter whose default is the byte array.
        static PARI::CParameterPtr holding(const test::Bytes& bytes)
        {
            auto* array = new BTI::CByteArray(static_cast<std::uint32_t>(bytes.size()));
            std::memcpy(array->getData(), bytes.data(), bytes.size());
            return PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(100), new PARI::CVariant(array)));
        }
        // Providers come without a reference, so one is taken just to be given back. The provider
        // may be gone afterwards, so this must be its last use.
        void release(CUIFThumbnailBitmapProvider* provider)
        {
            provider->addRef();
            provider->release();
        }
        test::CTestStreamFactory factory;
    };

    TEST_F(UIFThumbnailBitmapProvider, OneProviderPerNameFromTheParametersBytes)
    {
        CUIFThumbnailBitmapProvider* first
            = CUIFThumbnailBitmapProvider::getThumbnailProvider("thumb_a", holding(test::pngBuffer(12, 9, 0x112233u)));
        // The null parameter shows that a hit ignores it. The 12 x 9 size below can then only come
        // from the bytes of the first call.
        EXPECT_EQ(CUIFThumbnailBitmapProvider::getThumbnailProvider("thumb_a", PARI::CParameterPtr()), first);
        PegBitmap* bitmap = first->getBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, 12);
        EXPECT_EQ(bitmap->height, 9);
        release(first);
    }

    TEST_F(UIFThumbnailBitmapProvider, WithoutDecodableBytesThePlaceholderShows)
    {
        // Three ways into the fallback: no parameter, a value that is no byte array, and a byte
        // array that is no picture.
        const PARI::CParameterPtr cases[] = {
            PARI::CParameterPtr(),
            PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(100), new PARI::CVariant(std::int32_t { 3 }))),
            holding(test::Bytes { 'p', 'n', 'g', 1, 2, 3, 4, 5 }),
        };
        int n = 0;
        for (const PARI::CParameterPtr& parameter : cases) {
            SCOPED_TRACE(n);
            // Each case needs its own name, thumb_0 to thumb_2, since a repeated one could bring
            // back the provider of an earlier case.
            const std::string name = "thumb_" + std::to_string(n++);
            CUIFThumbnailBitmapProvider* provider
                = CUIFThumbnailBitmapProvider::getThumbnailProvider(name.c_str(), parameter);
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width, 8) << "the factory's 8 x 8 placeholder";
            EXPECT_EQ(bitmap->height, 8);
            release(provider);
        }
    }

    // The pictures the run folder's catalogue carries for the machine's own
    // stitches, read as a pattern list reads them: each fits the pattern
    // button below its number, shows the button through its white, and
    // draws the stitch's own seam.
    TEST_F(UIFThumbnailBitmapProvider, TheMachinesStitchesShowTheirSeams)
    {
        struct SInk {
            // The extents start inverted, so the first ink pixel sets all four. A blank picture
            // keeps bottom - top at -1001 and fails the height check.
            int left = 1000, right = -1, top = 1000, bottom = -1;
            int blackPixels = 0; // needle holes, and thread sewn over three times
            std::vector<std::pair<int, int>> points;
        };
        std::map<std::string, SInk> inks;
        for (const USDGEN::CStitch& stitch : USDGEN::machineStitches()) {
            SCOPED_TRACE(stitch.name);
            const std::vector<std::uint8_t> bytes = USDGEN::thumbnailBytes(stitch);
            CUIFThumbnailBitmapProvider* provider = CUIFThumbnailBitmapProvider::getThumbnailProvider(
                ("stitch " + stitch.name).c_str(), holding(test::Bytes(bytes.begin(), bytes.end())));
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_NE(bitmap, nullptr);
            EXPECT_LE(bitmap->width, 70);
            EXPECT_LE(bitmap->height, 80 - 23);
            EXPECT_GT(bitmap->width, 8) << "not the factory's placeholder";
            EXPECT_TRUE(bitmap->flags & PegBitmap::flagTransparent);
            EXPECT_EQ(bitmap->transparentColor & 0xFFFFFFu, 0xFFFFFFu);
            SInk ink;
            for (int y = 0; y < bitmap->height; ++y) {
                for (int x = 0; x < bitmap->width; ++x) {
                    // The mask leaves the 24 colour bits, so the top byte of a pixel cannot make
                    // white count as ink.
                    const std::uint32_t pixel = bitmap->row32(y)[x] & 0xFFFFFFu;
                    if (pixel == 0xFFFFFFu)
                        continue;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ink.points.emplace_back(x, y);
                    ink.blackPixels += pixel == 0 ? 1 : 0;
                }
            }
            EXPECT_GT(ink.bottom - ink.top, 20) << "the seam fills the picture's height";
            EXPECT_TRUE(ink.left >= 0 && ink.right < bitmap->width);
            inks[stitch.name] = ink;
            release(provider);
        }
        // A stitch missing from the catalogue makes at throw, so the test fails here instead of
        // measuring an empty SInk.
        const SInk& straight = inks.at("Straight stitch");
        const SInk& zigzag = inks.at("Zig-zag");
        EXPECT_LE(straight.right - straight.left, 3) << "a straight stitch is one upright line";
        EXPECT_GE(zigzag.right - zigzag.left, 25) << "a zig-zag swings to both sides";
        // A triple stitch is sewn over itself: its seam is black, the
        // straight stitch's only at its holes.
        const SInk& triple = inks.at("Triple straight stitch");
        // Multiplying avoids integer division: more than half of the triple stitch's ink must be
        // black, and less than a quarter of the straight one's. Of 200 ink pixels that is at least
        // 101 and at most 49.
        EXPECT_GT(2 * triple.blackPixels, static_cast<int>(triple.points.size()));
        EXPECT_LT(4 * straight.blackPixels, static_cast<int>(straight.points.size()));
        // A letter stands upright across the seam: T's bar is its top ...
        const SInk& letter = inks.at("T");
        int barLeft = 1000, barRight = -1;
        for (const auto& [x, y] : letter.points) {
            // The top three rows of ink count as the bar: with top at 5, rows 5, 6 and 7.
            if (y <= letter.top + 2) {
                barLeft = std::min(barLeft, x);
                barRight = std::max(barRight, x);
            }
        }
        EXPECT_GE(barRight - barLeft, 25);
        // ... and its stem stands under the bar's middle, down to the baseline.
        const int middle = (barLeft + barRight) / 2;
        // A set counts a row once, however many stem pixels it has.
        std::set<int> stemRows;
        for (const auto& [x, y] : letter.points) {
            // The stem may be up to three columns wide: a bar from 10 to 41 has its middle at 25,
            // so columns 24 to 26 count.
            if (std::abs(x - middle) <= 1)
                stemRows.insert(y);
        }
        EXPECT_GE(static_cast<int>(stemRows.size()), 40);
    }

} // namespace
} // namespace UIF
