/*
 * Drives the colour wheel through its actions and its value on a real document, then compares
 * thread colours, undo counts and painted pixels. The fixture builds one wheel per test on the UI
 * thread, with a brand that merely records the mapping calls. Expected colours are either computed
 * with the same conversions as the wheel uses or compared within a tolerance where a round trip
 * through hue and lightness rounds.
 */
#include "ui/uiceby/cuicebycolorwheel.h"

#include "peg/PegBitmap.h"
#include "ui/uiceby/cbitmapcache.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/iuicebythreadbrand.h"
#include "ui/testing/uicebydrawingtest.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvisuallook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace UICEby {
namespace {

    template <class T> using CHeld = UIF::test::CHeld<T>;

    // The length of calls is the number of mapping passes, and each entry is the argument of one
    // pass.
    class CRecordingBrand : public IUICEbyThreadBrand {
    public:
        void mapAllStopLayers(bool onlyOtherBrands) override { calls.push_back(onlyOtherBrands); }
        std::vector<bool> calls;
    };

    // The layer must exist and have thread data; neither is checked here.
    std::uint32_t colourOf(UEPI::IStopLayer* layer)
    {
        const UEPI::IThreadData* t = layer->getThreadData();
        return (static_cast<std::uint32_t>(t->getRed()) << 16) | (static_cast<std::uint32_t>(t->getGreen()) << 8)
            | t->getBlue();
    }

    // The largest channel difference of two colours (the hue steps of the
    // recolouring round by a few).
    int distance(std::uint32_t a, std::uint32_t b)
    {
        int most = 0;
        for (int shift : { 0, 8, 16 })
            most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return most;
    }

    // A fixed picture for the marker aspect.
    class CMarker : public UIF::IUIFBitmapProvider {
    public:
        explicit CMarker(PegBitmap* bitmap)
            : mBitmap(bitmap)
        {
        }
        PegBitmap* getBitmap() override { return mBitmap; }

    private:
        PegBitmap* mBitmap;
    };

    class ColorWheel : public test::CDrawingTest {
    protected:
        void SetUp() override
        {
            CDrawingTest::SetUp();
            onUi([&] { wheel = std::make_unique<CHeld<CUICEbyColorWheel>>(document, &brand); });
        }
        void dropTestObjects() override { wheel.reset(); }
        CUICEbyColorWheel& w() { return *wheel->get(); }
        // Runs one of the wheel's actions: 0 opens, 1 confirms, 2 cancels.
        void act(std::int32_t code)
        {
            CHeld<CUICEbyColorWheel::CAction> action(wheel->get(), code);
            action->doAction({});
        }
        CRecordingBrand brand;
        std::unique_ptr<CHeld<CUICEbyColorWheel>> wheel;
    };

    TEST_F(ColorWheel, TheAngleStaysInOneTurn)
    {
        onUi([&] {
            UICI::test::CCountingListener counter;
            w().addListener(&counter);
            struct Case {
                float set;
                float read;
            };
            // The third case takes its expectation from fmod because 1e12F is really 999999995904,
            // whose remainder is 144.
            for (const Case& c : { Case { 370.0F, 10.0F }, Case { -90.0F, 270.0F },
                     Case { 1e12F, static_cast<float>(std::fmod(static_cast<double>(1e12F), 360.0)) } }) {
                w().setValue(c.set);
                EXPECT_FLOAT_EQ(w().getValue(), c.read) << c.set;
            }
            // Takes away the notices of the cases above, so that the next count covers just the
            // two calls that follow.
            counter.take();
            w().setValue(w().getValue());
            w().setValue(std::numeric_limits<float>::quiet_NaN());
            EXPECT_EQ(counter.take(), 0) << "the same angle and no number change nothing";
            w().removeListener(&counter);
        });
    }

    TEST_F(ColorWheel, LightnessMovesTowardsWhiteOrBlack)
    {
        onUi([&] {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            // Lightness 126 is half of 252, so both directions have equal room: 126 + 50 = 176 for
            // 0.4 and 126 - 50 = 76 for -0.4.
            UIF::CUIFColor::hlsToRgb(0, 126, 200, r, g, b);
            const std::uint32_t stored = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
            addDesign({ { 0, 0 }, { 10, 0 } }, stored);
            std::int32_t h = 0;
            std::int32_t l = 0;
            std::int32_t s = 0;
            // Reads the parts back from the rounded bytes, since the wheel also starts from the
            // stored bytes and not from the values above.
            UIF::CUIFColor::rgbToHls(r, g, b, h, l, s);
            act(0);
            for (const auto& [k, lightness] : { std::pair { 0.4F, l + static_cast<std::int32_t>((252 - l) * 0.4F) },
                     std::pair { -0.4F, l + static_cast<std::int32_t>(l * -0.4F) } }) {
                w().getLightnessModel()->setValue(k);
                std::uint8_t er = 0;
                std::uint8_t eg = 0;
                std::uint8_t eb = 0;
                // Repeats the wheel's rounding to whole degrees and back; without it the exact
                // comparison below could miss by a hue step.
                const auto hue = static_cast<std::int32_t>(std::floor(h * 360.0 / 252.0) * 252.0 / 360.0);
                UIF::CUIFColor::hlsToRgb(hue, lightness, s, er, eg, eb);
                EXPECT_EQ(colourOf(document->getStopLayer(0)),
                    (static_cast<std::uint32_t>(er) << 16) | (static_cast<std::uint32_t>(eg) << 8) | eb)
                    << k;
            }
            EXPECT_EQ(l, 126);
        });
    }

    TEST_F(ColorWheel, ConfirmingRecordsOnlyAChangeButAlwaysMapsTheThreads)
    {
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x20A040);
            const std::int32_t before = document->getUndoControl()->getUndoCount();
            // Open and confirm with no turn between: the undo count must stand still while the
            // brand still gets its one call.
            act(0);
            act(1);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before);
            EXPECT_EQ(brand.calls, std::vector<bool> { false });
            act(0);
            w().setValue(120.0F);
            act(1);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before + 1);
            EXPECT_NE(colourOf(document->getStopLayer(0)), 0x20A040U);
            document->undo();
            EXPECT_EQ(colourOf(document->getStopLayer(0)), 0x20A040U) << "one command for the whole turn";
        });
    }

    // A reset inside the pass keeps it: turning again ends in one undo step,
    // ending at the reset adds none.
    TEST_F(ColorWheel, AResetKeepsThePassOpen)
    {
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x20A040);
            const std::int32_t before = document->getUndoControl()->getUndoCount();
            // The pass that ends at 45 adds one undo step and the pass that ends at 0 adds none,
            // hence before + 1 after both.
            for (float again : { 45.0F, 0.0F }) {
                act(0);
                w().setValue(90.0F);
                act(2);
                w().setValue(again);
                act(1);
            }
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before + 1);
        });
    }

    TEST_F(ColorWheel, WithTwoDesignsOnlyTheSelectedOnesLayersTurn)
    {
        onUi([&] {
            addDesign({ { 0, 0 }, { 10, 0 } }, 0x20A040);
            addDesign({ { 100, 0 }, { 110, 0 } }, 0x4020A0);
            // Each design has one layer here, so layer 0 belongs to the first design and layer 1
            // to the selected second.
            document->selectDesign(1);
            act(0);
            w().setValue(90.0F);
            EXPECT_EQ(colourOf(document->getStopLayer(0)), 0x20A040U);
            EXPECT_NE(colourOf(document->getStopLayer(1)), 0x4020A0U);
            act(2);
            EXPECT_EQ(w().getValue(), 0.0F);
            EXPECT_EQ(w().getLightnessModel()->getValue(), 0.0F);
            // The way back runs through hue, lightness and saturation, whose rounding may leave a
            // channel a few steps off.
            EXPECT_LE(distance(colourOf(document->getStopLayer(1)), 0x4020A0U), 4) << "cancel turns back";
            // The single entry comes from the cancel; turning the wheel maps nothing.
            EXPECT_EQ(brand.calls, std::vector<bool> { false });
        });
    }

    TEST_F(ColorWheel, TheRingAndTheMarker)
    {
        onUi([&] {
            // The centre is (200, 200) and the outer radius 100; the last argument, 50, becomes
            // the inner radius. The pixel read at y 120 lies 80 from the centre, inside the band.
            auto* widget = makeWidget(100, 100, 201, 201, 0, 50.0F);
            drawInto(widget, [&] { w().draw(widget); });
            // Straight above the centre (200, 200): angle 90.
            EXPECT_EQ(pixel(200, 120), CUICEbyColorWheel::hueColour(63)) << "entry 90 x 0.7";
            EXPECT_EQ(pixel(200, 200), kGrey) << "inside the inner radius";
            EXPECT_TRUE(w().hasRingBitmap());
            EXPECT_TRUE(CBitmapCache::getShared().isFree()) << "the ring leaves the document's slot to its drawings";
            w().setValue(30.0F);
            EXPECT_FALSE(w().hasRingBitmap()) << "a new angle drops the ring";

            PegBitmap* dot = screen->createBitmap(4, 4, false);
            for (int y = 0; y < 4; ++y)
                std::fill_n(dot->row32(y), 4, 0x00FF00U);
            auto* marker = new CMarker(dot);
            // A bitmap on aspect 8 switches draw from the ring to the marker.
            UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(8);
            aspect->getIconBitmap()->setProvider(marker);
            drawInto(widget, [&] { w().draw(widget); });
            // Half the dot's width is taken off the radius: 98 at 30 degrees puts the dot 85 right
            // of and 49 below the centre.
            const double radius = 100 - 2;
            const auto dx = static_cast<int>(std::lround(radius * std::cos(30.0 * 3.14159265 / 180.0)));
            const auto dy = static_cast<int>(std::lround(radius * std::sin(30.0 * 3.14159265 / 180.0)));
            EXPECT_EQ(pixel(200 + dx, 200 + dy), 0x00FF00U);
            // The provider goes before the bitmap, because CMarker holds a bare pointer to it.
            aspect->getIconBitmap()->setProvider(nullptr);
            screen->destroyBitmap(dot);
        });
    }

    TEST_F(ColorWheel, TurningNeedsThePress)
    {
        onUi([&] {
            auto* widget = makeWidget(0, 0, 201, 201);
            CHeld<CUICEbyColorWheel::CActionTurnWheel> turn(wheel->get());
            UIF::CUIFPositionRecord p;
            // The pointer stands at the top centre (100, 0) and came from (200, 100), right of the
            // centre.
            p.x = 100;
            p.y = 0;
            p.movementX = -100;
            p.movementY = -100;
            turn->execute(widget, p);
            EXPECT_EQ(w().getValue(), 0.0F);
            p.pressed = true;
            turn->execute(widget, p);
            EXPECT_NEAR(w().getValue(), 270.0F, 0.01F) << "from 0 to 90 degrees counter-clockwise turns back 90";
        });
    }

} // namespace
} // namespace UICEby
