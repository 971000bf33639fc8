// The test window of ui/testing/screens built like a window's: a main-menu
// button in an inline look drawn in each of its states, and the lists of a
// model with one entry.
#include "ui/uimrx/uimrxtestscreens_gen.h"

#include "platform/testing/Screenshot.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace UIMRX {
namespace {

    // Each picture handed to setUpTree has one flat colour inside its border, so a single pixel
    // tells which face was drawn. The three constants repeat those bytes and have to change with
    // them.
    class UIMRXScreenFixture : public test::CScreenTableFixture {
    protected:
        static constexpr std::uint32_t kNormal = 0xC86400;
        static constexpr std::uint32_t kPressed = 0x0064C8;
        static constexpr std::uint32_t kIcon = 0x1E8C1E;
        void SetUp() override
        {
            // The probes below depend on these sizes. setMax takes the last index, not a count, so
            // 0 leaves the one entry that ListsOverOneEntry expects.
            setUpTree({ { "BUTTONPANELMORENORMAL", 60, 40, 0xC8, 0x64, 0 },
                          { "BUTTONPANELMOREPRESSED", 60, 40, 0, 0x64, 0xC8 },
                          { "ICON_12_001_01NORMAL", 32, 32, 0x1E, 0x8C, 0x1E } },
                buildScreenFixture, [this] {
                    // One entry each.
                    for (auto binding : { screenFixture::eTemplateEntries, screenFixture::eFixedEntries })
                        binder.model(binding)->setMax(0);
                });
            onUi([this] { show(); });
        }

        // The grey expected of a disabled picture: the mean of the channels squeezed into 140 to
        // 240. kNormal has the mean 100, 100 * 100 / 255 = 39, so level 179 and 0xB3B3B3; kIcon
        // gives 66, 25 and 0xA5A5A5. The divisions truncate, so their order matters.
        static std::uint32_t greyed(std::uint32_t rgb)
        {
            const std::uint32_t sum = (rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
            const std::uint32_t level = sum / 3 * 100 / 255 + 140;
            return (level << 16) | (level << 8) | level;
        }
    };

    TEST_F(UIMRXScreenFixture, TheMainMenuButtonDrawsItsInlineLookInEachState)
    {
        onUi([&] {
            auto* button = dynamic_cast<UIF::CUIFActionButton*>(binder["menuButton"]);
            ASSERT_NE(button, nullptr);
            UIF::CUIFDefaultPresentationModel* state = binder.presentation(screenFixture::eMenuState);
            // The button at (45, 85) 230 x 170: its face's last inner pixel
            // (inside the keyed border of 2) 5 px in from its bottom right.
            struct SCase {
                const char* what;
                std::function<void()> set;
                std::int64_t corner; // -1: none of the faces
                std::int64_t icon;
            };
            // The cases run in this order on one button, and each setter starts from the state
            // left by the one before. That is why "held" first takes the selection back and
            // "disabled" first resets the pressed feedback.
            const SCase cases[] = {
                { "normal", [] {}, kNormal, kIcon },
                { "selected", [&] { state->setSelected(true); }, -1, -1 },
                { "held",
                    [&] {
                        state->setSelected(false);
                        button->setPressed();
                    },
                    kPressed, kIcon },
                { "disabled",
                    [&] {
                        UIF::CUIFClickable::resetPressedFeedback();
                        state->setEnabled(false);
                    },
                    greyed(kNormal), greyed(kIcon) },
            };
            for (const SCase& c : cases) {
                c.set();
                drain();
                paint();
                if (c.corner == kNormal) {
                    EXPECT_TRUE(platform::testing::matchesReference(
                        *screen, PegRect(40, 80, 279, 259), "main_menu_button_look", ZEL_UIMRX_REFERENCE_DIR));
                }
                // The button ends at (274, 254); 5 px in is (269, 249), and the border of 2 leaves
                // (267, 247). The 60 x 40 face therefore starts at (210, 210) and its first inner
                // pixel is (212, 212).
                const std::uint32_t corner = pixel(267, 247);
                const std::uint32_t icon = pixel(160, 170);
                if (c.corner >= 0) {
                    EXPECT_EQ(corner, static_cast<std::uint32_t>(c.corner)) << c.what;
                    EXPECT_EQ(pixel(212, 212), corner) << c.what << ": the face's top left";
                    EXPECT_NE(pixel(270, 230), corner) << c.what << ": nothing nearer the right edge";
                    EXPECT_NE(pixel(240, 251), corner) << c.what << ": nothing nearer the bottom edge";
                    EXPECT_EQ(icon, static_cast<std::uint32_t>(c.icon)) << c.what;
                    // 32 px centred in 230 x 170 start at 45 + 99 = 144 and 85 + 69 = 154, so
                    // (146, 156) is just inside the border and (145, 155) still in it.
                    EXPECT_EQ(pixel(146, 156), icon) << c.what << ": the icon centred";
                    EXPECT_NE(pixel(145, 155), icon) << c.what << ": its keyed border";
                } else {
                    for (std::uint32_t face : { kNormal, kPressed, kIcon, greyed(kNormal) }) {
                        EXPECT_NE(corner, face) << c.what;
                        EXPECT_NE(icon, face) << c.what;
                    }
                }
            }
        });
    }

    TEST_F(UIMRXScreenFixture, ListsOverOneEntry)
    {
        onUi([&] {
            auto* templated = dynamic_cast<UIF::CUIFList*>(binder["templateList"]);
            auto* fixed = dynamic_cast<UIF::CUIFList*>(binder["fixedList"]);
            ASSERT_NE(templated, nullptr);
            ASSERT_NE(fixed, nullptr);
            EXPECT_EQ(templated->getItemCount(), 1) << "the template cloned once";
            // The fixed list keeps its own three items however few entries the model has; those
            // past the last entry stay without a model. The getItemButton calls below need this
            // count, hence ASSERT.
            ASSERT_EQ(fixed->getItemCount(), 3);
            EXPECT_NE(fixed->getItemButton(0)->getPresentationModel(), nullptr) << "the first item filled";
            EXPECT_EQ(fixed->getItemButton(1)->getPresentationModel(), nullptr);
            EXPECT_EQ(fixed->getItemButton(2)->getPresentationModel(), nullptr);
        });
    }

} // namespace
} // namespace UIMRX
