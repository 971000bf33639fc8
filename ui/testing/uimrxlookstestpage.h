#pragma once

// The page the looks tests draw their widgets on: the kit host over the
// headless window, the fonts and a graphics archive of the test's faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/thm/cthreadmgr.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cdatafoldertest.h"
#include "platform/testing/Isolation.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/KitHost.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uimrx/cng2fonts.h"
#include "ui/uimrx/uimrxlooks_gen.h"

namespace UIMRX::test {

constexpr std::uint32_t kPage = 0x3050A0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kHeld = 0x2299FF;
constexpr std::uint32_t kCyanShown = 0xA0F0F5;
constexpr std::uint32_t kOutlineGrey = 0x626262;
// Where the widget of a case stands on the page.
constexpr int kX = 100;
constexpr int kY = 100;

// The grey a disabled layer draws a colour in.
constexpr std::uint32_t grey(std::uint32_t rgb)
{
    const std::uint32_t sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    const std::uint32_t g = sum / 3 * 100 / 255 + 140;
    return (g << 16) | (g << 8) | g;
}

// A presentation model that gives the widget a picture.
class CPictureModel : public UIF::CUIFDefaultPresentationModel {
public:
    UIF::IUIFBitmapProvider* getBitmapProvider() override
    {
        return UIF::CUIFLoadableBitmapProvider::getByName("MODELPICTURE");
    }
};

// A presentation model that gives the widget its second text.
class CTextModel : public UIF::CUIFDefaultPresentationModel {
public:
    explicit CTextModel(const char* text)
        : mText(new UIF::CUIFSimpleTextProvider(text, true))
    {
        mText->addRef();
    }
    ~CTextModel() override { mText->release(); }
    UIF::IUIFTextProvider* getTextProvider() override { return mText; }

private:
    UIF::CUIFSimpleTextProvider* mText;
};

// A presentation model that gives the widget its first text.
class CLabelModel : public UIF::CUIFDefaultPresentationModel {
public:
    explicit CLabelModel(const char* text)
        : mText(new UIF::CUIFSimpleTextProvider(text, true))
    {
        mText->addRef();
    }
    ~CLabelModel() override { mText->release(); }
    UIF::IUIFTextProvider* getLabelProvider() override { return mText; }

private:
    UIF::CUIFSimpleTextProvider* mText;
};

// A value model in its active state.
class CActiveValueModel : public UIF::CUIFDefaultValueModel {
public:
    bool isActive() override { return true; }
};

struct SState {
    bool enabled = true;
    bool selected = false;
    bool active = false;
    bool held = false;
};

// A pixel of the screen, relative to the widget's top left.
struct SProbe {
    int dx, dy;
    std::uint32_t colour;
    const char* what;
};

// Looks applied by the table through the kit host over the headless
// window, on widgets in front of a page of one colour, with faces from
// a graphics archive the test writes: each image a body of one colour
// inside a border of two pixels in white or black (the key its looks
// give it), so that a keyed border shows the page. Each test names its
// faces.
class CLooksPage : public PARI::test::CParameterMessagesTest {
protected:
    // Python that sets faces: {name: (width, height, colour[, border])}.
    virtual std::string archive() const = 0;
    // The page's top and height on the screen.
    virtual int pageTop() const { return 0; }
    virtual int pageHeight() const { return 480; }
    void SetUp() override
    {
        CParameterMessagesTest::SetUp();
        FSAI::IAbstractFactory::registerInstance(&files);
        zip = std::make_unique<PLA::CZIPFileHandler>();
        for (const char* font :
            { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
            std::filesystem::copy_file(std::filesystem::path(ZEL_FONT_DIR) / font, data / font);
        PLA::test::runPython(data.path(), std::string(R"(
def png(w, h, colour, border=(255, 255, 255)):
    rows = b''.join(b'\0' + b''.join(bytes(border) if x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                                     else bytes(colour) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
)") + archive() + R"(
with zipfile.ZipFile('ui_graphics.zip', 'w') as z:
    for name, (w, h, colour, *border) in faces.items():
        z.writestr(name + '.png', png(w, h, colour, *border))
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
        THM::CThreadMGR::getInstance()->registerNamedThread(host->thread(), "WinThread");
        onKit([this] {
            factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            factory->initialize(UICI::CUIConfirmationTokenPtr());
            fonts = std::make_unique<CNG2Fonts>();
            page = new UIF::CUIFPanel(0, static_cast<std::int16_t>(pageTop()), 800,
                static_cast<std::int16_t>(pageHeight()), new UIF::CUIFDefaultPresentationModel());
            page->getVisualAspect(0)->setBorderStyle(1);
            page->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(kPage);
            host->root()->addChild(page, false);
        });
    }
    void TearDown() override
    {
        onKit([this] {
            UIF::CUIFClickable::resetPressedFeedback();
            host->root()->removeChild(page, false);
            delete page;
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
    // A widget of the look on the page, its model in the state; none
    // with a model of no state at all.
    UIF::CUIFWidget* place(std::int32_t look, int width, int height, const SState* state,
        UIF::CUIFDefaultPresentationModel* model = nullptr, bool button = true)
    {
        UIF::CUIFWidget* widget = nullptr;
        onKit([&] {
            if (state != nullptr && model == nullptr)
                model = new UIF::CUIFDefaultPresentationModel();
            if (model != nullptr) {
                model->setEnabled(state->enabled);
                model->setSelected(state->selected);
                model->setActive(state->active);
            }
            const auto w = static_cast<std::int16_t>(width);
            const auto h = static_cast<std::int16_t>(height);
            if (button)
                widget = new UIF::CUIFActionButton(kX, kY, w, h, model);
            else
                widget = new UIF::CUIFPanel(kX, kY, w, h, model);
            applyLook(widget, look);
            page->addChild(widget, false);
            if (state != nullptr && state->held)
                static_cast<UIF::CUIFClickable*>(widget)->setPressed();
            UIF::CUIFWidget::addDirtyRect(host->root()->clipRect());
            UIF::CUIFWidget::flushDirtyRect();
        });
        return widget;
    }
    void remove(UIF::CUIFWidget* widget)
    {
        onKit([&] {
            UIF::CUIFClickable::resetPressedFeedback();
            page->removeChild(widget, false);
            delete widget;
        });
    }
    std::uint32_t at(int x, int y)
    {
        std::uint32_t colour = 0;
        onKit([&] { colour = host->screen()->getPixel(x, y) & 0xFFFFFFu; });
        return colour;
    }
    // The pixels of the colour inside a rectangle relative to the widget.
    long count(int dx, int dy, int width, int height, std::uint32_t colour)
    {
        long n = 0;
        onKit([&] {
            for (int y = kY + dy; y < kY + dy + height; ++y)
                for (int x = kX + dx; x < kX + dx + width; ++x)
                    n += (host->screen()->getPixel(x, y) & 0xFFFFFFu) == colour;
        });
        return n;
    }

    platform::testing::TempDataFolder data;
    FSAWin32::CFileAccessFactory files { data.path() };
    std::unique_ptr<PLA::CZIPFileHandler> zip;
    std::unique_ptr<platform::window::KitHost> host;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    std::unique_ptr<CNG2Fonts> fonts;
    UIF::CUIFPanel* page = nullptr;
};

inline std::uint32_t keyOf(const UIF::CUIFStreamedBitmapProvider* provider)
{
    std::uint8_t r = 0, g = 0, b = 0;
    provider->getTransparentColor().getRGB(r, g, b);
    return (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | b;
}

} // namespace UIMRX::test
