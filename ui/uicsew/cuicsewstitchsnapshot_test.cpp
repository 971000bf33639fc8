/*
 * Checks the base of the stitch previews by comparing computed mappings, drawn pixels, thumbnail
 * bytes and recorded texts with numbers worked out by hand. A test sets the extents of a fixed
 * preview and, where needed, publishes parameters, which the preview reads when it next computes a
 * mapping or draws. Work on widgets and the screen runs inside onUi, and pixels are read back
 * afterwards through at(). Most widgets are 110 x 60 at the screen's corner, so the expected
 * columns and rows rest on that size. Icons, settings, views and the model slot are shared by the
 * whole process, while extents and listeners belong to one preview.
 */
#include "ui/uicsew/cuicsewstitchsnapshot.h"

#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/testing/stitchsnapshottestsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "frame/bti/cbytearray.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

namespace UICSew {
namespace {

    using test::CFixedPreview;
    using test::CPreviewFixture;

    // The band and the grid are both drawn in this colour, so a pixel is compared with it to tell
    // whether either reached that place.
    constexpr std::uint32_t kRange = 0xB4B4B4; // (180, 180, 180)

    TEST(StitchMapping, RoundTripAndBadInput)
    {
        CStitchMapping m;
        // One pixel stands for 100 source units, so each whole pixel has an exact source point and
        // comes back unchanged. The opposite trip would lose up to 99 units, which is why the
        // check starts from the screen.
        m.setScale(1, 100);
        m.targetX = 400;
        m.targetY = 10;
        m.sourceX = 250;
        m.sourceY = -300;
        for (const PegPoint p : { PegPoint { 0, 0 }, PegPoint { 799, 479 }, PegPoint { 37, 411 } }) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            m.toSource(p.x, p.y, x, y);
            EXPECT_EQ(m.toScreen(x, y), p);
        }
        // A metre of stitches at 320 / 9000 and zoom 10 stays in the kit's range.
        CStitchMapping big;
        // The factor is 320 * 10 = 3200, so the product 3200 * 1000000000 is far past 32 bits.
        // Divided by 9000 it still gives about 355 million pixels, which is held at 30000 on
        // either side of 0.
        big.setScale(320, 9000);
        big.setZoom(10);
        EXPECT_EQ(big.toScreen(1000000000, -1000000000).x, CStitchMapping::kScreenLimit);
        EXPECT_EQ(big.toScreen(1000000000, -1000000000).y, -CStitchMapping::kScreenLimit);
        // A factor that truncates to 0 gives the source origin.
        CStitchMapping small;
        // The default numerator 1 times 0.1 truncates to 0. The way back to the source divides by
        // that factor, so this case needs an answer of its own instead of a division.
        small.setZoom(0.1F);
        small.sourceX = 7;
        small.sourceY = 9;
        std::int32_t x = 0;
        std::int32_t y = 0;
        small.toSource(500, 500, x, y);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 9);
        // A span past 32 bits counts as 1.
        CStitchMapping wide;
        // The X ends are 4294967295 apart, which no 32-bit denominator can hold.
        wide.fit(INT32_MIN, 0, INT32_MAX, 0, 0, 0, 99, 99, false);
        EXPECT_EQ(wide.scaleDenX, 1);
    }

    class StitchSnapshot : public CPreviewFixture {
    protected:
        // The mapping of a 110 x 60 widget at the screen's corner.
        CStitchMapping mappingOf(CFixedPreview& preview, std::uint16_t style = 0)
        {
            // The widget exists just for this one computation. It is taken out of the root before
            // it is deleted, so the root is not left with a pointer to it, and the mapping is a
            // plain value that outlives it.
            CStitchMapping m;
            onUi([&] {
                UIF::CUIFWidget* w = widget(0, 0, 110, 60, style);
                preview.computeMapping(*w, m);
                root->removeChild(w, false);
                delete w;
            });
            return m;
        }
    };

    TEST_F(StitchSnapshot, NarrowPatternsTakeTheFixedScaleAndWideOnesAreFitted)
    {
        // The widget's 110 columns less 5 on each side leave 100 pixels, and these stand for the
        // fixed extent of 5500 units. A point at 2750 therefore lies 2750 * 100 / 5500 = 50 pixels
        // from the centre column 54, on column 104.
        CFixedPreview narrow;
        narrow.x0 = -3050;
        narrow.x1 = 3050;
        CStitchMapping m = mappingOf(narrow);
        EXPECT_EQ(m.scaleNumX, 100);
        EXPECT_EQ(m.scaleDenX, 5500);
        EXPECT_EQ(m.targetX, 54);
        EXPECT_EQ(m.toScreen(2750, 0).x, 104);
        EXPECT_EQ(m.toScreen(-2750, 0).x, 4);
        EXPECT_EQ(m.targetY, 5);

        // Widths count both end points: -3051 to 3051 is 6103, only two more than the narrow
        // pattern above, and that is already enough to leave the fixed scale. The last case would
        // be narrow enough for the fixed scale, but kFitAll fits it all the same, and its 4800 is
        // not brought to whole thousands as the other two are.
        struct Case {
            std::int32_t x0, x1;
            std::uint16_t style;
            std::int32_t den;
        };
        // 6103 + a fifth = 7323 -> 7000; 12000 -> 14400 -> 14000; 4000 -> 4800.
        for (const Case c : { Case { -3051, 3051, 0, 7000 }, Case { -6000, 5999, 0, 14000 },
                 Case { -2000, 1999, PreviewStyle::kFitAll, 4800 } }) {
            CFixedPreview wide;
            wide.x0 = c.x0;
            wide.x1 = c.x1;
            m = mappingOf(wide, c.style);
            EXPECT_EQ(m.scaleDenX, c.den) << c.x1;
            EXPECT_EQ(m.scaleDenY, c.den) << c.x1;
        }
        // The detail view keeps the fixed scale however wide.
        CFixedPreview detail;
        detail.x0 = -6000;
        detail.x1 = 6000;
        EXPECT_EQ(mappingOf(detail, PreviewStyle::kDetail).scaleDenX, 5500);
    }

    TEST_F(StitchSnapshot, ReverseYHangsThePatternAndAFarEndFallsBackToFitting)
    {
        CFixedPreview p;
        p.y0 = 100;
        p.y1 = 2000;
        publish(PARI::SEW_PERMANENT_REVERSE_Y, new PARI::CVariant(true));
        CStitchMapping m = mappingOf(p);
        // With Y reversed the largest Y, 2000, becomes the source origin and is placed on row 54,
        // five rows above the widget's last row. Without it the pattern starts at row 5.
        EXPECT_EQ(m.targetY, 54);
        EXPECT_EQ(m.sourceY, 2000);
        publish(PARI::SEW_PERMANENT_REVERSE_Y, new PARI::CVariant(false));
        // At 55 units a pixel this end would lie about 1800 rows down. The fixed scale is kept
        // even so, unless kFitWhenLeaving asks for a fit that brings the end back to row 54 or
        // above.
        p.y1 = 100000; // leaves the bottom
        m = mappingOf(p);
        EXPECT_EQ(m.scaleDenX, 5500);
        m = mappingOf(p, PreviewStyle::kFitWhenLeaving);
        EXPECT_NE(m.scaleDenX, 5500);
        EXPECT_LE(m.toScreen(0, 100000).y, 54);
        // The repeated display starts at the top whatever was chosen.
        EXPECT_EQ(mappingOf(p, PreviewStyle::kRepeated | PreviewStyle::kFitWhenLeaving).targetY, 5);
    }

    // Adds drawing to the mapping tests: an image source that knows the band's icon, and a helper
    // that draws a preview on a fresh white background.
    class StitchSnapshotDrawing : public StitchSnapshot {
    protected:
        void SetUp() override
        {
            StitchSnapshot::SetUp();
            // The icon is a 3 x 3 picture in plain green, a colour that neither the white
            // background nor the band has, so a single pixel shows whether it was drawn. The
            // format name is given separately, and strip() removes the buffer's first three bytes.
            images.images["forbiddenfootrange"] = { "png", strip(UIF::test::pngBuffer(3, 3, 0xFF00FF00u)) };
        }
        static UIF::test::Bytes strip(UIF::test::Bytes b) { return UIF::test::Bytes(b.begin() + 3, b.end()); }
        // Draws the preview on a 110 x 60 widget over white.
        void draw(CFixedPreview& preview, std::uint16_t style)
        {
            onUi([&] {
                // The area is painted white before each drawing, so a band or icon left by an
                // earlier call in the same test cannot satisfy a later check.
                fill(0xFFFFFF);
                UIF::CUIFWidget* w = widget(0, 0, 110, 60, style);
                inPass(w, [&] { preview.draw(*w); });
                root->removeChild(w, false);
                delete w;
            });
        }
        UIF::test::CTestStreamFactory images;
    };

    TEST_F(StitchSnapshotDrawing, TheForbiddenNeedleBand)
    {
        CFixedPreview empty;
        // The range is in millimetres: 2.0 is 2000 units, or 2000 * 100 / 5500 = 36 pixels, which
        // puts its edges on columns 18 and 90. The forbidden gaps fill columns 5 to 17 and 91 to
        // 104. The checks leave out the edge columns themselves.
        publishDoubles(PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE, { -2.0, 2.0 });
        draw(empty, 0);
        for (const int x : { 5, 17, 91, 104 })
            EXPECT_EQ(at(x, 30), kRange) << x;
        for (const int x : { 4, 19, 54, 89, 105 })
            EXPECT_NE(at(x, 30), kRange) << x;
        EXPECT_EQ(at(7, 2), 0x00FF00u) << "the icon at the first gap";
        EXPECT_NE(at(6, 2), 0x00FF00u);

        struct Case {
            const char* what;
            std::uint16_t style;
        };
        // Each of these styles is enough on its own to suppress the band, although the published
        // range stays the same.
        for (const Case c : { Case { "turned", PreviewStyle::kTurnedAspect }, Case { "turned", PreviewStyle::kTurned },
                 Case { "fit all", PreviewStyle::kFitAll }, Case { "ranges only", PreviewStyle::kRangesOnly },
                 Case { "detail", PreviewStyle::kDetail } }) {
            draw(empty, c.style);
            EXPECT_NE(at(10, 30), kRange) << c.what;
        }
        // kRanges brings the band back under kRangesOnly, but the icon stays away.
        draw(empty, PreviewStyle::kRangesOnly | PreviewStyle::kRanges);
        EXPECT_EQ(at(10, 30), kRange);
        EXPECT_NE(at(7, 2), 0x00FF00u) << "no icon with 0x4000";

        // The full-width range draws only with an empty needle-bar range.
        publishDoubles(PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE, { -2.75, 2.75 });
        // 2.75 mm on each side is the whole fixed extent of 5500 units, so no gap is left to
        // colour. Only the icon can then show whether the band was drawn, and here it was not.
        draw(empty, 0);
        EXPECT_NE(at(7, 2), 0x00FF00u);
        // An empty list is a published value, not an absent one. With it the icon appears, while
        // column 10 stays uncoloured because the range still has no gap.
        publishDoubles(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, {});
        draw(empty, 0);
        EXPECT_EQ(at(7, 2), 0x00FF00u);
        EXPECT_NE(at(10, 30), kRange);
    }

    TEST_F(StitchSnapshotDrawing, GridLinesOnlyAtWholeCentimetres)
    {
        CFixedPreview p;
        p.y1 = 30000;
        p.x0 = -12000;
        p.x1 = 12000;
        draw(p, PreviewStyle::kGrid | PreviewStyle::kFitAll);
        CStitchMapping m = mappingOf(p, PreviewStyle::kGrid | PreviewStyle::kFitAll);
        for (const std::int32_t x : { 0, 10000, -10000 })
            EXPECT_EQ(at(m.toScreen(x, 0).x, 40), kRange) << x;
        for (const std::int32_t y : { 0, 10000, 20000 })
            EXPECT_EQ(at(30, m.toScreen(0, y).y), kRange) << y;
        // The expected columns come from the mapping itself, leaving out lines on the widget's
        // first and last column. Row 41 is then scanned over its full width, so a surplus line
        // fails the test as well as a missing one. That row must lie between two horizontal grid
        // lines, or every column would match.
        std::vector<int> expected;
        for (std::int32_t x = -100000; x <= 100000; x += 10000)
            if (const int sx = m.toScreen(x, 0).x; sx > 0 && sx < 109)
                expected.push_back(sx);
        std::sort(expected.begin(), expected.end());
        std::vector<int> columns;
        for (int x = 0; x < 110; ++x)
            if (at(x, 41) == kRange)
                columns.push_back(x);
        EXPECT_EQ(columns, expected);
    }

    TEST_F(StitchSnapshotDrawing, TheGridsLineAtZeroGoesWithTheLinesAboveIt)
    {
        // 1 pixel a millimetre: Y = 0 on the widget's top row, then on its
        // bottom row. Lines at 0, -10 mm, ... are drawn while below the top
        // edge, lines at 10 mm, 20 mm, ... while above the bottom edge.
        struct Case {
            std::int32_t zeroRow;
            std::vector<int> rows;
        };
        // With zero on row 0 the line at 0 is not below the top edge and is left out, so the rows
        // start at 10. With zero on row 59 the same line is drawn, because it is tested against
        // the top edge and not the bottom one, and the rows above follow in steps of 10.
        for (const Case& c : { Case { 0, { 10, 20, 30, 40, 50 } }, Case { 59, { 9, 19, 29, 39, 49, 59 } } }) {
            CStitchMapping m;
            m.setScale(1, 1000);
            // This puts the vertical lines on columns 54, 44, 34, 24 and so on. Column 30 meets
            // none of them, so the rows can be read there.
            m.targetX = 54;
            m.targetY = c.zeroRow;
            onUi([&] {
                fill(0xFFFFFF);
                UIF::CUIFWidget* w = widget(0, 0, 110, 60, 0);
                inPass(w, [&] { CUICSewStitchSnapshot::drawGrid(m, w->outerRect(), kRange); });
                root->removeChild(w, false);
                delete w;
            });
            std::vector<int> rows;
            for (int y = 0; y < 60; ++y)
                if (at(30, y) == kRange)
                    rows.push_back(y);
            EXPECT_EQ(rows, c.rows) << "zero on row " << c.zeroRow;
        }
    }

    TEST_F(StitchSnapshotDrawing, ReliefInShadowAndBevelMode)
    {
        CUICSewStitchSnapshot::Settings::lineColour = rgb(250, 250, 250);
        CFixedPreview p;
        struct Case {
            bool strong;
            std::uint32_t lower;
        };
        // The strong flag changes only the colour below and to the right of the line pixel. The
        // upper left colour is the same in both cases, and the line pixel itself is never
        // overwritten.
        for (const Case c : { Case { false, 0xA0A0A0 }, Case { true, 0xE6E6E6 } }) {
            onUi([&] {
                fill(0xFFFFFF);
                screen->drawingRow(20)[20] = 0xFAFAFA;
                UIF::CUIFWidget* w = widget(0, 0, 110, 60, PreviewStyle::kDetail);
                p.applyRelief(*w, c.strong);
                root->removeChild(w, false);
                delete w;
            });
            EXPECT_EQ(at(19, 19), 0xFDFDFDu);
            EXPECT_EQ(at(20, 19), 0xFDFDFDu);
            EXPECT_EQ(at(19, 20), 0xFDFDFDu);
            EXPECT_EQ(at(21, 21), c.lower);
            EXPECT_EQ(at(20, 21), c.lower);
            EXPECT_EQ(at(20, 20), 0xFAFAFAu);
        }
        onUi([&] {
            fill(0x969696);
            screen->drawingRow(20)[20] = 0xFAFAFA;
            // A blue pixel gets a bevel as the line colour does, so its dark side would fall on
            // the pixels to its right and below it. Exactly these two are set to white and green
            // beforehand, to show that the bevel leaves both colours alone.
            screen->drawingRow(30)[30] = 0x0000FF;
            screen->drawingRow(30)[31] = 0xFFFFFF;
            screen->drawingRow(31)[30] = 0x00DD00;
            UIF::CUIFWidget* w = widget(0, 0, 110, 60, 0);
            p.applyRelief(*w, false);
            root->removeChild(w, false);
            delete w;
        });
        EXPECT_EQ(at(21, 20), 0xA0A0A0u);
        EXPECT_EQ(at(20, 21), 0xA0A0A0u);
        EXPECT_EQ(at(20, 19), 0xF0F0F0u);
        // The light side is not symmetrical: it lies one pixel above the line but two pixels to
        // its left, and the pixel in between keeps the background.
        EXPECT_EQ(at(18, 20), 0xF0F0F0u);
        EXPECT_EQ(at(19, 20), 0x969696u);
        EXPECT_EQ(at(31, 30), 0xFFFFFFu) << "white stays";
        EXPECT_EQ(at(30, 31), 0x00DD00u) << "green stays";
        EXPECT_EQ(at(28, 30), 0xF0F0F0u) << "blue lines get the bevel too";
    }

    TEST_F(StitchSnapshot, ExtentTextAndMinimumExtent)
    {
        CFixedPreview p;
        // 5499 gives 5 and 12500 gives 13, so the size is rounded to the nearest millimetre, a
        // half going up, and not cut off.
        p.x1 = 5499;
        p.y1 = 12500;
        EXPECT_STREQ(p.getExtentText()->getText(), "5x13");
        EXPECT_TRUE(p.lastSingle);
        EXPECT_FALSE(p.lastBalanced);
        EXPECT_TRUE(CUICSewStitchSnapshot::setMinimumExtent(9000));
        EXPECT_FALSE(CUICSewStitchSnapshot::setMinimumExtent(9000));
        EXPECT_EQ(CUICSewStitchSnapshot::fixedExtent(), 9000);
        // 0 is below the smallest allowed value: exactly one assertion is raised and the setting
        // keeps its 9000.
        CUICSewStitchSnapshot::setMinimumExtent(0);
        EXPECT_EQ(takeAssertions().size(), 1U);
        EXPECT_EQ(CUICSewStitchSnapshot::Settings::minimumExtent, 9000);
    }

    TEST_F(StitchSnapshot, PatternTypeIconsKeepTheFirstProvider)
    {
        UIF::test::CHeld<UIF::CUIFStreamedBitmapProvider> a("a");
        UIF::test::CHeld<UIF::CUIFStreamedBitmapProvider> b("b");
        auto& icons = CUICSewStitchSnapshot::CPatternTypeIcons::getInstance();
        {
            // The actions end with this block, so no reference of theirs can count in the checks
            // below. An action without a provider registers nothing, and a second provider for
            // type 31 does not replace the first.
            CUICSewStitchSnapshot::CActionSetPatternTypeIcon none(31, nullptr);
            none.doAction(UICI::CUIConfirmationTokenPtr());
            CUICSewStitchSnapshot::CActionSetPatternTypeIcon first(31, a.get());
            CUICSewStitchSnapshot::CActionSetPatternTypeIcon second(31, b.get());
            first.doAction(UICI::CUIConfirmationTokenPtr());
            second.doAction(UICI::CUIConfirmationTokenPtr());
        }
        EXPECT_EQ(icons.getCount(), 1U);
        EXPECT_EQ(icons.findIcon(31), static_cast<UIF::IUIFBitmapProvider*>(a.get()));
        EXPECT_EQ(icons.findIcon(32), nullptr);
        // One reference belongs to the test's own holder and one to the registry. Releasing the
        // registries gives back the second.
        EXPECT_EQ(a->getRefCount(), 2);
        CUICSewStitchSnapshot::releaseRegistries();
        EXPECT_EQ(a->getRefCount(), 1);
        EXPECT_EQ(icons.getCount(), 0U);
    }

    TEST_F(StitchSnapshot, ListenersAreKeptOnceAndRemovedByValue)
    {
        CFixedPreview p;
        CUICSewStitchSnapshot::ISewStitchSnapshotCB a;
        CUICSewStitchSnapshot::ISewStitchSnapshotCB b;
        p.registerListener(&a, true);
        // A repeated listener and a null one are both ignored, so four calls leave two entries,
        // and removing the first listener once is enough to be rid of it.
        p.registerListener(&a, true);
        p.registerListener(nullptr, true);
        p.registerListener(&b, true);
        EXPECT_EQ(p.getListeners().size(), 2U);
        p.registerListener(&a, false);
        ASSERT_EQ(p.getListeners().size(), 1U);
        EXPECT_EQ(p.getListeners()[0], &b);
    }

    // The bytes of a thumbnail: "bmp", then the BMP file.
    struct CBmp {
        // The data stays empty when there is no parameter or its value is not a byte array. The
        // other methods index without a check, so a test must look at the size first. The bytes
        // are copied and do not depend on the parameter afterwards.
        explicit CBmp(const PARI::CParameterPtr& p)
        {
            if (!p)
                return;
            const PARI::CVariant* v = p->getValue(PARI::LAYER_TEMP);
            if (v == nullptr || !v->isByteArray())
                return;
            const BTI::CByteArray& bytes = v->getByteArray();
            data.assign(bytes.getData(), bytes.getData() + bytes.getLength());
        }
        std::uint32_t u32(std::size_t at) const
        {
            // The bytes are stored lowest first. The last one is made unsigned before its shift,
            // since a byte is promoted to int and a value of 128 or more shifted by 24 would not
            // fit there.
            return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t(data[at + 3]) << 24;
        }
        // (r, g, b) of the pixel, rows stored from the bottom.
        std::uint32_t pixel(int x, int y, int width, int height) const
        {
            // BMP rows are padded to a multiple of 4 bytes: 50 pixels take 150 bytes and are
            // stored in 152.
            const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
            // The pixel data's offset stands at byte 10 of the BMP header, and both 3s skip the
            // leading "bmp". Row 0 of the picture is the last one stored, hence height - 1 - y.
            const std::size_t at
                = 3 + u32(3 + 10) + row * static_cast<std::size_t>(height - 1 - y) + 3 * std::size_t(x);
            // BMP stores blue first, so red is the third byte.
            return std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 1]) << 8 | data[at];
        }
        std::vector<std::uint8_t> data;
    };

    TEST_F(StitchSnapshotDrawing, ThumbnailsAreBmpParametersDrawnOffScreen)
    {
        CFixedPreview p;
        p.x1 = 4000;
        p.y1 = 4000;
        p.line = std::vector<std::int32_t> { 0, 0, 4000, 4000 };
        CUICSewStitchSnapshot::Settings::lineColour = rgb(250, 250, 250);
        PARI::CParameterPtr thumb;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
        // Copies the top left 100 x 100 pixels of the visible frame, an area larger than the 50 x
        // 50 thumbnail, so a thumbnail drawn on screen by mistake at that corner would show up as
        // a difference.
        auto frame = [&](std::vector<std::uint32_t>& out) {
            out.clear();
            for (int y = 0; y < 100; ++y)
                out.insert(out.end(), screen->drawingRow(y), screen->drawingRow(y) + 100);
        };
        onUi([&] {
            fill(0x123456);
            frame(before);
            thumb = p.renderThumbnailImpl(50, 50, false, true, false);
            frame(after);
        });
        EXPECT_EQ(before, after) << "nothing is drawn into the visible frame";
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->getId(), PARI::ZEL_THUMBNAIL);
        CBmp bmp(thumb);
        ASSERT_GT(bmp.data.size(), 60U);
        EXPECT_EQ(std::string(bmp.data.begin(), bmp.data.begin() + 5), "bmpBM");
        EXPECT_EQ(bmp.u32(3 + 14), 40U);
        EXPECT_EQ(bmp.data[3 + 28], 24);
        // The size is the 3 letters, 54 bytes of headers and 50 padded rows of 152 bytes, 7657 in
        // all.
        EXPECT_EQ(bmp.data.size(), 3U + 54U + 152U * 50U);
        EXPECT_EQ(bmp.pixel(0, 0, 50, 50), 0xFFFFFFu) << "the background turns white";
        int line = 0;
        int bevel = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                line += bmp.pixel(x, y, 50, 50) == 0xFAFAFA ? 1 : 0;
                bevel += bmp.pixel(x, y, 50, 50) == 0xA0A0A0 ? 1 : 0;
            }
        EXPECT_GT(line, 20);
        EXPECT_GT(bevel, 20) << "relief pixels keep their colours";

        // Through the save view: its grid shows.
        onUi([&] {
            // Views are found by name, so the colour set here is the one that the thumbnail uses
            // when its last argument asks for the save view. Green occurs nowhere else in the
            // picture, and each such pixel on row 25 belongs to the grid.
            CUICSewStitchView* view = CUICSewStitchView::getOrCreateView("SaveCombiView");
            view->gridColour = rgb(0, 200, 0);
            thumb = p.renderThumbnailImpl(50, 50, false, true, true);
        });
        CBmp viewed(thumb);
        int grid = 0;
        for (int x = 0; x < 50; ++x)
            grid += viewed.pixel(x, 25, 50, 50) == 0x00C800 ? 1 : 0;
        EXPECT_GE(grid, 1);
        // A width of 0 yields no parameter instead of an empty picture.
        onUi([&] { EXPECT_FALSE(p.renderThumbnailImpl(0, 50, false, true, false)); });
    }

    // Records the texts drawn.
    class CTextScreen : public L32Screen {
    public:
        using L32Screen::L32Screen;
        void drawText(
            const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count) override
        {
            // Only the column and the text are kept. The rows are not, so the expected lists rely
            // on the order in which the texts are drawn.
            texts.push_back(std::to_string(where.x) + " " + text);
            L32Screen::drawText(where, text, color, font, count);
        }
        std::vector<std::string> texts;
    };

    // A width model that shows a fixed text; it is the instance while it
    // lives.
    class CWidthModel : public CUICSewModelStitchWidth {
    public:
        CWidthModel(UICI::CUIParameters* parameters, const char* t)
            : CUICSewModelStitchWidth(parameters)
        {
            mText = t;
        }
    };

    TEST_F(StitchSnapshot, HistoryThumbnailTexts)
    {
        CTextScreen texts(PegRect(0, 0, 799, 479));
        CFixedPreview p;
        // The recording screen replaces the real one only within a single UI call and is exchanged
        // back before that call ends, so nothing else on the UI thread draws on this local object.
        // The list is emptied first, and each result holds one rendering.
        auto render = [&] {
            texts.texts.clear();
            onUi([&] {
                PegThing::setScreen(&texts);
                EXPECT_TRUE(p.renderHistoryThumbnailImpl(80, 60));
                PegThing::setScreen(screen.get());
            });
            return texts.texts;
        };
        EXPECT_TRUE(render().empty()) << "no model text while the slots are empty";
        {
            // The table receives parameters: it lives on the UI thread.
            std::unique_ptr<UICI::CUIParameters> parameters;
            onUi([&] { parameters = std::make_unique<UICI::CUIParameters>(); });
            CWidthModel width(parameters.get(), "3.0");
            EXPECT_EQ(render(), std::vector<std::string> { "43 3.0" });
            onUi([&] { parameters.reset(); });
        }
        EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), nullptr) << "the slot forgets a destroyed model";

        publish(PARI::SEW_PATTERN_OVERALL_WIDTH, new PARI::CVariant(5.5F));
        publish(PARI::SEW_PATTERN_OVERALL_LENGTH, new PARI::CVariant(7.0F));
        publish(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t(1)));
        EXPECT_EQ(render(), (std::vector<std::string> { "43 5.5", "43 auto", "43 7.0" }))
            << "no cutting-space length: the length text stays";
        // In this mode the cutting-space length takes the place of the overall length and is shown
        // to the nearest half: 2.3 becomes 2.5, and 2.2 becomes 2.0.
        publish(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new PARI::CVariant(2.3F));
        EXPECT_EQ(render(), (std::vector<std::string> { "43 5.5", "43 auto", "43 2.5" }));
        publish(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new PARI::CVariant(2.2F));
        EXPECT_EQ(render(), (std::vector<std::string> { "43 5.5", "43 auto", "43 2.0" }));
        // In mode 3 the overall length returns, although the cutting-space length is still
        // published.
        publish(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t(3)));
        EXPECT_EQ(render(), (std::vector<std::string> { "43 5.5", "43 auto123", "43 7.0" }));
        // Manual operation takes precedence over the control mode, which is still 3 here.
        publish(PARI::SEW_MANUAL_IS_ACTIVE, new PARI::CVariant(true));
        EXPECT_EQ(render(), (std::vector<std::string> { "43 5.5", "43 man", "43 7.0" }));
    }

} // namespace
} // namespace UICSew
