// Screenshots of the headless window against the references beside this
// file, and the comparison itself.

#include <filesystem>
#include <memory>

#include "peg/PegBitmap.h"
#include "peg/PegFont.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegMessageWindow.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegTextButton.h"
#include "peg/PngFile.h"
#include "platform/testing/Screenshot.h"
#include "platform/testing/TempFolder.h"
#include "platform/window/KitHost.h"
#include "support.h"

using oxf::test::settle;
using platform::testing::matchesReference;
using platform::window::KitHost;
using platform::window::WindowMessage;

namespace {

// A test card of what the kit draws: fills, frames, lines, a blended fill,
// an ellipse, a colour-keyed bitmap, the bitmap effects and both built-in
// fonts.
class TestCard : public PegThing {
public:
    explicit TestCard(const PegRect& r)
        : PegThing(r)
    {
    }
    // The picture came from the screen's createBitmap, so it goes back through destroyBitmap and
    // not through delete.
    ~TestCard() override
    {
        if (screen())
            screen()->destroyBitmap(mPicture);
    }

    void draw() override
    {
        PegScreen* s = screen();
        // Made on the first draw, because the constructor runs before the card is added to the
        // root. Later draws reuse the same bitmap.
        if (!mPicture)
            mPicture = makePicture(*s);
        s->beginDraw(this);
        s->rectangle(outerRect(), PegColor(0, 0xF0F0E8, PegColor::fill), 0);
        s->rectangle(PegRect(20, 20, 219, 119), PegColor(0x000080, 0x3366CC, PegColor::fill), 1);
        s->rectangle(PegRect(240, 20, 439, 119), PegColor(0xCC3300, 0, PegColor::noFill), 3);
        s->rectangle(PegRect(460, 20, 659, 119), PegColor(0, 0x22AA44, PegColor::fill), 0);
        // The red overlaps the green in x 560 to 659 and y 70 to 119 and covers plain background
        // elsewhere, so one fill shows the blend over two different colours.
        s->rectangle(PegRect(560, 70, 759, 169), PegColor(0, 0x80FF0000, PegColor::fill), 0); // half over the green
        // A fan of eight lines: the left ends are 6 pixels apart, the right ends 14, so the slope
        // grows from flat (140 to 140) to steep (182 to 238). The grey rises to 0x707070 and the
        // widths run 1, 2, 3, 1, 2, 3, 1, 2.
        for (int i = 0; i < 8; ++i)
            s->line(20, 140 + i * 6, 219, 140 + i * 14, PegColor(0x101010 * i, 0, 0), 1 + i % 3);
        s->line(240, 140, 439, 239, PegColor(0x8000FF, 0, 0), 5);
        s->ellipse(PegRect(460, 180, 659, 279), PegColor(0x004040, 0xFFCC00, PegColor::fill), 2);
        // The same picture three times, 100 pixels apart; only the last argument differs, so a
        // difference between the copies comes from the effect alone.
        s->bitmap(PegPoint { 20, 260 }, mPicture, 0);
        s->bitmap(PegPoint { 120, 260 }, mPicture, 1);
        s->bitmap(PegPoint { 220, 260 }, mPicture, 3);
        // The space after \x80 ends the hex escape; a digit directly behind it would be read as
        // part of the escape. The line mixes a raw byte above 0x7F with numeric character
        // references.
        s->drawText(PegPoint { 20, 380 }, "Built-in 13: Zel \x80 1234 &#196;&#214;&#220;", PegColor(0, 0, 0),
            peg::builtinFont13());
        s->drawText(PegPoint { 20, 410 }, "Built-in 16: Sewing & Embroidery \xE9\xE8\xE0",
            PegColor(0x800000, 0xFFFFCC, PegColor::fill), peg::builtinFont16());
        s->endDraw();
    }

private:
    // 64 x 64 32-bit: a gradient with a square of the colour key in the middle.
    static PegBitmap* makePicture(PegScreen& s)
    {
        PegBitmap* b = s.createBitmap(64, 64, true);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Columns and rows 20 to 43, a square of 24 with a margin of 20 on each side.
                const bool hole = x >= 20 && x < 44 && y >= 20 && y < 44;
                // Red grows with x and green with y, both up to 252, over a constant blue: x = 10,
                // y = 5 gives 0x281480. A picture that is mirrored or has its axes swapped
                // therefore looks different.
                b->row32(y)[x]
                    = hole ? b->transparentColor : static_cast<std::uint32_t>((x * 4) << 16 | (y * 4) << 8 | 0x80);
            }
        return b;
    }
    PegBitmap* mPicture = nullptr;
};

// Runs a real KitHost of 800 x 480 on a headless backend and the virtual clock. Each test changes
// the tree inside host->call, lets the host settle and only then compares, as an earlier
// comparison could see a half-finished screen.
class Screenshots : public windowtest::VirtualClock {
protected:
    void SetUp() override
    {
        windowtest::VirtualClock::SetUp();
        auto b = std::make_unique<platform::window::HeadlessBackend>();
        // Taken before the move: afterwards the host owns the backend, and this pointer is the way
        // left to inject input.
        backend = b.get();
        KitHost::Options o;
        o.width = 800;
        o.height = 480;
        host = std::make_unique<KitHost>(std::move(b), o);
        host->start();
        // A failed ASSERT here makes the framework skip the test body, so no test draws on a host
        // that isn't running. TearDown still runs.
        ASSERT_TRUE(settle());
        ASSERT_EQ(host->state(), KitHost::State::running);
    }
    void TearDown() override
    {
        // The host goes first, while the fixture's clock is still set up. The backend pointer is
        // dead from here on.
        host.reset();
        windowtest::VirtualClock::TearDown();
    }
    ::testing::AssertionResult matches(const std::string& name)
    {
        return matchesReference(*host->screen(), host->screen()->clientRect(), name, ZEL_REFERENCE_DIR);
    }

    platform::window::HeadlessBackend* backend = nullptr;
    std::unique_ptr<KitHost> host;
};

TEST_F(Screenshots, TheDrawingTestCard)
{
    host->call([&] { host->root()->addChild(new TestCard(host->root()->outerRect())); });
    settle();
    // The screen has the extra row; the picture is the client area's 480.
    EXPECT_EQ(host->screen()->screenRect().height(), 481);
    EXPECT_EQ(host->screen()->clientRect().height(), 480);
    EXPECT_TRUE(matches("drawing"));
}

TEST_F(Screenshots, TheTouchCalibrationMessageWindowAndTheScreenAfterOk)
{
    // Filled inside the call and read after it, when the box has its final place.
    PegPoint ok;
    host->call([&] {
        host->root()->setColor(PegThing::colorFill, 0x336699);
        host->root()->message(PegMessage(PegMessage::draw, host->root()));
        auto* box = new PegMessageWindow("Touch Calibration", "Calibration failed!", 48);
        // Centred before the button's centre is read, since the click further down needs the
        // position on the screen.
        host->root()->centerChild(box);
        host->root()->addChild(box);
        ok = box->okButton()->centerPoint();
    });
    settle();
    EXPECT_TRUE(matches("touch_calibration"));
    WindowMessage m;
    m.x = ok.x;
    m.y = ok.y;
    m.type = WindowMessage::Type::LButtonDown;
    backend->inject(m);
    m.type = WindowMessage::Type::LButtonUp;
    backend->inject(m);
    settle();
    EXPECT_TRUE(matches("desk"));
}

// ---- the comparison

class Comparison : public ::testing::Test {
protected:
    // PegRect's corners are inclusive, so 0 to 9 and 0 to 7 make a screen of 10 x 8 pixels.
    Comparison()
        : screen(PegRect(0, 0, 9, 7))
    {
    }
    // Repaints everything, so a dot from an earlier call is gone. A negative dot.x, the default,
    // means no dot; equal corners make a rectangle of exactly one pixel.
    void paint(std::uint32_t background, PegPoint dot = { -1, -1 })
    {
        screen.invalidate(screen.screenRect());
        screen.beginDraw(nullptr);
        screen.rectangle(screen.screenRect(), PegColor(0, background, PegColor::fill), 0);
        if (dot.x >= 0)
            screen.rectangle(PegRect(dot.x, dot.y, dot.x, dot.y), PegColor(0, 0xFF0000, PegColor::fill), 0);
        screen.endDraw();
    }
    // Writes a reference of a single colour under the test's name, replacing an earlier one. The
    // defaults fit the screen and the current fonts, so a test passes only what it wants to be
    // wrong. A failed ASSERT leaves this helper alone, and the test goes on.
    void reference(std::uint32_t colour, int w = 10, int h = 8, std::string digest = platform::testing::fontDigest())
    {
        std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, colour);
        ASSERT_TRUE(platform::gui::writePng(
            (folder / (name + ".png")).string(), px.data(), w, h, w, { { "Font digest", digest } }));
    }
    ::testing::AssertionResult compare()
    {
        return matchesReference(screen, screen.screenRect(), name, folder.path().string());
    }
    std::string out(const char* suffix) { return platform::testing::screenshotOutputDir() + "/" + name + suffix; }

    L32Screen screen;
    platform::testing::TempFolder folder { "zel-references" };
    // Each test its own name: the pictures to look at share one folder, and
    // the tests run in parallel.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(Comparison, AMismatchNamesItsPixelsAndLeavesThePicturesToLookAt)
{
    paint(0xFFFFFF);
    EXPECT_FALSE(compare()); // no reference yet
    reference(0xFFFFFF);
    EXPECT_TRUE(compare());
    // Without this, the file read at the end could be left from an earlier comparison or run.
    // Removing a file that doesn't exist is no error.
    std::filesystem::remove(out(".actual.png"));
    paint(0xFFFFFF, PegPoint { 3, 4 });
    const auto r = compare();
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(name + ": 1 pixels differ from "), std::string::npos) << r.message();
    EXPECT_NE(
        std::string(r.message()).find("the first at (3, 4) is FF0000, the reference has FFFFFF"), std::string::npos)
        << r.message();
    const auto diff = platform::gui::readPng(out(".diff.png"));
    ASSERT_TRUE(diff);
    // Pixel (3, 4) of a picture 10 wide is index 4 * 10 + 3 = 43. The mask drops the top byte,
    // which is no colour.
    EXPECT_EQ(diff->pixels[4 * 10 + 3] & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(diff->pixels[0] & 0xFFFFFF, 0xFF0000u);
    const auto actual = platform::gui::readPng(out(".actual.png"));
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual->pixels[4 * 10 + 3] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Comparison, OtherFontsOrAnotherSizeAreNamedAsSuch)
{
    paint(0xFFFFFF);
    // The pixels are all equal here; the digest alone must make the comparison fail.
    reference(0xFFFFFF, 10, 8, "0123abcd");
    const auto fonts = compare();
    ASSERT_FALSE(fonts);
    EXPECT_NE(
        std::string(fonts.message()).find("the fonts changed (reference made with fonts 0123abcd"), std::string::npos)
        << fonts.message();
    EXPECT_NE(std::string(fonts.message()).find("must be regenerated"), std::string::npos);
    // Written again with the current digest, so that only the ninth row is wrong.
    reference(0xFFFFFF, 10, 9);
    const auto size = compare();
    ASSERT_FALSE(size);
    EXPECT_NE(std::string(size.message()).find("the picture is 10 x 8, the reference 10 x 9"), std::string::npos)
        << size.message();
}

TEST_F(Comparison, ARectangleIsComparedAloneAndNamedInScreenCoordinates)
{
    // The screen thing of a larger window: only its rectangle counts.
    paint(0xFFFFFF, PegPoint { 0, 0 });
    reference(0xFFFFFF, 4, 3);
    // Columns 5 to 8 and rows 3 to 5, the 4 x 3 of the reference. The dot at (0, 0) lies outside
    // and mustn't count.
    const PegRect inner(5, 3, 8, 5);
    EXPECT_TRUE(matchesReference(screen, inner, name, folder.path().string()));
    // Inside the rectangle this is pixel (2, 1), yet the message has to name (7, 4), its place on
    // the screen.
    paint(0xFFFFFF, PegPoint { 7, 4 });
    const auto r = matchesReference(screen, inner, name, folder.path().string());
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("1 pixels differ"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("the first at (7, 4) is FF0000"), std::string::npos) << r.message();
    // Wholly outside the 10 x 8 screen: a failed comparison, not a read past the pixels.
    EXPECT_FALSE(matchesReference(screen, PegRect(20, 20, 30, 30), name, folder.path().string()));
}

TEST_F(Comparison, OnlyTheUpdateModeWritesTheReference)
{
    paint(0x00FF00);
    reference(0xFFFFFF, 10, 8, "old");
    EXPECT_FALSE(compare());
    // The failed comparison must have left the white reference as it was.
    EXPECT_EQ(platform::gui::readPng((folder / (name + ".png")).string())->pixels[0] & 0xFFFFFF, 0xFFFFFFu);
    // Stays set to the end of the test, so the last comparison runs in update mode too.
    platform::testing::ScopedEnv update("ZEL_UPDATE_REFERENCES", "1");
    EXPECT_TRUE(compare());
    const auto written = platform::gui::readPng((folder / (name + ".png")).string());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pixels[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(written->text, (platform::gui::PngText { { "Font digest", platform::testing::fontDigest() } }));
    EXPECT_TRUE(compare());
}

} // namespace
