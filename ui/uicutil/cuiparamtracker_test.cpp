/*
 * Checks the tracker by painting its graph on a screen and reading back pixels and legends. The
 * fixture swaps in a screen that records each text, and puts the tracker behind a panel at (100,
 * 100). Tests publish vectors, toggle tracks by index and then paint. Work on the tracker and the
 * screen runs through onUi, and the helpers hand back copies, so expectations can stand outside
 * it. Panel, tracker and screen are taken down at kit end.
 */
#include "ui/uicutil/cuiparamtracker.h"

#include "parameters/pari/cvariant.h"
#include "peg/L32Screen.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Texts = std::vector<std::string>;

    // Draws as the kit does, and keeps each text with where it went.
    class CTextScreen : public L32Screen {
    public:
        using L32Screen::L32Screen;
        void drawText(
            const PegPoint& where, const char* text, const PegColor& color, const PegFont* font, int count) override
        {
            // The right edge is kept rather than the left: drawTrack subtracts the text's width to
            // align right, so adding it again gives 295 whatever the font.
            texts.push_back(
                std::to_string(where.x + textWidth(text, font, count)) + "," + std::to_string(where.y) + " " + text);
            L32Screen::drawText(where, text, color, font, count);
        }
        Texts texts;
    };

    class UICUtilParamTracker : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            onUi([this] {
                textScreen = std::make_unique<CTextScreen>(PegRect(0, 0, 799, 479));
                PegThing::install(textScreen.get(), queue.get(), root);
            });
            // The panel goes before the tracker it was built on, and the fixture's own screen is
            // installed again before textScreen is destroyed with the test.
            atKitEnd([this] {
                onUi([this] {
                    if (panel != nullptr) {
                        root->removeChild(panel, false);
                        delete panel;
                    }
                    if (tracker != nullptr)
                        tracker->release();
                    PegThing::install(screen.get(), queue.get(), root);
                });
            });
        }
        void makeTracker(std::int32_t lastId = PARI::kHighestParameterId)
        {
            onUi([&] {
                tracker = new CUIParamTracker(lastId);
                // The test's own reference, given back at kit end; it keeps the tracker usable for
                // the whole test.
                tracker->addRef();
                panel = new UIF::CUIFPanel(100, 100, 200, 100, tracker);
                panel->getVisualAspect(0);
                root->addChild(panel, false);
            });
        }
        // Draws the graph; the texts it wrote.
        Texts paint()
        {
            Texts texts;
            onUi([&] {
                textScreen->texts.clear();
                UIF::CUIFWidget::addDirtyRect(PegRect(0, 0, 799, 479));
                UIF::CUIFWidget::flushDirtyRect();
                texts = textScreen->texts;
            });
            return texts;
        }
        std::uint32_t at(int x, int y)
        {
            std::uint32_t pixel = 0;
            // The top byte is masked off, which leaves the colour as 0xRRGGBB.
            onUi([&] { pixel = textScreen->getPixel(x, y) & 0xFFFFFFu; });
            return pixel;
        }
        void show(float index)
        {
            // A toggle in spite of the name: a second call with the same index hides the track.
            onUi([&] { tracker->setValue(index); });
        }
        void vector(std::int32_t id, std::vector<double> values)
        {
            publish(
                PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(values))));
        }
        int legendHeight()
        {
            int height = 0;
            onUi([&] { height = textScreen->textHeight("T", UIF::CUIFTextDescriptor::getFont(0)); });
            return height;
        }

        std::unique_ptr<CTextScreen> textScreen;
        CUIParamTracker* tracker = nullptr;
        UIF::CUIFPanel* panel = nullptr;
    };

    TEST_F(UICUtilParamTracker, WithoutTraceParametersThereIsNothingToDraw)
    {
        // Id 410 is one short of the first trace vector, 411, so the list is empty and getMax
        // gives 0 - 1.
        makeTracker(410);
        onUi([&] {
            EXPECT_EQ(tracker->getMax(), -1.0F);
            EXPECT_EQ(tracker->getItemModel(0.0F), nullptr);
            tracker->setValue(0.0F);
        });
        EXPECT_EQ(paint(), Texts {});
        EXPECT_EQ(at(115, 184), 0xFFFFFFu);
    }

    TEST_F(UICUtilParamTracker, TheVectorTraceParametersAreTracksInIdOrder)
    {
        makeTracker();
        UICI::test::CCountingListener listener;
        onUi([&] {
            const std::vector<CUIParamTracker::CTrack*>& tracks = tracker->getTracks();
            ASSERT_GE(tracks.size(), 5U);
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                EXPECT_EQ(std::string(PARI::getParameterName(tracks[i]->getId())).substr(0, 3), "TR_");
                EXPECT_EQ(tracks[i]->getColor(), CUIParamTracker::colourOf(tracks[i]->getId()));
                if (i > 0) {
                    EXPECT_LT(tracks[i - 1]->getId(), tracks[i]->getId());
                }
            }
            EXPECT_EQ(tracks[0]->getId(), 411);
            EXPECT_STREQ(tracks[0]->getTextProvider()->getText(), "TR_LTO_INCREMENTS");
            // Five ids in a row give the remainders 0 to 4 by 5, so each colour is met once.
            EXPECT_EQ(CUIParamTracker::colourOf(410), UIF::CUIFColor(255, 0, 0, 0));
            EXPECT_EQ(CUIParamTracker::colourOf(411), UIF::CUIFColor(0, 0, 255, 0));
            EXPECT_EQ(CUIParamTracker::colourOf(412), UIF::CUIFColor(0, 0, 0, 0));
            EXPECT_EQ(CUIParamTracker::colourOf(413), UIF::CUIFColor(0, 200, 0, 0));
            EXPECT_EQ(CUIParamTracker::colourOf(414), UIF::CUIFColor(0, 130, 130, 0));
            tracker->addListener(&listener);
            tracker->setValue(0.0F);
            EXPECT_TRUE(tracks[0]->isSelected());
            tracker->setValue(5000.0F);
        });
        EXPECT_EQ(listener.take(), 2) << "a value beyond the list redraws too";
        vector(411, { 1.0, 2.0 });
        EXPECT_EQ(listener.take(), 1) << "a shown track's change redraws";
        show(0.0F);
        vector(411, { 1.0, 3.0 });
        // The one notification is from show itself, which hid the track; the vector published
        // after it adds none.
        EXPECT_EQ(listener.take(), 1) << "hidden: not any more";
        // The listener is a local, while the tracker lives on until kit end, so it must be taken
        // off here.
        onUi([&] { tracker->removeListener(&listener); });
    }

    TEST_F(UICUtilParamTracker, ShownTracksArePlottedAgainstTheCommonRange)
    {
        makeTracker();
        vector(411, { 0.0, 1.0 });
        // Were its 5.0 counted, the range would be 0 to 5 and the 0.2 of the next track would land
        // on row 181 instead of 173.
        vector(412, { 5.0 });
        vector(413, { 0.2, 0.8 });
        show(0.0F);
        show(1.0F);
        show(2.0F);
        const int h = legendHeight();
        const Texts texts = paint();
        // Plot area 115..284 by 130..184 of the widget at (100, 100).
        EXPECT_EQ(at(115, 184), 0x0000FFu);
        EXPECT_EQ(at(284, 130), 0x0000FFu);
        // Row 184 - 0.2 * 54 = 173.2, truncated to 173; likewise 0.8 gives 140.8 and row 140. Id
        // 413 leaves 3 by 5, the green of 200, or 0xC8.
        EXPECT_EQ(at(115, 173), 0x00C800u) << "0.2 against 0..1";
        EXPECT_EQ(at(284, 140), 0x00C800u) << "0.8 against 0..1";
        EXPECT_EQ(texts,
            (Texts { "295,104 TR_LTO_INCREMENTS (0.0..1.0)",
                "295," + std::to_string(104 + 2 * h) + " TR_UTO_ACTUAL (0.0..1.0)" }))
            << "the one-element track draws nothing but keeps its legend row";

        // With a second element the track, still switched on, is plotted in the row it had kept,
        // and its values widen the range in all three legends.
        vector(412, { -2.0, 3.0 });
        const Texts widened = paint();
        ASSERT_EQ(widened.size(), 3U);
        EXPECT_EQ(widened[1], "295," + std::to_string(104 + h) + " TR_LTO_ADJ_INCREMENTS (-2.0..3.0)");
    }

} // namespace
} // namespace UICUtil
