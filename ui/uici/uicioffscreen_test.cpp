/*
 * Takes createOffscreenScreen through no registry, a registry without the point and one with it,
 * then checks the size and bitmaps of the screen it returns.
 */
#include "ui/uuiwin32/cgraphicscreen.h"
#include "ui/uuiwin32/ctempscreen32bit.h"
#include "io/iopmgr/ciopointmgr.h"
#include "peg/PegBitmap.h"
#include "trace/testing/ctesttracecontroller.h"
#include "ui/uici/uicioffscreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(UuiWin32GraphicScreen, OffscreenScreensComeFromTheIOPoint)
{
    TCSI::CTestTraceController traces;
    EXPECT_EQ(UICI::createOffscreenScreen({ 0, 0, 9, 9 }), nullptr) << "no registry";
    {
        IOPMgr::CIOPointMGR registry;
        // The instance is global while the registry is a local, so clearInstance must run before
        // this block ends.
        IOPI::IIOPointMGR::setInstance(&registry);
        EXPECT_EQ(UICI::createOffscreenScreen({ 0, 0, 9, 9 }), nullptr) << "no point";
        {
            // Constructing the point is enough to enter it in the current registry, which must
            // therefore be set first.
            UUIWin32::CGraphicScreen point;
            // Both corners count: 109 - 10 + 1 = 100 wide, 69 - 20 + 1 = 50 high.
            std::unique_ptr<IOPI::IOffscreenScreen> made(UICI::createOffscreenScreen({ 10, 20, 109, 69 }));
            auto* screen = dynamic_cast<UUIWin32::CTempScreen32Bit*>(made.get());
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->width(), 100);
            EXPECT_EQ(screen->height(), 50);
            EXPECT_FALSE(screen->hasShownFrame()) << "one frame of its own";
            EXPECT_FALSE(point.enable());

            PegBitmap* clear = screen->createBitmap(3, 2, true);
            ASSERT_NE(clear, nullptr);
            EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(clear->pixels)[0], 0xFFFFFEU);
            EXPECT_EQ(clear->flags, 0x12);
            screen->destroyBitmap(clear);
            // A zero width gives null, not an empty bitmap.
            EXPECT_EQ(screen->createBitmap(0, 4, false), nullptr);
        }
        EXPECT_FALSE(registry.hasIOPoint("ioGraphicScreen")) << "the point leaves with its object";
        IOPI::IIOPointMGR::clearInstance(&registry);
    }
    EXPECT_TRUE(traces.assertions.empty());
}

} // namespace
