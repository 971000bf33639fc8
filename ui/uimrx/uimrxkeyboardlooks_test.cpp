#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "frame/thm/cthreadmgr.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/PegFont.h"
#include "peg/PegPresentationManager.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cdatafoldertest.h"
#include "platform/testing/Isolation.h"
#include "platform/testing/Screenshot.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/KitHost.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uimrx/cng2fonts.h"

namespace UIMRX {
namespace {

    constexpr std::uint32_t kPage = 0x3050A0;
    constexpr std::uint32_t kNormal = 0xC8C8C8;
    constexpr std::uint32_t kPressed = 0x0000A0;
    constexpr std::uint32_t kDisabled = 0x5A5A5A;
    constexpr std::uint32_t kDimmed = 0xDADADA; // the normal face in the dimmed mode
    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kBack = 0xE00000;
    constexpr std::uint32_t kAlert = 0x00C000;
    // The page's place on the screen, as the keyboard deck's.
    constexpr int kTop = 85;

    // The left and top of a key in column c, row r.
    constexpr int keyX(int c) { return 85 + 70 * (c - 1); }
    constexpr int keyY(int r) { return kTop + 70 * (r - 1); }

    // One keyboard page at the places of the keyboard boxes, with faces
    // from a graphics archive the test writes, drawn by the kit host over
    // the headless window.
    class UIMRXKeyboardPage : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            for (const char* font :
                { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
                std::filesystem::copy_file(std::filesystem::path(ZEL_FONT_DIR) / font, data / font);
            // Faces of one colour with a border of two pixels in the colour
            // their look keys out.
            PLA::test::runPython(data.path(), R"(
def png(w, h, colour, border):
    rows = b''.join(b'\0' + b''.join(bytes(border) if x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                                     else bytes(colour) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
white, black = (255, 255, 255), (0, 0, 0)
with zipfile.ZipFile('ui_graphics.zip', 'w') as z:
    z.writestr('BUTTONIDIALOGREGULARNORMAL.png', png(70, 70, (200, 200, 200), white))
    z.writestr('BUTTONIDIALOGREGULARPRESSED.png', png(70, 70, (0, 0, 160), white))
    z.writestr('BUTTONIDIALOGREGULARDISABLED.png', png(70, 70, (90, 90, 90), black))
    z.writestr('BUTTONPANELKEYBOARDSPACENORMAL.png', png(210, 60, (150, 150, 150), white))
    z.writestr('BUTTONPANELPAGINGPREVNORMAL.png', png(70, 60, (0, 120, 0), white))
    z.writestr('BUTTONPANELPAGINGNEXTNORMAL.png', png(70, 60, (120, 0, 120), white))
    z.writestr('BACK.png', png(30, 20, (224, 0, 0), white))
    z.writestr('I_SMALL_ALERT.png', png(16, 16, (0, 192, 0), white))
)");
            UIF::test::ensureOsServices();
            platform::window::KitHost::Options options;
            options.width = 800;
            options.height = 480;
            host = std::make_unique<platform::window::KitHost>(
                std::make_unique<platform::window::HeadlessBackend>(), options);
            host->setFlush([] { UIF::CUIFWidget::flushDirtyRect(); });
            host->start();
            ASSERT_TRUE(oxf::test::settle());
            ASSERT_EQ(host->state(), platform::window::KitHost::State::running) << host->error();
            // The kit's thread is the UI thread: receivers are made on it.
            THM::CThreadMGR::getInstance()->registerNamedThread(host->thread(), "WinThread");
            onKit([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                fonts = std::make_unique<CNG2Fonts>();
                page = new UIF::CUIFPanel(0, kTop, 800, 280, new UIF::CUIFDefaultPresentationModel());
                page->getVisualAspect(0)->setBorderStyle(1);
                page->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(kPage);
                host->root()->addChild(page, false);
            });
        }
        void TearDown() override
        {
            onKit([this] {
                UIF::CUIFClickable::resetPressedFeedback();
                for (UIF::CUIFWidget* widget :
                    { static_cast<UIF::CUIFWidget*>(page), static_cast<UIF::CUIFWidget*>(close) }) {
                    if (widget != nullptr) {
                        host->root()->removeChild(widget, false);
                        delete widget;
                    }
                }
                fonts.reset();
                factory.reset();
                CNG2Fonts::forgetLoadedFonts();
            });
            host.reset();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
            CParameterMessagesTest::TearDown();
        }
        void onKit(std::function<void()> f)
        {
            ASSERT_TRUE(host->call(std::move(f)));
            ASSERT_TRUE(oxf::test::settle());
        }
        // A key of the family member at column c, row r of the page.
        UIF::CUIFActionButton* key(int c, int r, std::int32_t look, const char* label, bool enabled = true)
        {
            auto* model = new UIF::CUIFDefaultPresentationModel();
            model->setEnabled(enabled);
            auto* button = new UIF::CUIFActionButton(
                static_cast<std::int16_t>(keyX(c)), static_cast<std::int16_t>(keyY(r) - kTop), 70, 70, model);
            if (findLookMember(look, label) != nullptr) {
                applyLook(button, look, label);
            } else {
                // A label no key has: the family's faces with it.
                const auto first = std::find_if(
                    std::begin(kFaces), std::end(kFaces), [look](const SFace& f) { return f.look == look; });
                const auto count = std::count_if(
                    std::begin(kFaces), std::end(kFaces), [look](const SFace& f) { return f.look == look; });
                applyFaces(button, &*first, static_cast<std::size_t>(count), label);
            }
            page->addChild(button, false);
            return button;
        }
        void paint()
        {
            onKit([this] {
                UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
                UIF::CUIFWidget::flushDirtyRect();
            });
        }
        std::uint32_t at(int x, int y)
        {
            std::uint32_t colour = 0;
            onKit([&] { colour = host->screen()->getPixel(x, y) & 0xFFFFFFu; });
            return colour;
        }
        // The colours inside a rectangle, row by row.
        std::vector<std::uint32_t> block(int left, int top, int width, int height)
        {
            std::vector<std::uint32_t> colours;
            onKit([&] {
                for (int y = top; y < top + height; ++y)
                    for (int x = left; x < left + width; ++x)
                        colours.push_back(host->screen()->getPixel(x, y) & 0xFFFFFFu);
            });
            return colours;
        }
        // The pixels of a key's label area in the colour.
        long inLabel(int c, int r, std::uint32_t colour)
        {
            const std::vector<std::uint32_t> colours = block(keyX(c) + 15, keyY(r) + 15, 40, 40);
            return std::count(colours.begin(), colours.end(), colour);
        }

        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<platform::window::KitHost> host;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        std::unique_ptr<CNG2Fonts> fonts;
        UIF::CUIFPanel* page = nullptr;
        UIF::CUIFActionButton* close = nullptr;
    };

    TEST_F(UIMRXKeyboardPage, KeysAndPageControlsDrawTheirStates)
    {
        UIF::CUIFActionButton* held = nullptr;
        onKit([&] {
            key(1, 1, styleKeyboardKey, "A");
            held = key(2, 1, styleKeyboardKey, "B");
            key(3, 1, styleKeyboardKey, "C", false);
            key(4, 1, styleKeyboardKeyNoDisabledFace, "&#1065;", false);
            key(5, 1, styleKeyboardKey, "&#1040;");
            key(6, 1, styleKeyboardKey, "&#8364;");
            key(7, 1, styleKeyboardKey, "\x80");
            auto* space = new UIF::CUIFActionButton(295, 210, 210, 60);
            applyLook(space, styleKeyboardSpaceKey);
            auto* previous = new UIF::CUIFActionButton(505, 220, 70, 60);
            applyLook(previous, stylePagingPrevKey);
            auto* indicator = new UIF::CUIFPanel(576, 233, 68, 32);
            applyLook(indicator, stylePageIndicator, "1 / 2");
            auto* next = new UIF::CUIFActionButton(645, 220, 70, 60);
            applyLook(next, stylePagingNextKey);
            for (UIF::CUIFWidget* widget :
                { static_cast<UIF::CUIFWidget*>(space), static_cast<UIF::CUIFWidget*>(previous),
                    static_cast<UIF::CUIFWidget*>(indicator), static_cast<UIF::CUIFWidget*>(next) })
                page->addChild(widget, false);
            held->setPressed();
        });
        paint();

        // Normal: the black label on the normal face, its white border keyed out.
        EXPECT_EQ(at(keyX(1) + 6, keyY(1) + 6), kNormal);
        EXPECT_EQ(at(keyX(1), keyY(1)), kPage);
        EXPECT_EQ(at(keyX(1) + 69, keyY(1) + 35), kPage);
        EXPECT_GT(inLabel(1, 1, kBlack), 10);
        // Held: no state 6, so the selected look.
        EXPECT_EQ(at(keyX(2) + 6, keyY(1) + 6), kPressed);
        EXPECT_GT(inLabel(2, 1, kWhite), 10);
        EXPECT_EQ(inLabel(2, 1, kBlack), 0);
        // Disabled with a face of its own: drawn as it is, the black label kept.
        EXPECT_EQ(at(keyX(3) + 6, keyY(1) + 6), kDisabled);
        EXPECT_EQ(at(keyX(3) + 1, keyY(1) + 1), kPage) << "the black border is keyed out";
        EXPECT_GT(inLabel(3, 1, kBlack), 10);
        // Disabled without one: the normal face dimmed, the black label kept.
        EXPECT_EQ(at(keyX(4) + 6, keyY(1) + 6), kDimmed);
        EXPECT_GT(inLabel(4, 1, kBlack), 10);
        // A reference draws the glyph of its code.
        EXPECT_GT(inLabel(5, 1, kBlack), 10) << "a Cyrillic glyph";
        EXPECT_GT(inLabel(6, 1, kBlack), 10);
        EXPECT_EQ(block(keyX(6), keyY(1), 70, 70), block(keyX(7), keyY(1), 70, 70))
            << "the euro reference and the byte 0x80 draw the same glyph";
        // The frame of the page.
        EXPECT_EQ(at(400, kTop + 240), 0x969696u) << "space";
        EXPECT_EQ(at(540, kTop + 250), 0x007800u) << "previous page";
        EXPECT_EQ(at(680, kTop + 250), 0x780078u) << "next page";
        // The indicator: white text of the small font, centred.
        const std::vector<std::uint32_t> indicator = block(576, kTop + 233, 68, 32);
        EXPECT_GT(std::count(indicator.begin(), indicator.end(), kWhite), 10);
        int rows = 0;
        for (int y = 0; y < 32; ++y)
            rows += std::any_of(indicator.begin() + y * 68, indicator.begin() + (y + 1) * 68,
                [](std::uint32_t c) { return c == kWhite; });
        const PegFont* small = UIF::CUIFTextDescriptor::getFont(1);
        ASSERT_NE(small, nullptr);
        EXPECT_LE(rows, small->height);
        EXPECT_LT(small->height, UIF::CUIFTextDescriptor::getFont(5)->height);

        EXPECT_TRUE(platform::testing::matchesReference(
            *host->screen(), PegRect(0, kTop, 799, kTop + 279), "keyboard_page", ZEL_UIMRX_REFERENCE_DIR));
    }

    TEST_F(UIMRXKeyboardPage, TheActiveCloseButtonStandsItsAlertBelowBack)
    {
        onKit([this] {
            auto* model = new UIF::CUIFDefaultPresentationModel();
            model->setActive(true);
            close = new UIF::CUIFActionButton(702, 0, 66, 69, model);
            applyLook(close, styleCloseButton);
            host->root()->addChild(close, false);
        });
        paint();
        // "BACK" at the top centre, 30 x 20: x 720 to 749, y 0 to 19.
        EXPECT_EQ(at(735, 10), kBack);
        EXPECT_EQ(at(722, 2), kBack);
        EXPECT_EQ(at(735, 1), kWhite) << "the border of the back face shows the white of the window";
        // The alert centred in what is left below it: y 20 to 68, so 36 to 51.
        EXPECT_EQ(at(735, 44), kAlert);
        EXPECT_EQ(at(730, 38), kAlert);
        EXPECT_NE(at(735, 33), kAlert);
        EXPECT_NE(at(735, 54), kAlert);
    }

    TEST_F(UIMRXKeyboardPage, AFamilyNeedsOneOfItsMembers)
    {
        onKit([] {
            UIF::CUIFActionButton button(0, 0, 70, 70);
            OSSWin32::CAssertProbe probe;
            applyLook(&button, styleKeyboardKey, "Q!");
            applyLook(&button, styleKeyboardKey);
            EXPECT_EQ(probe.count(), 2);
            EXPECT_EQ(button.findVisualAspect(0), nullptr) << "nothing written";
            // A member's literal is the table's, whatever text named it.
            const std::string label = "&#1025;";
            applyLook(&button, styleKeyboardKey, label.c_str());
            auto* text = dynamic_cast<UIF::CUIFSimpleTextProvider*>(
                button.findVisualAspect(0)->findTextDescriptor()->getTextProvider());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getText(), findLookMember(styleKeyboardKey, "&#1025;")->label);
            EXPECT_TRUE(isLookFamily(stylePageIndicator));
            EXPECT_FALSE(isLookFamily(styleCloseButton));
        });
    }

} // namespace
} // namespace UIMRX
