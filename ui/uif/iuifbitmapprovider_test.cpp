#include "ui/uif/iuifbitmapprovider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peg/PegBitmap.h"
#include "ui/uif/cuifalignment.h"
#include "ui/testing/cuifkitfixture.h"

namespace UIF {
namespace {

    class CPictureProvider : public IUIFBitmapProvider {
    public:
        explicit CPictureProvider(PegBitmap* bitmap)
            : mBitmap(bitmap)
        {
        }
        PegBitmap* getBitmap() override { return mBitmap; }
        void drawDirect(PegThing* thing) override { direct.push_back(thing); }
        std::vector<PegThing*> direct;

    private:
        PegBitmap* mBitmap;
    };

    class UIFBitmapProvider : public test::CUIFKitFixture {
    protected:
        void SetUp() override
        {
            test::CUIFKitFixture::SetUp();
            picture = PegBitmap::create(32, 10, 6);
            ASSERT_NE(picture, nullptr);
            thing = new PegThing(PegRect(100, 50, 129, 61));
            root->addChild(thing, false);
        }
        void TearDown() override
        {
            PegBitmap::destroy(picture);
            test::CUIFKitFixture::TearDown();
        }
        PegBitmap* picture = nullptr;
        PegThing* thing = nullptr;
    };

    TEST_F(UIFBitmapProvider, DrawsThePlacedPictureWithTheEffectOfItsDrawMode)
    {
        test::CHeld<CPictureProvider> provider(picture);
        const PegRect clip(100, 50, 129, 61);
        const std::pair<std::int32_t, const char*> modes[]
            = { { 0, "110,53 0" }, { 1, "110,53 1" }, { 2, "110,53 3" }, { 4, "110,53 0" } };
        for (const auto& [mode, drawn] : modes) {
            screen->clear();
            PegRect placed;
            provider->draw(thing, CUIFAlignment(), mode, clip, placed);
            EXPECT_EQ(screen->bitmaps, std::vector<std::string> { drawn }) << mode;
            EXPECT_EQ(test::name(placed), "(110,53,119,58)");
        }
        EXPECT_TRUE(provider->direct.empty());
    }

    TEST_F(UIFBitmapProvider, TiledFromTheClipOverTheThing)
    {
        test::CHeld<CPictureProvider> provider(picture);
        PegRect placed;
        provider->draw(thing, CUIFAlignment(0, 0, 0, 0, false), 3, PegRect(105, 52, 129, 61), placed);
        // Columns from 105 in steps of 10 up to the thing's right edge 129, rows
        // from 52 in steps of 6 up to its bottom edge 61.
        EXPECT_EQ(screen->bitmaps,
            (std::vector<std::string> { "105,52 0", "115,52 0", "125,52 0", "105,58 0", "115,58 0", "125,58 0" }));
        EXPECT_EQ(test::name(placed), "(105,52,114,57)");
    }

    TEST_F(UIFBitmapProvider, WithoutAPictureItDrawsDirectly)
    {
        test::CHeld<CPictureProvider> provider(nullptr);
        PegRect placed(1, 2, 3, 4);
        provider->draw(thing, CUIFAlignment(), 0, thing->clipRect(), placed);
        EXPECT_EQ(provider->direct, std::vector<PegThing*> { thing });
        EXPECT_TRUE(screen->bitmaps.empty());
        EXPECT_EQ(test::name(placed), "(1,2,3,4)");
        EXPECT_FALSE(provider->isAnimated());
        EXPECT_FALSE(provider->freeMemory());
        EXPECT_FALSE(provider->onDrag(nullptr, 1, 5));
    }

} // namespace
} // namespace UIF
