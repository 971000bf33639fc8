/*
 * Exercises decoding, encoding, drawing, caching and animation of streamed bitmap providers
 * against a recording screen, a test stream factory and a hand-driven timer queue. Small images
 * are built in memory and reach a provider as a tagged buffer, by name through the factory or
 * through a reader; the tests then compare pixels, trace lines or recorded draw calls. The
 * provider cache and the callback registry are shared between tests, so providers are kept in
 * CHeld or have addRef paired with release, and holders are unregistered before they go out of
 * scope.
 */
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "peg/PegBitmap.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifanimatedgifprovider.h"
#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/iuifbitmapcb.h"

namespace UIF {
namespace {

    using test::Bytes;
    using test::CHeld;
    using test::CMemoryReader;
    using test::CTestStreamFactory;
    using test::CUIFTraceCapture;
    using test::gifFile;
    using test::GifFrame;
    using test::pegBuffer;

    // Masks off the top byte, so only the colour is compared; meant for bitmaps with 32-bit rows,
    // as row32 reads whole words.
    std::uint32_t pixel(PegBitmap* b, int x, int y) { return b->row32(y)[x] & 0xFFFFFFu; }

    // Adds nothing of its own: screen, probe, queue and drain() used in the tests come from the
    // kit fixture.
    class UIFStreamedBitmapProvider : public test::CUIFKitFixture {};

    TEST_F(UIFStreamedBitmapProvider, TaggedBuffers)
    {
        struct Case {
            const char* what;
            Bytes buffer;
            bool ok;
            std::uint32_t first; // pixel (0, 0)
            std::uint32_t key; // transparent colour
        };
        // Raw colours widen by shifting, without filling the low bits. 16 bits are read high byte
        // first as 5-6-5: F8 00 is red 31, and 31 << 3 gives 0xF8. 8 bits are 3-3-2: 0xFF gives 7
        // << 5, 7 << 5 and 3 << 6, so 0xE0E0C0, while 0x1C is green alone. The key is white passed
        // through the same widening, hence 0xF8FCF8 at 16 bits. 24 bits come red first, 32 bits as
        // a little-endian word.
        const Case cases[] = {
            { "3 bytes", { 'p', 'e', 'g' }, false, 0, 0 },
            { "unknown tag", { 'x', 'y', 'z', 0, 0 }, false, 0, 0 },
            { "16 bits", pegBuffer(16, 1, 1, { 0xF8, 0x00 }), true, 0xF80000, 0xF8FCF8 },
            { "8 bits", pegBuffer(8, 1, 1, { 0xFF }), true, 0xE0E0C0, 0xE0E0C0 },
            { "other depth as 8", pegBuffer(7, 1, 1, { 0x1C }), true, 0x00E000, 0xE0E0C0 },
            { "24 bits", pegBuffer(24, 1, 1, { 1, 2, 3 }), true, 0x010203, 0xFFFFFF },
            { "32 bits", pegBuffer(32, 1, 1, { 4, 3, 2, 1 }), true, 0x01020304, 0xFFFFFF },
            { "sides beyond the kit", pegBuffer(32, 65535, 65535, {}), false, 0, 0 },
            { "png", test::pngBuffer(2, 2, 0x123456), true, 0x123456, 0 },
        };
        for (const Case& c : cases) {
            CHeld<CUIFStreamedBitmapProvider> provider;
            EXPECT_EQ(provider->initFromStream(c.buffer.data(), static_cast<std::uint32_t>(c.buffer.size())), c.ok)
                << c.what;
            PegBitmap* bitmap = provider->getBitmap();
            ASSERT_EQ(bitmap != nullptr, c.ok) << c.what;
            if (!c.ok)
                continue;
            // Compared unmasked, so the 32-bit case also proves that the top byte 0x01 survives.
            EXPECT_EQ(bitmap->row32(0)[0], c.first) << c.what;
            // The second letter tells "peg" from "png". Only raw pictures carry a transparent
            // colour without being asked; the PNG must stay opaque, and its key in the table is
            // not looked at.
            if (c.buffer[0] == 'p' && c.buffer[1] == 'e') {
                EXPECT_EQ(bitmap->transparentColor, c.key) << c.what;
                EXPECT_NE(bitmap->flags & PegBitmap::flagTransparent, 0) << c.what;
            } else {
                EXPECT_EQ(bitmap->flags & PegBitmap::flagTransparent, 0) << c.what;
            }
        }
    }

    TEST_F(UIFStreamedBitmapProvider, RawBufferCutShortStopsAtItsEnd)
    {
        // Three 24-bit pixels need 9 bytes but 4 are given. The first pixel is complete; the lone
        // 8 begins a second one that cannot be finished, so it and the third stay 0. The call
        // still succeeds.
        Bytes buffer = pegBuffer(24, 3, 1, { 9, 9, 9, 8 });
        CHeld<CUIFStreamedBitmapProvider> provider;
        ASSERT_TRUE(provider->initFromStream(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
        PegBitmap* bitmap = provider->getBitmap();
        EXPECT_EQ(pixel(bitmap, 0, 0), 0x090909u);
        EXPECT_EQ(pixel(bitmap, 1, 0), 0u);
        EXPECT_EQ(pixel(bitmap, 2, 0), 0u);
    }

    TEST_F(UIFStreamedBitmapProvider, TransparentColourAppliesToDecodedImagesOnly)
    {
        const Bytes png = test::pngBuffer(1, 1, 0xFF0000);
        CHeld<CUIFStreamedBitmapProvider> provider;
        // The colour has to be set before decoding, because the decoded bitmap takes its key from
        // it. 224 is the special value for pure red.
        provider->setTransparentPaletteIndex(224);
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        provider->getTransparentColor().getRGB(r, g, b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 0);
        ASSERT_TRUE(provider->initFromStream(png.data(), static_cast<std::uint32_t>(png.size())));
        // The same kind of PNG stayed opaque in TaggedBuffers; here the flag comes from the colour
        // set above.
        EXPECT_NE(provider->getBitmap()->flags & PegBitmap::flagTransparent, 0);
        EXPECT_EQ(provider->getBitmap()->transparentColor, 0xFF0000u);
        provider->setTransparentPaletteIndex(255);
        EXPECT_EQ(provider->getTransparentColor().getWord() & 0xFFFFFFu, 0xFFFFFFu);
    }

    TEST_F(UIFStreamedBitmapProvider, BrokenPngLeavesNoBitmap)
    {
        Bytes broken = test::pngBuffer(4, 4, 0x00FF00);
        // Keeps the 3-byte tag, the 8-byte signature, the 25-byte header chunk and 4 bytes more,
        // so no pixel data is left.
        broken.resize(40);
        // Byte 20 is byte 17 of the PNG itself, inside the width field at 16 to 19. Width 4
        // becomes 0x00FF0004, over 16 million, and the header's checksum no longer matches.
        broken[20] ^= 0xFF;
        CHeld<CUIFStreamedBitmapProvider> provider;
        EXPECT_FALSE(provider->initFromStream(broken.data(), static_cast<std::uint32_t>(broken.size())));
        EXPECT_EQ(provider->getBitmap(), nullptr);
        EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
    }

    TEST_F(UIFStreamedBitmapProvider, DrawModesChooseTheKitsEffects)
    {
        const Bytes buffer = pegBuffer(32, 10, 10, Bytes(400, 0));
        CHeld<CUIFStreamedBitmapProvider> provider;
        // Nothing is decoded until the first draw, and the provider does not own the bytes, so
        // buffer is declared first and outlives it.
        provider->setStream(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        PegThing thing(PegRect(0, 0, 24, 24));
        const CUIFAlignment topLeft(0, 0, 0, 0, false);
        PegRect placed;
        for (std::int32_t mode : { 0, 1, 2, 4 })
            provider->draw(&thing, topLeft, mode, thing.outerRect(), placed);
        // The last number of each entry is the effect handed to the screen: draw modes 0, 1, 2 and
        // 4 arrive as 0, 1, 3 and 0.
        EXPECT_EQ(screen->bitmaps, (std::vector<std::string> { "0,0 0", "0,0 1", "0,0 3", "0,0 0" }));
        screen->clear();
        // Mode 3 tiles. Tiles of 10 start at 0, 10 and 20 on both axes, as 20 still lies inside
        // 24, which makes nine draws row by row, the last ones overhanging the edge.
        provider->draw(&thing, topLeft, 3, thing.outerRect(), placed);
        EXPECT_EQ(screen->bitmaps,
            (std::vector<std::string> {
                "0,0 0", "10,0 0", "20,0 0", "0,10 0", "10,10 0", "20,10 0", "0,20 0", "10,20 0", "20,20 0" }));
    }

    TEST_F(UIFStreamedBitmapProvider, BmpAndRawStreams)
    {
        struct Case {
            int bits;
            std::uint32_t offset;
            int depthWritten;
        };
        // The offset is 54 bytes of headers plus 4 bytes per palette entry: 54 + 4 * 256 = 1078 at
        // 8 bits and 54 + 4 * 2 = 62 at 1 bit. BMP output has no 2-bit form here, so 2 bits are
        // written as 4 with 16 entries, 118; 32 bits are written as 24 with no palette.
        for (const Case c : { Case { 8, 1078, 8 }, Case { 1, 62, 1 }, Case { 4, 118, 4 }, Case { 2, 118, 4 },
                 Case { 16, 54, 16 }, Case { 32, 54, 24 } }) {
            PegBitmap* bitmap = PegBitmap::create(c.bits, 3, 2, PegBitmap::Storage::heap);
            std::uint32_t length = 0;
            // The caller owns the stream and it comes from new[], hence the array form of
            // unique_ptr.
            std::unique_ptr<std::uint8_t[]> bmp(CUIFStreamedBitmapProvider::toBmpStream(bitmap, length));
            ASSERT_NE(bmp, nullptr);
            // Skips the "bmp" tag, so the positions below are those of a plain BMP file: 2 file
            // size, 10 pixel offset, 28 bits per pixel, 34 image size.
            const std::uint8_t* f = bmp.get() + 3;
            // Reads n bytes at a position as a little-endian number, going from the highest byte
            // down.
            auto le = [&](int at, int n) {
                std::uint32_t v = 0;
                for (int i = n - 1; i >= 0; --i)
                    v = (v << 8) | f[at + i];
                return v;
            };
            EXPECT_EQ(le(10, 4), c.offset) << c.bits;
            EXPECT_EQ(le(28, 2), static_cast<std::uint32_t>(c.depthWritten)) << c.bits;
            // Three pixels at 24 bits fill 9 bytes, padded to 12, so two rows make 24; at 1 bit
            // they fill 1 byte, padded to 4, which makes 8.
            const std::uint32_t rowBytes = (3 * static_cast<std::uint32_t>(c.depthWritten) + 7) / 8;
            EXPECT_EQ(le(34, 4), (rowBytes + 3) / 4 * 4 * 2) << c.bits;
            EXPECT_EQ(length, le(2, 4) + 3) << c.bits;
            PegBitmap::destroy(bitmap);
        }
        // 32 bits to 24, the bottom row first, each padded to 4 bytes.
        PegBitmap* rgb = PegBitmap::create(32, 1, 2, PegBitmap::Storage::heap);
        rgb->row32(0)[0] = 0x00112233;
        rgb->row32(1)[0] = 0x00445566;
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> bmp(CUIFStreamedBitmapProvider::toBmpStream(rgb, length));
        const std::uint8_t* pixels = bmp.get() + 3 + 54;
        // Each pixel is stored blue, green, red: 0x00445566 of the lower row comes out as 66 55 44
        // and one byte of padding.
        EXPECT_EQ((Bytes { pixels, pixels + 8 }), (Bytes { 0x66, 0x55, 0x44, 0, 0x33, 0x22, 0x11, 0 }));
        std::unique_ptr<std::uint8_t[]> raw(CUIFStreamedBitmapProvider::toPegStream(rgb, length));
        // 13 bytes of tag and header, then two pixels of 4 bytes; raw rows keep all 32 bits.
        EXPECT_EQ(length, 13u + 8u);
        CHeld<CUIFStreamedBitmapProvider> back;
        // Reading the raw form back must restore the rows in their own order, so the lower pixel
        // is checked.
        ASSERT_TRUE(back->initFromStream(raw.get(), length));
        EXPECT_EQ(pixel(back->getBitmap(), 0, 1), 0x445566u);
        PegBitmap::destroy(rgb);
    }

    class UIFLoadableBitmapProvider : public test::CUIFKitFixture {
    protected:
        // As a fixture member it outlives the locals of a test body, so providers held there can
        // turn to it until they are gone.
        CTestStreamFactory factory;
    };

    TEST_F(UIFLoadableBitmapProvider, ByNameIsOneCachedProviderUntilItsLastRelease)
    {
        const Bytes png = test::pngBuffer(2, 3, 0xABCDEF);
        // The factory takes the type and the image bytes apart, so the 3-byte tag is cut off the
        // buffer.
        factory.images["x"] = { "png", Bytes(png.begin() + 3, png.end()) };
        CUIFTraceCapture trace;
        CUIFLoadableBitmapProvider* first = CUIFLoadableBitmapProvider::getByName("x");
        // getByName adds no reference; without this one the release below would be unbalanced.
        first->addRef();
        EXPECT_EQ(CUIFLoadableBitmapProvider::getByName("x"), first);
        ASSERT_NE(first->getBitmap(), nullptr);
        EXPECT_EQ(first->getBitmap()->width, 2);
        // Two getBitmap calls opened the stream once, as the picture is kept after the first.
        EXPECT_EQ(factory.opened["x"], 1);
        EXPECT_NE(trace.take().find("Load Image: x"), std::string::npos);
        first->release();
        CUIFLoadableBitmapProvider* third = CUIFLoadableBitmapProvider::getByName("x");
        third->addRef();
        EXPECT_TRUE(third->isCached());
        // A provider without a picture shows that this is a new one; comparing addresses would
        // prove nothing, since a freed address can be used again.
        EXPECT_FALSE(third->isLoaded());
        third->release();
    }

    TEST_F(UIFLoadableBitmapProvider, MissingNameTakesThePlaceholderAndDuplicatesWorkUncached)
    {
        CHeld<CUIFLoadableBitmapProvider> missing("nothing");
        ASSERT_NE(missing->getBitmap(), nullptr);
        EXPECT_EQ(missing->getBitmap()->width, 8);
        CUIFTraceCapture trace;
        // Constructed directly, because getByName would hand back the cached provider instead of
        // provoking the duplicate.
        CHeld<CUIFLoadableBitmapProvider> second("nothing");
        EXPECT_NE(trace.take().find("BitmapProvider \"nothing\" is already in cache!"), std::string::npos);
        EXPECT_FALSE(second->isCached());
        ASSERT_NE(second->getBitmap(), nullptr);
        // The refused duplicate must not displace the entry that was there first.
        EXPECT_EQ(CUIFBitmapProviderCache::getInstance().findByName("nothing"), missing.get());
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFLoadableBitmapProvider, FreeOneTakesTheLeastRecentlyUsedLoadedPicture)
    {
        CUIFBitmapProviderCache& cache = CUIFBitmapProviderCache::getInstance();
        // With no loaded picture in the cache there is nothing to free.
        EXPECT_FALSE(cache.freeOne(100));
        CHeld<CUIFLoadableBitmapProvider> a("A");
        CHeld<CUIFLoadableBitmapProvider> b("B");
        CHeld<CUIFLoadableBitmapProvider> c("C");
        // Loading in the order B, C, A, unlike the order of construction, makes B the least
        // recently used by use and not by age.
        b->getBitmap();
        c->getBitmap();
        a->getBitmap();
        CUIFTraceCapture trace;
        EXPECT_TRUE(cache.freeOne(100));
        // The names are unknown to the factory, so each picture is the 8 x 8 placeholder: 8 * 8 *
        // 4 = 256 bytes. One picture is enough for the 100 asked for.
        EXPECT_NE(trace.take().find("Free Image: B Size: 256"), std::string::npos);
        // isLoaded is asked and not getBitmap, which would load the picture again.
        EXPECT_FALSE(b->isLoaded());
        EXPECT_TRUE(a->isLoaded());
        EXPECT_TRUE(c->isLoaded());

        // Clears what is pending, so that the dirty rectangle checked below stems from
        // freeResources alone.
        CUIFWidget::flushDirtyRect();
        // A widget's freeResources(2) flushes the whole cache.
        test::CTestWidget widget(0, 0, 1, 1);
        widget.freeResources(2);
        EXPECT_FALSE(a->isLoaded());
        EXPECT_FALSE(c->isLoaded());
        EXPECT_EQ(CUIFWidget::getDirtyRect(), PegRect(0, 0, 799, 479));
        EXPECT_TRUE(CUIFWidget::isDirtyRectPending());
    }

    TEST_F(UIFLoadableBitmapProvider, PoolEventTexts)
    {
        // Event codes: 0 and 1 are allocations from heap and pool, 2 and 3 the matching
        // deallocations. The text for 2 is checked without a size.
        CUIFTraceCapture trace;
        CUIFBitmapProviderCache& cache = CUIFBitmapProviderCache::getInstance();
        cache.poolEvent(0, 64);
        cache.poolEvent(1, 32);
        cache.poolEvent(2, 16);
        cache.poolEvent(3, 48);
        const std::string lines = trace.take();
        for (const char* text :
            { "BitmapPool: Allocated in heap: 64. Pool might be full.", "BitmapPool: Allocated in pool: 32",
                "BitmapPool: Deallocated from heap", "BitmapPool: Deallocated from pool: 48" })
            EXPECT_NE(lines.find(text), std::string::npos) << text;
    }

    // A holder that counts bitmapChanged and wants the decoration.
    class CHolder : public IUIFBitmapCB {
    public:
        void bitmapChanged(IUIFBitmapProvider*) override { ++changes; }
        bool wantsPlayPauseDecoration(IUIFBitmapProvider*) override { return true; }
        int changes = 0;
    };

    // GIF delays are hundredths of a second and a tick covers 5 of them: 10 gives 2, 25 gives 5. 0
    // and 1 would divide to 0 and are raised to 1.
    TEST(UIFAnimatedGif, DelaysInTicks)
    {
        EXPECT_EQ(CUIFAnimatedGifProvider::delayTicks(0), 1);
        EXPECT_EQ(CUIFAnimatedGifProvider::delayTicks(1), 1);
        EXPECT_EQ(CUIFAnimatedGifProvider::delayTicks(10), 2);
        EXPECT_EQ(CUIFAnimatedGifProvider::delayTicks(25), 5);
    }

    class UIFAnimatedGifProvider : public test::CUIFKitFixture {
    protected:
        CUIFStreamedBitmapProvider* loadGif(CHeld<CUIFStreamedBitmapProvider>& provider, const Bytes& gif)
        {
            // The provider deletes the reader, so it is passed as a bare new.
            EXPECT_TRUE(provider->initFromReader(new CMemoryReader("gif", gif)));
            return provider.get();
        }
        // Drains once after all n ticks, so a timer that is set while draining sees only the ticks
        // of a later call.
        void tick(int n)
        {
            for (int i = 0; i < n; ++i)
                queue->timerTick();
            drain();
        }
        CTestStreamFactory factory;
    };

    TEST_F(UIFAnimatedGifProvider, FramesFollowTheirDelaysAndLoop)
    {
        // A 4 x 4 frame of colour 1, then a 2 x 2 frame of colour 2 placed at (1, 1). Both have
        // delay 10, which is 2 ticks.
        const Bytes gif = gifFile(4, 4, { GifFrame { 0, 0, 4, 4, 10, -1, 1 }, GifFrame { 1, 1, 2, 2, 10, 0, 2 } });
        CHeld<CUIFStreamedBitmapProvider> provider;
        loadGif(provider, gif);
        CUIFAnimatedGifProvider* animation = provider->getGifDelegate();
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(provider->isAnimated());
        PegBitmap* frame = provider->getBitmap();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->row(1)[1], 1);
        CHolder holder;
        // Registering a holder is enough to set the animation playing.
        CUIFBitmapCBRegistry::registerCallback(&holder, provider.get());
        ASSERT_TRUE(animation->isPlaying());
        EXPECT_TRUE(queue->hasTimer(animation->getTimer(), CUIFAnimatedGifProvider::kTimerId));
        tick(1);
        EXPECT_EQ(holder.changes, 0);
        tick(1);
        EXPECT_EQ(holder.changes, 1);
        EXPECT_EQ(animation->getFrameIndex(), 1);
        EXPECT_EQ(provider->getBitmap()->row(1)[1], 2);
        // The smaller second frame is laid over the first, so the corner outside it keeps colour
        // 1.
        EXPECT_EQ(provider->getBitmap()->row(0)[0], 1);
        // After the last frame the image ends and starts again.
        tick(2);
        // A separate call, as the restart needs a tick after the drain that ended the last frame.
        tick(1);
        EXPECT_EQ(animation->getFrameIndex(), 0);
        EXPECT_EQ(provider->getBitmap()->row(1)[1], 1);
        // Nobody holds it: the timer goes through the kit.
        CUIFBitmapCBRegistry::unregisterCallback(&holder, nullptr);
        tick(2);
        EXPECT_FALSE(animation->isPlaying());
        drain();
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFAnimatedGifProvider, PlayPauseIconOnlyOverLargeFrames)
    {
        struct Case {
            int width;
            int height;
            std::size_t bitmaps;
        };
        // One side above 130 is enough for the icon, even at a height of 10; 130 on both sides is
        // not.
        for (const Case c : { Case { 131, 10, 2 }, Case { 130, 130, 1 } }) {
            const Bytes gif
                = gifFile(c.width, c.height, { GifFrame { 0, 0, c.width, c.height, 10 }, GifFrame { 0, 0, 1, 1, 10 } });
            CHeld<CUIFStreamedBitmapProvider> provider;
            loadGif(provider, gif);
            CHolder holder;
            CUIFBitmapCBRegistry::registerCallback(&holder, provider.get());
            PegThing thing(PegRect(0, 0, 299, 199));
            PegRect placed;
            // Drops draws recorded earlier, so the count below belongs to this one call.
            screen->clear();
            provider->draw(&thing, CUIFAlignment(0, 0, 0, 0, false), 0, thing.outerRect(), placed);
            ASSERT_EQ(screen->bitmaps.size(), c.bitmaps) << c.width;
            if (c.bitmaps == 2) {
                // The 8 x 8 placeholder, 5 pixels inside the bottom-right corner.
                EXPECT_EQ(screen->bitmaps[1],
                    std::to_string(c.width - 1 - 5 - 7) + "," + std::to_string(c.height - 1 - 5 - 7) + " 0");
                // The factory has no picture of that name, which is why the icon is the
                // placeholder. For 131 x 10 it lands at 118,-3, partly above the frame.
                EXPECT_EQ(factory.opened["pause_movie"], 1);
            }
            // holder ends with this pass of the loop, so it has to leave the registry first.
            CUIFBitmapCBRegistry::unregisterCallback(&holder, nullptr);
        }
        drain();
    }

    TEST_F(UIFAnimatedGifProvider, ReaderThatLiesAboutItsSizeIsReadAsDelivered)
    {
        class CLyingReader : public CMemoryReader {
        public:
            using CMemoryReader::CMemoryReader;
            // Almost 4 GiB for a file of a few bytes: the delegate's length must come from what
            // was read, not from this claim.
            std::uint32_t getSize() override { return 0xFFFFFFF0u; }
        };
        const Bytes gif = gifFile(2, 2, { GifFrame { 0, 0, 2, 2, 0 } }, false);
        CHeld<CUIFStreamedBitmapProvider> provider;
        EXPECT_TRUE(provider->initFromReader(new CLyingReader("gif", gif)));
        EXPECT_EQ(provider->getGifDelegate()->getLength(), gif.size());
        EXPECT_FALSE(provider->isAnimated());
    }

} // namespace
} // namespace UIF
