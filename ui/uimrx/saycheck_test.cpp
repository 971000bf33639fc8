// What makes a clickable's words a name or a code rather than words a user
// reads, and the bake's table of what each face writes.

#include "ui/testing/saycheck.h"

#include "platform/testing/Isolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    // A table as the bake writes it: one face writing words and initials,
    // one writing nothing, and the capital kind word "SAA".
    test::CFaceSaid table(const platform::testing::TempDataFolder& folder)
    {
        std::ofstream(folder / "said.tsv") << "face\tx\ty\twidth\theight\tkind\ttext\n"
                                              "ICONHOME\t4\t2\t20\t10\tinitials\tH\n"
                                              "ICONHOME\t2\t20\t30\t9\tname\tHome\n"
                                              "PANELBLANK\t0\t0\t0\t0\tnone\t\n"
                                              "-\t0\t0\t0\t0\tkind\tSAA\n";
        return test::CFaceSaid(folder / "said.tsv");
    }

    TEST(UIMRXSayCheck, TheTableGivesWhatEachFaceWritesWhereAndNoneForAPictureItDoesNotBake)
    {
        const platform::testing::TempDataFolder folder;
        const test::CFaceSaid said = table(folder);
        ASSERT_NE(said.of("ICONHOME"), nullptr);
        ASSERT_EQ(said.of("ICONHOME")->size(), 2u);
        EXPECT_EQ(said.of("ICONHOME")->at(1).text, "Home");
        EXPECT_EQ(said.of("ICONHOME")->at(1).kind, "name");
        const PegRect& box = said.of("ICONHOME")->at(1).box;
        EXPECT_EQ((std::vector<int> { box.left, box.top, box.right, box.bottom }), (std::vector<int> { 2, 20, 31, 28 }));
        ASSERT_NE(said.of("PANELBLANK"), nullptr) << "a baked face that writes nothing";
        EXPECT_TRUE(said.of("PANELBLANK")->empty());
        EXPECT_EQ(said.of("usdf0023"), nullptr) << "a picture no bake made";
        EXPECT_TRUE(said.isKind("SAA"));
    }

    TEST(UIMRXSayCheck, NamesAndCodesAreToldFromWords)
    {
        const platform::testing::TempDataFolder folder;
        const test::CFaceSaid said = table(folder);
        struct SCase {
            const char* words;
            bool face;
            std::string why;
        };
        const SCase cases[] = {
            { "Thread cutter", true, "" },
            { "24 hours", true, "" },
            { "Presser foot 1C", true, "" },
            { "PS2 interface", true, "" },
            { "Reference point 3", true, "" },
            { "w4724", false, "a code" },
            { "SRC_3C", false, "a code" },
            { "FabricList", false, "a name" },
            { "hourDisplay", false, "a name" },
            { "Tool", false, "" },
            { "_", false, "" },
            { "Mode 10", false, "" },
            { "Tool", true, "a picture's name" },
            { "Button pressed", true, "a picture's name" },
            { "Icon", true, "a picture's name" },
            { "Basting picture by its value", true, "a picture's name" },
            { "SAA action", true, "a picture's name" },
            { "Cancel 03", true, "a code" },
            { "06 045 01", true, "a code" },
            { "Mode 10", true, test::kNumbered },
            { "Type 0", true, test::kNumbered },
        };
        for (const SCase& c : cases)
            EXPECT_EQ(test::nameOrCode(c.words, c.face, said), c.why) << c.words << (c.face ? " on a face" : "");
    }

    // A dark see-through panel laid over a picture (a strip that darkens
    // what lies under it) leaves it showing, tinted; an opaque one hides it.
    TEST(UIMRXSayCheck, APictureUnderASeeThroughFillStillShowsAndUnderAnOpaqueOneIsHidden)
    {
        const std::pair<std::uint32_t, bool> overlays[] = { { 0x4C000000u, true }, { 0x00808080u, false } };
        for (const auto& [overlay, shows] : overlays) {
            test::CWordScreen screen(PegRect(0, 0, 39, 39));
            PegThing thing(PegRect(0, 0, 39, 39));
            PegBitmap* picture = screen.createBitmap(10, 10, false);
            ASSERT_NE(picture, nullptr);
            for (int y = 0; y < 10; ++y)
                std::fill(picture->row32(y), picture->row32(y) + 10, 0xFFFFFFu);
            for (int y = 3; y < 7; ++y)
                std::fill(picture->row32(y) + 3, picture->row32(y) + 7, 0x102030u);
            screen.invalidate(screen.screenRect());
            screen.beginDraw(&thing);
            screen.bitmap(PegPoint { 5, 5 }, picture, 0);
            screen.rectangle(PegRect(0, 0, 39, 39), PegColor(0, overlay, PegColor::fill), 0);
            screen.endDraw();
            const std::vector<test::SDrawnWords> drawn = screen.take();
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_GT(drawn[0].inkDrawn, 0);
            EXPECT_EQ(screen.inkShowing(drawn[0]) == drawn[0].inkDrawn, shows) << std::hex << overlay;
            EXPECT_EQ(screen.hidersOf(drawn[0], screen.takeMarks()).empty(), shows) << std::hex << overlay;
            screen.destroyBitmap(picture);
        }
    }

} // namespace
} // namespace UIMRX
