// The looks as the framework draws them, on a test layout with faces from
// a graphics archive the test builds.

#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cdatafoldertest.h"
#include "platform/testing/Isolation.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvisuallook.h"

namespace UIMRX {
namespace {

    using UIF::test::CTestWidget;

    constexpr SFaceColour kNone { false, false, 0, 0, 0, false, 0 };
    constexpr SFaceAlignment kCentred { 1, 0, 1, 0, false };
    constexpr SFaceBitmap kNoBitmap { nullptr, kNone, kCentred };
    constexpr SFaceText kNoText { false, kNone, kCentred, 5 };
    // The first flag is on and the alpha flag off, so the row gives a plain opaque colour.
    constexpr SFaceColour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return { true, false, r, g, b, false, 0 }; }
    constexpr SFaceColour kWhite = rgb(255, 255, 255);

    constexpr std::uint32_t kParent = 0x3050A0;
    constexpr std::uint32_t kPressed = 0x2299FF;
    // The 224 that the script gives FACE_RED is E0 in hex.
    constexpr std::uint32_t kRed = 0xE00000;

    // Gets its picture by way of real files: a Python script writes ui_graphics.zip into a
    // temporary folder, and a file factory opened on that folder is registered for the archive
    // handler. The parent starts at (0, 0), so widget positions are screen positions too.
    class UIMRXLooksDrawing : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            // Registered before the archive handler is made and taken out after it is gone. The
            // address is that of a member, so it must not stay registered once the fixture ends.
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            // Solid faces with a white border of two pixels.
            PLA::test::runPython(data.path(), R"(
def png(w, h, colour):
    rows = b''.join(b'\0' + b''.join(bytes((255, 255, 255)) if x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                                     else bytes(colour) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
with zipfile.ZipFile('ui_graphics.zip', 'w') as z:
    z.writestr('FACE_RED.png', png(24, 24, (224, 0, 0)))
)");
            // The archive has been written by now, before a widget can ask for its picture.
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
                parent = new CTestWidget(0, 0, 800, 480, new UIF::CUIFDefaultPresentationModel());
                parent->getVisualAspect(0)->setBorderStyle(1);
                parent->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(kParent);
                root->addChild(parent, false);
            });
            // The parent is detached before it is deleted, so that root keeps no pointer to it.
            atKitEnd([this] {
                onUi([this] {
                    root->removeChild(parent, false);
                    delete parent;
                    factory.reset();
                });
            });
        }
        void TearDown() override
        {
            // The reverse of SetUp: first the kit, then the archive handler, then the file factory
            // beneath it.
            CUIKitWorkerFixture::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        // A widget of the test layout with its faces, added to the parent.
        template <class W = CTestWidget> W* add(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
            const SFace* faces, std::size_t count)
        {
            auto* widget = new W(x, y, w, h, new UIF::CUIFDefaultPresentationModel());
            // Applied before the widget joins the parent, so its looks are in place when it is
            // first painted.
            applyFaces(widget, faces, count);
            parent->addChild(widget, false);
            return widget;
        }
        void paint()
        {
            // Marks the whole root area, so a repaint does not depend on what a widget reports as
            // changed. The flush has to follow before pixels are read.
            UIF::CUIFWidget::addDirtyRect(root->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        }
        // Drops the top byte, so that the value compares with 0xRRGGBB constants.
        std::uint32_t at(int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; }

        // Must stand before files, whose initialiser reads data.path(): members are built in the
        // order they are declared.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
        CTestWidget* parent = nullptr;
    };

    TEST_F(UIMRXLooksDrawing, TheTestLayoutDrawsItsLooks)
    {
        static const char kHidden[] = "MMMM";
        // The yellow of state 6 is not what the held button shows; the last check expects
        // kPressed.
        const SFace pressable[] = {
            { 0, 0, 2, rgb(0, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
            { 0, 6, 2, rgb(200, 200, 0), rgb(0, 0, 0), kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
        const SFace cyan[] = {
            { 0, 0, 1, rgb(0, 255, 255), kNone, kNoBitmap, kNoBitmap, nullptr, kNoText, kNoText },
        };
        // The second flag of the text colour is set, and such a text must leave the white fill
        // unbroken.
        const SFace hiddenText[] = {
            { 0, 0, 1, kWhite, kNone, kNoBitmap, kNoBitmap, kHidden, { true, { true, true, 0, 0, 0, false, 0 }, kCentred, 5 },
                kNoText },
        };
        const SFace face[] = {
            { 0, 0, 1, kNone, kNone, { "FACE_RED", kWhite, kCentred }, kNoBitmap, nullptr, kNoText, kNoText },
        };
        onUi([&] {
            auto* frameOnly = new CTestWidget(20, 20, 100, 40, new UIF::CUIFDefaultPresentationModel());
            applyLook(frameOnly, styleFrame1TextBlackCentredStates02);
            parent->addChild(frameOnly, false);
            auto* button = add<UIF::CUIFActionButton>(140, 20, 100, 40, pressable, 2);
            add(260, 20, 100, 40, cyan, 1);
            add(380, 20, 100, 40, hiddenText, 1);
            add(500, 20, 60, 60, face, 1);
            paint();
            EXPECT_EQ(at(22, 22), kParent) << "border style 1 without a fill draws no frame";
            EXPECT_EQ(at(70, 40), kParent);
            EXPECT_EQ(at(190, 40), 0x00C800u);
            EXPECT_EQ(at(310, 40), 0xA0F0F5u) << "(0, 255, 255) draws as (160, 240, 245)";
            // Walks the middle row of the widget, where the centred letters would lie. A failed
            // ASSERT leaves the lambda and skips the rest.
            for (int x = 381; x < 479; ++x)
                ASSERT_EQ(at(x, 40), 0xFFFFFFu) << "an unset text colour hides the text, at " << x;
            // Centred in 60, the 24 pixel face covers (518, 38) to (541, 61). With two pixels of
            // border, (519, 39) and (540, 60) are the inner corners of the white and (530, 50) is
            // in the red.
            EXPECT_EQ(at(530, 50), kRed);
            EXPECT_EQ(at(519, 39), kParent) << "the face's white border is keyed out";
            EXPECT_EQ(at(540, 60), kParent);
            // Compared before the press, so the reference shows the button in its normal state.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 599, 99), "ui_looks_layout", ZEL_UIMRX_REFERENCE_DIR));

            button->setPressed();
            paint();
            EXPECT_EQ(at(190, 40), kPressed) << "a held button with a fill shows the pressed blue";
            // The feedback is shared and not tied to this button, so it is cleared before the test
            // ends.
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

} // namespace
} // namespace UIMRX
