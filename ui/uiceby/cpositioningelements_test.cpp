#include "ui/uiceby/cpositioningelements.h"

#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uiceby/cthreaddata.h"
#include "ui/uiceby/cuiactionebycontrol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UICEby {
namespace {

    // Records the lines it is asked for as well.
    class CLineScreen : public UIF::test::CRecordingScreen {
    public:
        using CRecordingScreen::CRecordingScreen;
        void line(int x1, int y1, int x2, int y2, const PegColor& color, int width) override
        {
            lines.push_back(std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + ","
                + std::to_string(y2) + " " + std::to_string(color.foreground) + " " + std::to_string(width));
        }
        std::vector<std::string> lines;
    };

    // Every bitmap is the factory's 8 x 8 placeholder.
    class PositioningElements : public UIF::test::CUIFKitFixtureOn<CLineScreen> {
    protected:
        UIF::test::CTestStreamFactory factory;
    };

    TEST_F(PositioningElements, ABulletIsHitInsideItsRectangleUnlessChanged)
    {
        PositioningBullet bullet(nullptr, 100, 50, 10);
        EXPECT_EQ(bullet.rect.left, 90);
        EXPECT_EQ(bullet.rect.top, 40);
        EXPECT_EQ(bullet.rect.right, 110);
        EXPECT_EQ(bullet.rect.bottom, 60);
        std::int16_t x = 0;
        std::int16_t y = 0;
        bullet.getCentre(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        EXPECT_TRUE(bullet.hitTest(110, 60)) << "the edge counts";
        EXPECT_EQ(bullet.state, PositioningBullet::ePressed);
        EXPECT_FALSE(bullet.hitTest(111, 60));
        EXPECT_EQ(bullet.state, PositioningBullet::eNormal);
        bullet.state = PositioningBullet::eChanged;
        EXPECT_FALSE(bullet.hitTest(100, 50));
        EXPECT_EQ(bullet.state, PositioningBullet::eChanged);
        bullet.setCentre(0, 0, 5);
        EXPECT_EQ(bullet.rect.left, -5);
        EXPECT_EQ(bullet.rect.bottom, 5);
    }

    TEST_F(PositioningElements, ElementsDrawTheirBitmapsByStateAndPlace)
    {
        UIF::test::CTestWidget* widget = addWidget(0, 0, 400, 200, nullptr);
        PositioningBullet bullet(nullptr, 100, 50, 10);
        PositioningCrossLine cross(200, 100);
        PositioningLine line(1, 2, 30, 40);
        const struct {
            std::int32_t state;
            const char* name;
        } bullets[] = { { 0, "ButtonSAABoundingboxHandle_Normal" }, { 1, "ButtonSAABoundingboxHandle_Pressed" },
            { 2, "ButtonSAABoundingboxHandle_Changed" } };
        for (const auto& b : bullets) {
            bullet.state = b.state;
            screen->bitmaps.clear();
            bullet.draw(widget);
            EXPECT_EQ(screen->bitmaps, (std::vector<std::string> { "96,46 0" })) << b.name;
            EXPECT_EQ(factory.opened.count(b.name), 1u) << b.name;
        }
        const struct {
            std::int32_t state;
            bool up;
            const char* name;
            const char* place;
        } crosses[] = {
            { 2, true, "ButtonSAACrosslinesUp_Changed", "196,102 0" },
            { 2, false, "ButtonSAACrosslinesDown_Changed", "196,90 0" },
            { 1, true, "ButtonSAACrosslinesUp_Pressed", "196,102 0" },
            { 1, false, "ButtonSAACrosslinesDown_Pressed", "196,90 0" },
            { 0, true, nullptr, nullptr },
        };
        for (const auto& c : crosses) {
            cross.setPosition(200, 100, c.up);
            cross.state = c.state;
            screen->bitmaps.clear();
            cross.draw(widget);
            if (c.name == nullptr) {
                EXPECT_TRUE(screen->bitmaps.empty()) << "hidden";
                continue;
            }
            EXPECT_EQ(screen->bitmaps, (std::vector<std::string> { c.place })) << c.name;
            EXPECT_EQ(factory.opened.count(c.name), 1u) << c.name;
        }
        line.draw(widget);
        line.setEnds(5, 6, 7, 8);
        line.draw(widget);
        EXPECT_EQ(screen->lines, (std::vector<std::string> { "1,2-30,40 8421504 1", "5,6-7,8 8421504 1" }));
    }

    TEST(ThreadData, KeepsWhatItIsGiven)
    {
        CThreadData thread;
        EXPECT_EQ(thread.getRed(), 0);
        EXPECT_STREQ(thread.getBrand(), "");
        thread.setBlue(1);
        thread.setGreen(2);
        thread.setRed(3);
        thread.setBrand("Brand");
        thread.setCode("1234");
        thread.setColorName("Rose");
        const UEPI::IThreadData& data = thread;
        EXPECT_EQ(data.getBlue(), 1);
        EXPECT_EQ(data.getGreen(), 2);
        EXPECT_EQ(data.getRed(), 3);
        EXPECT_STREQ(data.getBrand(), "Brand");
        EXPECT_STREQ(data.getCode(), "1234");
        EXPECT_STREQ(data.getColorName(), "Rose");
        thread.setBrand(nullptr);
        EXPECT_STREQ(data.getBrand(), "");
    }

    class CNoAction : public CUIActionEbyControl {
    public:
        using CUIActionEbyControl::CUIActionEbyControl;
        void doAction(UICI::CUIConfirmationTokenPtr) override {}
    };

    TEST_F(PositioningElements, AControlActionWithoutControlIsAnAssertion)
    {
        const CNoAction action(nullptr);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(action.getControl(), nullptr);
        auto* control = reinterpret_cast<CUICEbyControl*>(&probe);
        const CNoAction bound(control);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_EQ(bound.getControl(), control);
    }

} // namespace
} // namespace UICEby
