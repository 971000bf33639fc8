// The bar graph: the bar it draws, the drag that sets its value, and the
// widget it moves along.

#include "ui/uif/cuifbargraph.h"

#include <gtest/gtest.h>

#include <vector>

#include "peg/L32Screen.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"

namespace UIF {
namespace {

    using test::CHeld;
    using test::CTestWidget;

    constexpr std::uint32_t kGreen = 0x00C800;
    constexpr std::uint32_t kRed = 0xC80000;
    constexpr std::uint32_t kWhite = 0xFFFFFF;

    class UIFBarGraph : public test::CUIFKitFixtureOn<L32Screen> {
    protected:
        // Adds a graph on the shared model to the root. A test that needs several in the same
        // place must remove and delete each one itself.
        CUIFBarGraph* bar(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
        {
            auto* made = new CUIFBarGraph(x, y, w, h, model.get());
            // Called for its effect alone: drawBar() draws nothing unless aspects 0 and 2 are both
            // found.
            made->getVisualAspect(0);
            CUIFVisualAspect* aspect = made->getVisualAspect(2);
            // Style 1 gives a rectangle without an outline, so a bar pixel is either the fill or
            // the border colour of aspect 2.
            aspect->setBorderStyle(1);
            aspect->getFillColor() = CUIFColor(kGreen);
            aspect->getBorderColor() = CUIFColor(kRed);
            root->addChild(made, false);
            return made;
        }
        void paint()
        {
            CUIFWidget::addDirtyRect(root->clipRect());
            CUIFWidget::flushDirtyRect();
        }
        // Drops the top byte, so that only the colour is compared.
        std::uint32_t at(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }
        void send(std::uint16_t type, int x, int y, std::int32_t data = 0)
        {
            PegMessage m(type, nullptr, data);
            m.point = PegPoint { x, y };
            // Goes through the root and not straight to the graph, so the capture and the pointer
            // position decide who receives it.
            root->dispatch(m);
        }
        CHeld<CUIFDefaultValueModel> model;
    };

    TEST_F(UIFBarGraph, DrawsTheBarFromTheMinimumOrTheDefault)
    {
        // Red is expected where the value differs from the default, green where they are equal.
        // The pixel pairs on either side of an edge, such as 49 and 50, pin the inclusive end of
        // the bar.
        const struct {
            const char* what;
            float value, defaultValue;
            bool fromDefault, vertical, rangeZero;
            std::vector<std::pair<PegPoint, std::uint32_t>> pixels;
        } cases[] = {
            { "half", 0.5F, 0.5F, false, false, false,
                { { { 0, 10 }, kGreen }, { { 49, 10 }, kGreen }, { { 50, 10 }, kWhite } } },
            { "selected: aspect 2's border colour", 0.5F, 0.0F, false, false, false,
                { { { 0, 10 }, kRed }, { { 49, 10 }, kRed }, { { 50, 10 }, kWhite } } },
            { "range 0..0 keeps the model's", 0.5F, 0.5F, false, false, true,
                { { { 49, 10 }, kGreen }, { { 50, 10 }, kWhite } } },
            { "from default, value below it", 0.2F, 0.7F, true, false, false,
                { { { 18, 10 }, kWhite }, { { 19, 10 }, kRed }, { { 69, 10 }, kRed }, { { 70, 10 }, kWhite } } },
            { "vertical at the maximum", 1.0F, 1.0F, false, true, false,
                { { { 10, 0 }, kGreen }, { { 10, 99 }, kGreen } } },
        };
        for (const auto& c : cases) {
            model->setDefault(c.defaultValue);
            model->setValue(c.value);
            CUIFBarGraph* graph = c.vertical ? bar(0, 0, 20, 100) : bar(0, 0, 100, 20);
            graph->setRangeFromDefault(c.fromDefault);
            // Equal limits hand the range back to the model, so the bar must still end at 49.
            if (c.rangeZero)
                graph->setRange(0.0F, 0.0F);
            paint();
            for (const auto& [point, colour] : c.pixels)
                EXPECT_EQ(at(point.x, point.y), colour) << c.what << " at " << point.x << "," << point.y;
            // The next case draws in the same place on the same model, so this graph has to go
            // first. The second paint restores the white background that the next pixels are
            // compared with.
            root->removeChild(graph, false);
            delete graph;
            paint();
        }
    }

    TEST_F(UIFBarGraph, ADragTakesTheBarNearAnEndAndAPressAtOnce)
    {
        // Covers x from 100 to 299, so a position x stands for (x - 100) / 200 of the range.
        CUIFBarGraph* graph = bar(100, 100, 200, 20);
        graph->setInteractive(true);
        // 100 pixels from the left end and 99 from the right, both outside the margin of 40: no
        // capture and no new value.
        send(PegMessage::pointerMove, 200, 110, 1); // L + 100
        EXPECT_EQ(model->getValue(), 0.0F);
        EXPECT_FALSE(graph->hasStatus(PegThing::statusHasCapture));
        send(PegMessage::pointerMove, 270, 110, 1); // 29 from the right end
        EXPECT_TRUE(graph->hasStatus(PegThing::statusHasCapture));
        EXPECT_FLOAT_EQ(model->getValue(), 0.85F);
        send(PegMessage::pointerMove, 400, 110, 1); // held: beyond the end clamps
        EXPECT_FLOAT_EQ(model->getValue(), 1.0F);
        send(PegMessage::pointerUp, 400, 110);
        EXPECT_FALSE(graph->hasStatus(PegThing::statusHasCapture));

        // A press captures at any point, here 50 from the left end, and 50 / 200 gives 0.25.
        send(PegMessage::pointerDown, 150, 110);
        EXPECT_TRUE(graph->hasStatus(PegThing::statusHasCapture));
        EXPECT_FLOAT_EQ(model->getValue(), 0.25F);
        send(PegMessage::pointerUp, 150, 110);

        graph->setInteractive(false);
        // If it were still interactive, this press would set 0.5.
        send(PegMessage::pointerDown, 200, 110);
        EXPECT_FLOAT_EQ(model->getValue(), 0.25F);
    }

    TEST_F(UIFBarGraph, TheLinkedWidgetFollowsTheValueInsideItsParent)
    {
        CHeld<CUIFDefaultPresentationModel> shown;
        CTestWidget* panel = addWidget(0, 0, 400, 100, shown.get());
        // Starts at x = 0, so the 30 expected below can only come from the link. It shares the
        // panel with the graph, where the search looks first.
        auto* label = new CTestWidget(0, 50, 40, 20, shown.get());
        label->setId(9);
        panel->addChild(label, false);
        auto* graph = new CUIFBarGraph(50, 10, 200, 20, model.get());
        graph->setLinkedWidgetId(9);
        panel->addChild(graph, false);
        // Adding the graph is enough to place the label, without a model change: 50 for the
        // value's point less half of the label's width of 40.
        EXPECT_EQ(label->outerRect().left, 30); // at 0
        model->setValue(0.5F);
        EXPECT_EQ(label->outerRect().left, 130);
        EXPECT_EQ(label->outerRect().top, 50);
        // The stored position has to follow too, or the label would return to its old place when
        // shown again.
        EXPECT_EQ(label->getPosition().x, 130);

        PegMessage resize(PegMessage::resize, graph);
        // The graph now ends at the panel's right edge. At the maximum the label would cover 380
        // to 419, so it is moved back by 20.
        resize.rect = PegRect(300, 10, 399, 29);
        graph->message(resize);
        model->setValue(1.0F);
        EXPECT_EQ(label->outerRect().right, 399); // kept inside
    }

    TEST_F(UIFBarGraph, PicturesMarkTheDefaultAndTheValue)
    {
        // A square of 4 by 4 pixels in one colour, four bytes to a pixel with blue first.
        auto square = [](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
            test::Bytes pixels;
            for (int i = 0; i < 16; ++i)
                pixels.insert(pixels.end(), { b, g, r, 0 });
            return test::pegBuffer(32, 4, 4, pixels);
        };
        const test::Bytes red = square(0, 0, 0xFF);
        const test::Bytes blue = square(0xFF, 0, 0);
        CHeld<CUIFStreamedBitmapProvider> knob;
        CHeld<CUIFStreamedBitmapProvider> marker;
        knob->setStream(red.data(), static_cast<std::uint32_t>(red.size()));
        marker->setStream(blue.data(), static_cast<std::uint32_t>(blue.size()));
        model->setValue(0.5F);
        model->setDefault(0.25F);
        CUIFBarGraph* graph = bar(0, 0, 100, 20);
        graph->setBitmapFill(true);
        CUIFVisualAspect* aspect = graph->getVisualAspect(2);
        // With p at half of the span, (100 - 4) * 0.5 puts the left edge at 48, so the picture
        // covers 48 to 51. Across the bar, (20 - 4) / 2 gives rows 8 to 11.
        aspect->getIconBitmap()->setBitmap(knob.get(), CUIFAlignment()); // centred: (W - w) * p / span
        // The default of 0.25 starts this picture at 25, so it covers 25 to 28 and does not meet
        // the other one.
        aspect->getBackgroundBitmap()->setBitmap(marker.get(), CUIFAlignment(2, 0, 1, 0, false)); // far: W * p / span
        paint();
        EXPECT_EQ(at(48, 8), 0xFF0000u);
        EXPECT_EQ(at(51, 11), 0xFF0000u);
        EXPECT_EQ(at(52, 8), kWhite);
        EXPECT_EQ(at(47, 8), kWhite);
        EXPECT_EQ(at(25, 8), 0x0000FFu);
        EXPECT_EQ(at(28, 11), 0x0000FFu);
        EXPECT_EQ(at(24, 8), kWhite);
    }

    TEST_F(UIFBarGraph, ACloneSharesTheModelButNotTheInteraction)
    {
        CUIFBarGraph* graph = bar(0, 0, 100, 20);
        graph->setInteractive(true);
        // Makes a wrong receiver visible: a press at 50 of 100 handled by the first graph would
        // set 2 + 0.5 * 2 = 3.
        graph->setRange(2.0F, 4.0F);
        auto* copy = static_cast<CUIFBarGraph*>(graph->clone());
        EXPECT_EQ(copy->getValueModel(), model.get());
        EXPECT_EQ(copy->getWidgetType(), 2);
        // The copy has the same rectangle and is added later, so it takes the press. Not being
        // interactive, it leaves the value at 0.
        root->addChild(copy, false);
        send(PegMessage::pointerDown, 50, 10);
        EXPECT_EQ(model->getValue(), 0.0F);
    }

} // namespace
} // namespace UIF
