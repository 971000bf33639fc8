// How widgets paint themselves, on the kit's 32-bit screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peg/L32Screen.h"
#include "platform/testing/Screenshot.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifpanel.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiffontprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    using test::CHeld;
    using test::CTestWidget;

    // Colours are written 0xRRGGBB, so kBorder is pure blue. Each differs from the others and from
    // the root's white, so one pixel tells fill, border and background apart.
    constexpr std::uint32_t kFill = 0xC8C8C8;
    constexpr std::uint32_t kBorder = 0x0000FF;
    constexpr std::uint32_t kBackground = 0xFFFFFF; // the root's

    class CText : public IUIFTextProvider {
    public:
        explicit CText(std::string text)
            : mText(std::move(text))
        {
        }
        // The pointer leads into mText, so it is good only as long as this object lives. The tests
        // keep their labels in a CHeld across the paint.
        const char* getText() override { return mText.c_str(); }

    private:
        std::string mText;
    };

    // Records the texts drawn and their fonts.
    class CTextScreen : public L32Screen {
    public:
        explicit CTextScreen(const PegRect& r)
            : L32Screen(r)
        {
        }
        // The call is recorded first and then passed on to L32Screen, so a test can check both the
        // texts and the pixels. The whole zero-terminated string is stored, whatever count says.
        void drawText(
            const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count) override
        {
            texts.push_back(text);
            fonts.push_back(font);
            L32Screen::drawText(where, text, color, font, count);
        }
        // Nothing here empties these two lists, so they grow with each paint. A test that compares
        // the whole list should paint only once.
        std::vector<std::string> texts;
        // Entry i belongs to texts[i]. Only the address is kept, so a font has to outlive the
        // check made on it.
        std::vector<const PegFont*> fonts;
    };

    // GoogleTest builds a new fixture for each test, so a model disabled in one test does not
    // reach the next.
    class UIFWidgetDrawing : public test::CUIFKitFixtureOn<CTextScreen> {
    protected:
        // Marks the root's whole clip rectangle dirty before flushing, so a check does not depend
        // on which areas the widgets themselves reported as changed.
        void paint()
        {
            CUIFWidget::addDirtyRect(root->clipRect());
            CUIFWidget::flushDirtyRect();
        }
        // The top byte of the 32-bit pixel is masked off, which leaves 0xRRGGBB to compare with
        // the constants.
        std::uint32_t at(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }
        CHeld<CUIFDefaultPresentationModel> model;
    };

    struct FrameCase {
        const char* what;
        // Selects a CUIFActionButton instead of the plain test widget. A row with pressed set
        // needs this too, because the loop casts the widget to CUIFClickable.
        bool button;
        std::int32_t style;
        // When false, the aspect still holds kFill as its colour but the flag that it has an RGB
        // value is cleared.
        bool fillRGB;
        bool pressed;
        std::vector<std::pair<PegPoint, std::uint32_t>> pixels;
    };

    TEST_F(UIFWidgetDrawing, FramesByBorderStyle)
    {
        constexpr std::uint32_t kWhite = 0xFFFFFF;
        constexpr std::uint32_t kDarkGrey = 0x626262;
        constexpr std::uint32_t kBlue = 0x2299FF;
        // The widget is 120 by 60 at (100, 100), so it covers x 100 to 219 and y 100 to 159. (219,
        // 159) is its last corner and (150, 130) lies near the middle. Styles 7 and 8 expect the
        // root's white at (100, 100), since their corner is left unpainted.
        const FrameCase cases[] = {
            { "style 1", false, 1, true, false,
                { { { 100, 100 }, kFill }, { { 219, 159 }, kFill }, { { 150, 130 }, kFill } } },
            { "style 4", true, 4, true, false,
                { { { 102, 100 }, kWhite }, { { 219, 102 }, kDarkGrey }, { { 150, 130 }, kFill } } },
            { "style 4 pressed", true, 4, true, true, { { { 150, 130 }, kBlue } } },
            { "style 4 pressed, no fill", true, 4, false, true, { { { 150, 130 }, kBackground } } },
            { "style 7", false, 7, true, false,
                { { { 100, 100 }, kBackground }, { { 102, 100 }, kBorder }, { { 100, 102 }, kBorder } } },
            { "style 8", false, 8, true, false, { { { 100, 100 }, kBackground }, { { 159, 129 }, kFill } } },
            { "style 6", true, 6, true, false, { { { 150, 100 }, 0x000000 }, { { 219, 130 }, kWhite } } },
            // Without a fill of its own both the shade and the tint stand on greys: mid grey
            // darkened by 28 %, light grey tinted.
            { "style 6, no fill", true, 6, false, false, { { { 101, 130 }, 0x737373 }, { { 218, 130 }, 0xF5F5F5 } } },
            { "style 2", false, 2, true, false, { { { 100, 100 }, kBorder }, { { 101, 101 }, kFill } } },
        };
        for (const FrameCase& c : cases) {
            CUIFWidget* widget = nullptr;
            if (c.button) {
                auto* button = new CUIFActionButton(100, 100, 120, 60, model.get());
                widget = button;
            } else {
                widget = new CTestWidget(100, 100, 120, 60, model.get());
            }
            CUIFVisualAspect* aspect = widget->getVisualAspect(0);
            aspect->setBorderStyle(c.style);
            aspect->getFillColor() = CUIFColor(kFill);
            // This follows the assignment above it, which replaces the whole colour object and
            // would overwrite a flag set earlier.
            aspect->getFillColor().setHasRGB(c.fillRGB);
            aspect->getBorderColor() = CUIFColor(kBorder);
            root->addChild(widget, false);
            // The cast is unchecked, so it holds only for rows that made a button.
            if (c.pressed)
                static_cast<CUIFClickable*>(widget)->setPressed();
            paint();
            for (const auto& [point, colour] : c.pixels)
                EXPECT_EQ(at(point.x, point.y), colour) << c.what << " at " << point.x << "," << point.y;
            // The widget leaves the root before it is deleted, so the root is not left with a
            // dangling child. The paint after that restores the background, otherwise the next row
            // could read this row's pixels where it expects white.
            root->removeChild(widget, false);
            delete widget;
            paint();
        }
    }

    TEST_F(UIFWidgetDrawing, DisabledFaceDrawsGrey)
    {
        // Sixteen pixels of four bytes each. The bytes 0, 0, 0xFF, 0 read as blue, green, red and
        // a spare byte, which gives the 0xFF0000 expected below.
        const test::Bytes red = test::pegBuffer(32, 4, 4,
            { 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0,
                0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0,
                0, 0, 0xFF, 0, 0, 0, 0xFF, 0 });
        CHeld<CUIFStreamedBitmapProvider> face;
        face->setStream(red.data(), static_cast<std::uint32_t>(red.size()));
        auto* widget = new CTestWidget(100, 100, 4, 4, model.get());
        widget->getVisualAspect(0)->getBackgroundBitmap()->setBitmap(face.get(), CUIFAlignment(0, 0, 0, 0, false));
        root->addChild(widget, false);
        // The raw form's transparent white is not the face's colour.
        paint();
        EXPECT_EQ(at(101, 101), 0xFF0000u);
        // The widget itself is left alone: the state comes from its model, and the next paint
        // picks it up. Equal channels in the result show that the red is gone.
        model->setEnabled(false);
        paint();
        EXPECT_EQ(at(101, 101), 0xADADADu);
    }

    TEST_F(UIFWidgetDrawing, NumericValuesRoundHalfAwayFromZero)
    {
        // The halves are the telling cases: rounding to even would give 2 and -2 here.
        EXPECT_EQ(CUIFWidget::numericText(2.5F), "3");
        EXPECT_EQ(CUIFWidget::numericText(-2.5F), "-3");
        EXPECT_EQ(CUIFWidget::numericText(4.0F), "4");
        // A small negative value rounds to zero and must not keep its sign as "-0".
        EXPECT_EQ(CUIFWidget::numericText(-0.4F), "0");

        CHeld<CUIFDefaultValueModel> value;
        value->setMin(-10);
        value->setMax(10);
        value->setValue(-2.5F);
        auto* widget = new CTestWidget(10, 10, 100, 30, value.get());
        // Only a colour is set on this descriptor and no text provider, so the "-3" drawn comes
        // from the model's value.
        CUIFTextDescriptor* second = widget->getVisualAspect(0)->getSecondTextDescriptor();
        second->getColor() = CUIFColor(0x000000u);
        root->addChild(widget, false);
        paint();
        EXPECT_EQ(screen->texts, (std::vector<std::string> { "-3" }));
    }

    TEST_F(UIFWidgetDrawing, ACardDeckWritesNoTextOfItsLook)
    {
        // A deck with a text look on its value: the value would stand
        // under the card.
        auto* value = new CUIFDefaultValueModel();
        value->setMax(1);
        auto* deck = new CUIFCardDeck(10, 10, 100, 30, value);
        deck->getVisualAspect(0)->getSecondTextDescriptor()->getColor() = CUIFColor(0x000000u);
        auto* card = new CUIFPanel(0, 0, 100, 30);
        card->getVisualAspect(0)->getFillColor() = CUIFColor(0x808080u);
        deck->addCard(card);
        root->addChild(deck, false);
        paint();
        // The message is evaluated only when the check fails, and then the list has at least one
        // entry, so front() is valid.
        EXPECT_TRUE(screen->texts.empty()) << screen->texts.front();
        EXPECT_EQ(at(50, 25), 0x808080u) << "the card shows";
    }

    class CShrinkingFonts : public IUIFFontProvider {
    public:
        // Indices 0 to 2 give one font object and 3 upwards the other. The test tells them apart
        // by address.
        const PegFont* getFont(std::int32_t index) override { return index < 3 ? &narrow.font : &wide.font; }
        test::CSixPixelFont narrow;
        test::CSixPixelFont wide;
    };

    TEST_F(UIFWidgetDrawing, TooWideTextShrinksDownToIndexZero)
    {
        CShrinkingFonts fonts;
        CHeld<CText> label("averyveryverylongword");
        auto* widget = new CTestWidget(10, 10, 40, 12, model.get());
        CUIFTextDescriptor* text = widget->getVisualAspect(0)->getTextDescriptor();
        // Index 5 yields the wide font, so finding the narrow one in the last draw means that
        // painting went below index 3. The word must still arrive whole, not cut to the 40 pixels.
        text->setText(label.get(), CUIFAlignment(), CUIFColor(0x000000u), fonts.getFont(5));
        root->addChild(widget, false);
        paint();
        // Stops the test here if nothing was drawn, as back() on an empty vector is undefined.
        ASSERT_FALSE(screen->fonts.empty());
        EXPECT_EQ(screen->fonts.back(), &fonts.narrow.font);
        EXPECT_EQ(screen->texts.back(), "averyveryverylongword");
    }

    TEST_F(UIFWidgetDrawing, TextWithALineFeedIsLaidOutInLines)
    {
        CHeld<CText> label("ab\ncd");
        auto* widget = new CTestWidget(10, 10, 200, 60, model.get());
        widget->getVisualAspect(0)->getTextDescriptor()->setText(
            label.get(), CUIFAlignment(), CUIFColor(0x000000u), CUIFTextDescriptor::getFont(5));
        root->addChild(widget, false);
        paint();
        // Each line arrives as a draw call of its own, top line first, and the line feed is in
        // neither text.
        EXPECT_EQ(screen->texts, (std::vector<std::string> { "ab", "cd" }));
    }

    class UIFButtonPicture : public test::CUIFKitFixtureOn<L32Screen> {};

    TEST_F(UIFButtonPicture, OkLabelIsCentred)
    {
        CHeld<CUIFDefaultPresentationModel> model;
        CHeld<CText> ok("OK");
        auto* button = new CUIFActionButton(100, 100, 120, 60, model.get());
        CUIFVisualAspect* aspect = button->getVisualAspect(0);
        aspect->setBorderStyle(4);
        aspect->getFillColor() = CUIFColor(kFill);
        const PegFont* font = CUIFTextDescriptor::getFont(5);
        aspect->getTextDescriptor()->setText(ok.get(), CUIFAlignment(1, 0, 1, 0, false), CUIFColor(0x000000u), font);
        root->addChild(button, false);
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        const int w = screen->textWidth("OK", font);
        const int h = screen->textHeight("OK", font);
        // The expected box comes from the same alignment values the label was given, applied to
        // the measured size of "OK".
        const PegRect box = CUIFAlignment(1, 0, 1, 0, false).place(button->clientRect(), w, h);
        int black = 0;
        // The loops leave out the button's outermost ring of pixels, so x runs from 101 to 218 and
        // y from 101 to 158. Only pure black counts as text.
        for (int y = 101; y < 159; ++y) {
            for (int x = 101; x < 219; ++x) {
                if ((screen->getPixel(x, y) & 0xFFFFFFu) != 0)
                    continue;
                ++black;
                EXPECT_TRUE(box.contains(PegPoint { x, y })) << x << "," << y;
            }
        }
        // Without this the loop would also pass for a button with no label at all, since no pixel
        // would be tested.
        EXPECT_GT(black, 0);
        // The compared area reaches 10 pixels beyond the button on each side, so paint that spills
        // over its edge shows up as well.
        EXPECT_TRUE(
            platform::testing::matchesReference(*screen, PegRect(90, 90, 229, 169), "ok_button", ZEL_UI_REFERENCE_DIR));
    }

} // namespace
} // namespace UIF
