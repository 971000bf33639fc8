/*
 * Recolours the threads of stop layers while the user turns a wheel or moves a lightness fader,
 * and paints that wheel. Opening stores the colour of each layer; later changes recompute the
 * threads from those stored colours, so rounding does not add up over a long drag. Confirming
 * passes the pending command to the document's history, while cancelling sets both controls back
 * to zero and keeps the pass open. The ring bitmap is painted for one angle and dropped when the
 * angle is set, so the next draw rebuilds it.
 */
#include "ui/uiceby/cuicebycolorwheel.h"

#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cbitmapcache.h"
#include "ui/uiceby/ccmddesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/iuicebythreadbrand.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>

namespace UICEby {

namespace {

    constexpr double kPi = 3.14159265;
    constexpr std::int32_t kMarkerAspect = 8;
    constexpr float kLightnessRange = 0.4F;

    // Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7: 0x20, 0xA0, 0x40 become
    // 0x20A040. recolour takes stored words apart by the same layout.
    std::uint32_t word(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }

    // Into [0, 360) by remainder: any finite value ends there.
    double wrapped(double degrees)
    {
        // fmod keeps the sign of its dividend: -90 stays -90 and needs the added turn to become
        // 270.
        double value = std::fmod(degrees, 360.0);
        if (value < 0.0)
            value += 360.0;
        // A tiny negative remainder plus 360 can round to exactly 360.0, which lies outside the
        // range.
        return value >= 360.0 ? 0.0 : value;
    }

    const std::array<std::uint32_t, CUICEbyColorWheel::kHues>& hueTable()
    {
        static const auto table = [] {
            std::array<std::uint32_t, CUICEbyColorWheel::kHues> hues {};
            for (std::int32_t i = 0; i < CUICEbyColorWheel::kHues; ++i) {
                std::uint8_t r = 0;
                std::uint8_t g = 0;
                std::uint8_t b = 0;
                UIF::CUIFColor::hlsToRgb(i, 128, UIF::CUIFColor::kHlsMax, r, g, b);
                hues[static_cast<std::size_t>(i)] = word(r, g, b);
            }
            return hues;
        }();
        return table;
    }

    // The icon bitmap goes before the background one; null tells draw to paint the ring instead of
    // a marker.
    PegBitmap* markerOf(UIF::CUIFWidget& widget)
    {
        UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(kMarkerAspect);
        if (aspect == nullptr)
            return nullptr;
        for (UIF::CUIFBitmapDescriptor* descriptor : { aspect->findIconBitmap(), aspect->findBackgroundBitmap() }) {
            if (descriptor != nullptr && descriptor->getProvider() != nullptr) {
                if (PegBitmap* bitmap = descriptor->getProvider()->getBitmap())
                    return bitmap;
            }
        }
        return nullptr;
    }

} // namespace

std::uint32_t CUICEbyColorWheel::hueColour(std::int32_t hue)
{
    // Clamping keeps the lookup inside the table: -5 reads entry 0 and 400 reads entry 359.
    return hueTable()[static_cast<std::size_t>(std::clamp(hue, 0, kHues - 1))];
}

CUICEbyColorWheel::CUICEbyColorWheel(CUICEbyCombinedDesign* document, IUICEbyThreadBrand* threadBrand)
    : mDocument(document)
    , mThreadBrand(threadBrand)
{
    ZEL_ASSERT(mDocument != nullptr);
    ZEL_ASSERT(mThreadBrand != nullptr);
}

CUICEbyColorWheel::~CUICEbyColorWheel()
{
    // The ring goes back while its cache still exists, and the wheel leaves the model's listeners
    // before dropping its reference, since another holder may keep the model alive.
    dropRing();
    if (mLightnessModel != nullptr)
        mLightnessModel->removeListener(this);
    UIF::dropReference(mLightnessModel);
    UIF::dropReference(mDrawer);
    delete mPendingCommand;
}

UIF::CUIFDefaultValueModel* CUICEbyColorWheel::getLightnessModel()
{
    if (mLightnessModel == nullptr) {
        UIF::assignReference(mLightnessModel, new UIF::CUIFDefaultValueModel());
        mLightnessModel->setMin(-kLightnessRange);
        mLightnessModel->setMax(kLightnessRange);
        mLightnessModel->setDefault(0.0F);
        mLightnessModel->setValue(0.0F);
        // Listening starts after the limits and the zero are set, so setting up the model does not
        // recolour anything.
        mLightnessModel->addListener(this);
    }
    return mLightnessModel;
}

UIF::IUIFBitmapProvider* CUICEbyColorWheel::getBitmapProvider()
{
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CDrawer(this));
    return mDrawer;
}

void CUICEbyColorWheel::dropRing()
{
    if (mRingBitmap != nullptr)
        mRingCache.releaseBitmap(mRingBitmap);
    mRingBitmap = nullptr;
}

void CUICEbyColorWheel::setValue(float value)
{
    // A value that is no number never reaches the circle.
    if (value == mAngle || !std::isfinite(value))
        return;
    dropRing();
    mAngle = static_cast<float>(wrapped(value));
    // A double just below 360, such as 359.999999, rounds up to 360.0F when narrowed, so the range
    // is checked again.
    if (mAngle >= 360.0F)
        mAngle = 0.0F;
    // The threads change before the listeners hear of it, so they read the new colours.
    recolour();
    notifyListeners();
}

void CUICEbyColorWheel::modelChanged() { recolour(); }

void CUICEbyColorWheel::recolour()
{
    // Before the first open there are no stored colours; the angle may change then, but no thread
    // does.
    if (mDocument == nullptr || mStoredColors.empty())
        return;
    const auto count = static_cast<std::int32_t>(mStoredColors.size());
    std::int32_t first = 0;
    std::int32_t last = count - 1;
    const std::int32_t selected = mDocument->getSelectedDesignIndex();
    if (mDocument->getDesignCount() >= 2 && selected >= 0) {
        first = mDocument->getFirstStopLayerIndex(selected);
        const std::int32_t next = mDocument->getFirstStopLayerIndex(selected + 1);
        // For an index past the last design getFirstStopLayerIndex answers 0, so the last design
        // keeps count - 1. With designs of 2 and 3 layers, design 0 covers layers 0 to 1 and
        // design 1 covers 2 to 4.
        if (next >= first && selected + 1 < mDocument->getDesignCount())
            last = next - 1;
    }
    const float k = mLightnessModel != nullptr ? mLightnessModel->getValue() : 0.0F;
    mLightnessFactor = k;
    for (std::int32_t i = std::max(first, 0); i <= last && i < count; ++i) {
        UEPI::IStopLayer* layer = mDocument->getStopLayer(i);
        UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
        if (thread == nullptr)
            continue;
        const std::uint32_t stored = mStoredColors[static_cast<std::size_t>(i)];
        std::int32_t h = 0;
        std::int32_t l = 0;
        std::int32_t s = 0;
        UIF::CUIFColor::rgbToHls(static_cast<std::uint8_t>(stored >> 16), static_cast<std::uint8_t>(stored >> 8),
            static_cast<std::uint8_t>(stored), h, l, s);
        // A stored hue of 120 degrees at angle 90 becomes 30. draw subtracts the angle in the same
        // way, so each place on the ring shows what its unturned hue becomes.
        const double hue = wrapped(std::floor(h * 360.0 / UIF::CUIFColor::kHlsMax) - mAngle);
        // A positive factor covers that share of the way to full lightness, a negative one that
        // share of the way to 0: lightness 126 of 252 becomes 176 at 0.4 and 76 at -0.4.
        std::int32_t lightness = k > 0.0F ? l + static_cast<std::int32_t>((UIF::CUIFColor::kHlsMax - l) * k)
                                          : l + static_cast<std::int32_t>(l * k);
        lightness = std::clamp(lightness, 0, UIF::CUIFColor::kHlsMax);
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        UIF::CUIFColor::hlsToRgb(static_cast<std::int32_t>(hue * UIF::CUIFColor::kHlsMax / 360.0), lightness, s, r, g, b);
        thread->setRed(r);
        thread->setGreen(g);
        thread->setBlue(b);
    }
    mDocument->notifyChanged(false, 4);
}

void CUICEbyColorWheel::mapToNearestThreads()
{
    if (mThreadBrand != nullptr)
        mThreadBrand->mapAllStopLayers(false);
}

void CUICEbyColorWheel::open()
{
    if (mDocument == nullptr)
        return;
    // Set directly, because setValue would recolour the layers from the colours of the previous
    // pass.
    mAngle = 0.0F;
    dropRing();
    mLightnessFactor = 0.0F;
    delete mPendingCommand;
    mPendingCommand = new CCmdChangeColorWheel(mDocument);
    mStoredColors.clear();
    const std::int32_t layers = mDocument->getStopLayerCount();
    for (std::int32_t i = 0; i < layers; ++i) {
        UEPI::IStopLayer* layer = mDocument->getStopLayer(i);
        const UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
        mPendingCommand->recordStopLayer(layer);
        // A layer without a thread still gets an entry, so entry i stays the colour of layer i.
        mStoredColors.push_back(thread != nullptr ? word(thread->getRed(), thread->getGreen(), thread->getBlue()) : 0);
    }
    // This must follow the loop: a fader left off zero calls back into recolour, which then starts
    // from the colours just stored.
    getLightnessModel()->setValue(0.0F);
    notifyListeners();
}

void CUICEbyColorWheel::confirm()
{
    // Mapping comes first, before the command visits the layers, and takes place even without a
    // pending command.
    mapToNearestThreads();
    if (mPendingCommand == nullptr || mDocument == nullptr)
        return;
    const std::int32_t layers = mDocument->getStopLayerCount();
    for (std::int32_t i = 0; i < layers; ++i)
        mPendingCommand->updateStopLayer(mDocument->getStopLayer(i));
    // The wheel lets go of the command before either branch, so its destructor cannot delete one
    // that the history took over.
    CCmdChangeColorWheel* command = mPendingCommand;
    mPendingCommand = nullptr;
    if (mAngle != 0.0F || mLightnessFactor != 0.0F)
        mDocument->pushCommand(command);
    else
        delete command;
}

void CUICEbyColorWheel::cancel()
{
    // A reset inside the pass: the pass goes on with its recorded colours,
    // so that turning again still ends in one undo step.
    mLightnessFactor = 0.0F;
    setValue(0.0F);
    // setValue may just have recoloured with the fader's old factor; this change recolours with 0
    // and brings mLightnessFactor back to 0.
    getLightnessModel()->setValue(0.0F);
    mapToNearestThreads();
}

void CUICEbyColorWheel::draw(UIF::CUIFWidget* widget)
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr)
        return;
    const PegRect& client = widget->clientRect();
    const PegRect& outer = widget->outerRect();
    double radius = std::min(client.width(), client.height()) / 2;
    const std::int32_t centreX = (client.left + client.right) / 2;
    const std::int32_t centreY = (client.top + client.bottom) / 2;
    if (PegBitmap* marker = markerOf(*widget)) {
        // Half the marker's width comes off so that it stays inside the client area: 201 pixels
        // and a 4 pixel marker give 100 - 2 = 98.
        radius -= marker->width / 2;
        const double a = static_cast<double>(mAngle) * kPi / 180.0;
        const auto dx = static_cast<std::int32_t>(std::lround(radius * std::cos(a)));
        // Screen y grows downwards, so the marker runs clockwise as the angle grows. At 270
        // degrees the sine is -1 and the marker stands at the top.
        const auto dy = static_cast<std::int32_t>(std::lround(radius * std::sin(a)));
        screen->bitmap(PegPoint { centreX + dx - marker->width / 2, centreY + dy - marker->height / 2 }, marker);
        return;
    }
    if (mRingBitmap == nullptr) {
        mRingBitmap = mRingCache.acquireBitmap(*widget);
        if (mRingBitmap == nullptr)
            return;
        for (int y = 0; y < mRingBitmap->height; ++y)
            std::fill_n(mRingBitmap->row32(y), mRingBitmap->width, CBitmapCache::kClearColour);
        mRingBitmap->flags |= PegBitmap::flagTransparent;
        mRingBitmap->transparentColor = CBitmapCache::kClearColour;
        // The widget's tag is the inner radius. When it is not below the outer one, the bitmap
        // stays fully transparent.
        const double inner = widget->getTag();
        if (inner < radius) {
            const double inner2 = inner * inner;
            const double outer2 = radius * radius;
            const int cx = centreX - client.left;
            const int cy = centreY - client.top;
            for (int y = 0; y < mRingBitmap->height; ++y) {
                std::uint32_t* row = mRingBitmap->row32(y);
                for (int x = 0; x < mRingBitmap->width; ++x) {
                    const double ox = x - cx;
                    const double oy = cy - y;
                    const double d2 = ox * ox + oy * oy;
                    if (d2 < inner2 || d2 > outer2)
                        continue;
                    const double degrees = wrapped(std::atan2(oy, ox) * 180.0 / kPi - mAngle);
                    // The factor 0.7 maps degrees below 360 to entries 0 to 251; 90 degrees reads
                    // entry 63.
                    row[x] = hueColour(static_cast<std::int32_t>(degrees * 0.7));
                }
            }
        }
    }
    static_cast<void>(outer);
    screen->bitmap(PegPoint { client.left, client.top }, mRingBitmap);
}

void CUICEbyColorWheel::CDrawer::drawDirect(PegThing* thing)
{
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing))
        mWheel->draw(widget);
}

CUICEbyColorWheel::CAction::CAction(CUICEbyColorWheel* wheel, std::int32_t code)
    : mWheel(wheel)
    , mCode(code)
{
    ZEL_ASSERT(mWheel != nullptr);
}

void CUICEbyColorWheel::CAction::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mWheel == nullptr)
        return;
    switch (mCode) {
    case 0:
        mWheel->open();
        break;
    case 1:
        mWheel->confirm();
        break;
    case 2:
        mWheel->cancel();
        break;
    default:
        break;
    }
}

CUICEbyColorWheel::CActionTurnWheel::CActionTurnWheel(CUICEbyColorWheel* wheel)
    : mWheel(wheel)
{
    ZEL_ASSERT(mWheel != nullptr);
}

void CUICEbyColorWheel::CActionTurnWheel::execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position)
{
    if (mWheel == nullptr || widget == nullptr || !position.pressed)
        return;
    const PegRect& client = widget->clientRect();
    const double cx = (client.left + client.right) / 2;
    const double cy = (client.top + client.bottom) / 2;
    const double x = position.x;
    const double y = position.y;
    const double current = std::atan2(cy - y, x - cx);
    // The previous point is the current one minus the movement, with y flipped so that angles grow
    // counter-clockwise.
    const double previous = std::atan2(cy - y + position.movementY, x - position.movementX - cx);
    // A drag from the right of the centre to its top gives 0 - 90, which setValue wraps to 270.
    // Where atan2 jumps from 180 to -180, the extra full turn vanishes in the same wrapping.
    mWheel->setValue(static_cast<float>(mWheel->getValue() - (current - previous) * 180.0 / kPi));
}

} // namespace UICEby
