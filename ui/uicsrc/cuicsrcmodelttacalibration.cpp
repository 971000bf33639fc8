/*
 * Draws two parameter curves and a vertical marker into a widget, each with a legend row. The
 * first beforeDraw() makes the curves and the marker; painting then enters through
 * CDrawer::drawDirect(), and drawChart() works out one range before it lets the shown parts draw
 * themselves. Parameter and stepper messages do not draw: they notify the model's listeners, and
 * the next draw reads the parameters afresh. The model holds a reference to each part while the
 * parts point back without one, so they are detached before they are released.
 */
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegFont.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace UICSrc {

using CTrack = CUICSrcModelTTACalibration::CTrack;
using CLine = CUICSrcModelTTACalibration::CLine;

namespace {

    constexpr const char* kSource = "cuicsrcmodelttacalibration";
    constexpr std::int32_t m = CUICSrcModelTTACalibration::kMargin;

    // Finite values only; saturated to the kit's coordinates.
    int pixelOf(double value) { return static_cast<int>(std::clamp(value, -32768.0, 32767.0)); }

    // Single precision for the legend, saturated at its limits.
    float singleOf(double value) { return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX))); }

    PegColor inkOf(const UIF::CUIFColor& colour) { return PegColor(colour.getWord(), colour.getWord(), PegColor::noFill); }

    const PegFont* legendFont() { return peg::builtinFont13(); }

    void drawLegend(const PegRect& r, std::int32_t row, const std::string& text, const UIF::CUIFColor& colour)
    {
        PegScreen* screen = PegThing::screen();
        if (screen == nullptr)
            return;
        // Rows are one font height apart: at a height of 13, row 2 starts at top + 4 + 26 = top +
        // 30.
        const int height = legendFont()->height;
        screen->drawText(PegPoint { r.left + 4, r.top + 4 + row * height }, text.c_str(), inkOf(colour), legendFont());
    }

} // namespace

CTrack::CTrack(UIF::CUIFValueModel* owner, std::int32_t id, const UIF::CUIFColor& colour)
    : mColour(colour)
    , mId(id)
    , mName(PARI::getParameterName(id))
    , mOwner(owner)
{
}

CTrack::~CTrack() { UIF::dropReference(mText); }

// Made on the first request and kept until the destructor. The pointer returned carries no
// reference for the caller.
UIF::IUIFTextProvider* CTrack::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(mName.c_str(), false));
    return mText;
}

// Listening follows visibility. Nothing is lost while hidden, since draw() fetches the values
// itself when the curve is shown again.
void CTrack::show(bool visible)
{
    mVisible = visible;
    listenToParameter(mId, visible);
}

void CTrack::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // A message may still come after the curve was hidden or detached; it must then not reach the
    // owner.
    if (mVisible && mOwner != nullptr)
        mOwner->notifyListeners();
}

std::string CTrack::getLegend(double minimum, double maximum) const
{
    // A limit clamped to single precision takes at most 42 characters: sign, 39 digits, point and
    // one decimal. Both fit with room for the name, and snprintf cuts a longer text instead of
    // overrunning the buffer.
    char text[256];
    std::snprintf(text, sizeof text, "%s (%.1f..%.1f)", mName.c_str(), static_cast<double>(singleOf(minimum)),
        static_cast<double>(singleOf(maximum)));
    return text;
}

// Needs maximum above minimum, which drawChart() ensures by starting from 0 and 1. With fewer than
// two values neither curve nor legend appears, and the division by last below is never reached
// with 0.
void CTrack::draw(UIF::CUIFWidget& widget, std::int32_t row, double minimum, double maximum) const
{
    PegScreen* screen = PegThing::screen();
    const std::vector<double> values = UICUtil::numberVector(mId);
    if (screen == nullptr || values.size() < 2)
        return;
    const PegRect& r = widget.outerRect();
    const std::int64_t left = r.left + m;
    const std::int64_t right = r.right - m;
    const double bottom = r.bottom - m;
    // For a widget from (0, 0) to (491, 311) and a range of 0 to 3.5, bottom is 296 and the scale
    // is 266 / 3.5 = 76. The value 3.5 then lands on y 30, and 0.2 on 280.8, cut to 280.
    const double scale = (bottom - (r.top + 2 * m)) / (maximum - minimum);
    const std::int64_t last = static_cast<std::int64_t>(values.size()) - 1;
    const PegColor ink = inkOf(mColour);
    // A value that is not finite breaks the curve.
    bool joined = false;
    int lastX = 0;
    int lastY = 0;
    for (std::int64_t i = 0; i <= last; ++i) {
        const double value = values[static_cast<std::size_t>(i)];
        const double y = bottom - (value - minimum) * scale;
        // A finite value can still give no usable y: with limits of -1e308 and 1e308 the
        // difference is infinite, the scale 0, and the top value becomes infinity times 0, which
        // is not a number.
        if (!std::isfinite(value) || !std::isfinite(y)) {
            joined = false;
            continue;
        }
        // Spreads the entries evenly by index, multiplying in 64 bits before the division. Three
        // entries between 15 and 476 fall on 15, 245 and 476.
        const int x = static_cast<int>(std::clamp(left + i * (right - left) / last, left, right));
        const int py = pixelOf(y);
        // The first point after a gap only sets the start of the next line, so a finite value
        // between two gaps leaves no mark.
        if (joined)
            screen->line(lastX, lastY, x, py, ink, 1);
        joined = true;
        lastX = x;
        lastY = py;
    }
    drawLegend(r, row, getLegend(minimum, maximum), mColour);
}

CLine::CLine(UIF::CUIFValueModel* owner)
    : mColour(0, 0, 255, 0)
    , mName(PARI::getParameterName(kThreadTension))
    , mOwner(owner)
{
}

CLine::~CLine() { UIF::dropReference(mText); }

UIF::IUIFTextProvider* CLine::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(mName.c_str(), false));
    return mText;
}

// Switches the parameter messages alone. The stepper handler has no visibility check, so the
// position is kept up, and listeners are notified, for a hidden marker too.
void CLine::show(bool visible)
{
    mVisible = visible;
    listenToParameter(mId, visible);
}

void CLine::readPosition()
{
    // Uses the last published state, so a marker made after the stepper's report still starts with
    // its position. A missing message and a message without a position both give 0.
    const MMU::CRcPtr<const TTAI::CMsgTTAStepperStateChanged> last
        = TTAI::CMsgTTAStepperStateChanged::getLastStepperState();
    const std::int32_t steps = last ? last->getPositionSteps().value_or(0) : 0;
    mPosition = std::to_string(steps);
}

void CLine::onMessage(const PARI::CMsgPARParameterChanged&)
{
    if (mVisible && mOwner != nullptr)
        mOwner->notifyListeners();
}

void CLine::onMessage(const TTAI::CMsgTTAStepperStateChanged&)
{
    // Reads the kept state and not the argument, so the message has to be kept before it is
    // delivered.
    readPosition();
    if (mOwner != nullptr)
        mOwner->notifyListeners();
}

void CLine::draw(UIF::CUIFWidget& widget, std::int32_t row) const
{
    PegScreen* screen = PegThing::screen();
    // Held in a local for the whole method, because value is a plain pointer obtained from it.
    const PARI::CParameterPtr latest = PARI::getParameter(mId);
    const PARI::CVariant* value = UICUtil::currentValue(latest);
    // A value from outside may be of any type.
    float tension = 0.0F;
    if (screen == nullptr || value == nullptr || !value->readFloat(tension))
        return;
    const PegRect& r = widget.outerRect();
    // Tension 0 falls on the left margin and 1 on the right. In a widget from 0 to 491, 0.5 gives
    // 15 + 0.5 * 461 = 245.5, cut to 245.
    const double x = (r.left + m) + tension * ((r.right - m) - (r.left + m));
    // A tension that is not finite has no place on the chart.
    if (std::isfinite(x)) {
        const int px = pixelOf(std::trunc(x));
        screen->line(px, r.top + 2 * m, px, r.bottom - m, inkOf(mColour), 1);
    }
    // Drawn even when the line is not, since it tells the stepper position and not the tension.
    drawLegend(r, row, getLegend(), mColour);
}

void CUICSrcModelTTACalibration::CDrawer::drawDirect(PegThing* thing)
{
    // A widget may hold the drawer longer than the model lives; once detached it draws nothing.
    // The cast gives null for a thing that is no CUIFWidget, and drawChart() turns that away.
    if (mOwner != nullptr)
        mOwner->drawChart(dynamic_cast<UIF::CUIFWidget*>(thing));
}

// Covers a model that ends without terminate(). After terminate() the parts are let go a second
// time, so releaseParts() must cope with finding none.
CUICSrcModelTTACalibration::~CUICSrcModelTTACalibration() { releaseParts(); }

UIF::CUIFColor CUICSrcModelTTACalibration::curveColour(std::size_t index)
{
    static constexpr std::uint8_t kPalette[5][3]
        = { { 0, 0, 0 }, { 255, 0, 0 }, { 0, 0, 255 }, { 0, 200, 0 }, { 0, 130, 130 } };
    // The palette repeats after five: index 5 is black again, like index 0.
    const std::uint8_t* rgb = kPalette[index % 5];
    return UIF::CUIFColor(rgb[0], rgb[1], rgb[2], 0);
}

bool CUICSrcModelTTACalibration::create()
{
    mSelf.take(*this);
    return true;
}

void CUICSrcModelTTACalibration::terminate()
{
    // The parts go first, because dropping the own reference may destroy this object.
    releaseParts();
    mSelf.drop(*this);
}

// Others may still hold a reference to a part, so each is detached before its release and cannot
// call back into a model that has gone.
void CUICSrcModelTTACalibration::releaseParts()
{
    if (mDrawer != nullptr)
        mDrawer->detach();
    UIF::dropReference(mDrawer);
    for (CTrack* track : mTracks) {
        track->detach();
        track->release();
    }
    mTracks.clear();
    if (mLine != nullptr)
        mLine->detach();
    UIF::dropReference(mLine);
}

UIF::IUIFBitmapProvider* CUICSrcModelTTACalibration::getBitmapProvider()
{
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CDrawer(this));
    return mDrawer;
}

void CUICSrcModelTTACalibration::beforeDraw(UIF::CUIFWidget*)
{
    if (!mCurvesExist) {
        // Set before the work, so a draw that comes in during createCurves() does not make the
        // parts twice. releaseParts() leaves it set, so they are made once per model.
        mCurvesExist = true;
        createCurves();
    }
}

void CUICSrcModelTTACalibration::createCurves()
{
    for (const std::int32_t id : { kFactoryCurve, kServiceCurve }) {
        const std::int32_t type = PARI::getParameterType(id);
        if (type != PARI::VECT_DOUBLE && type != PARI::VECT_LONG)
            TCSI::assertFailed(kSource, __LINE__);
        // The size before push_back() is the new curve's index, which makes the first black and
        // the second red. The vector holds plain pointers; this addRef() is paired with the
        // release() in releaseParts().
        auto* track = new CTrack(this, id, curveColour(mTracks.size()));
        track->addRef();
        track->show(true);
        mTracks.push_back(track);
    }
    UIF::assignReference(mLine, new CLine(this));
    // Without this the marker would show 0 until the next stepper message.
    mLine->readPosition();
    mLine->show(true);
}

std::int32_t CUICSrcModelTTACalibration::checkValue(float index) const
{
    // Before the first draw there are no curves, so every index is refused.
    const std::int32_t at = UICUtil::truncatedIndex(index);
    return at >= 0 && at < static_cast<std::int32_t>(mTracks.size()) ? 1 : 0;
}

void CUICSrcModelTTACalibration::setValue(float index)
{
    if (checkValue(index) != 0) {
        CTrack* track = mTracks[static_cast<std::size_t>(UICUtil::truncatedIndex(index))];
        track->show(!track->isShown());
    }
    notifyListeners();
}

void CUICSrcModelTTACalibration::drawChart(UIF::CUIFWidget* widget)
{
    if (widget == nullptr || UICUtil::hasOwnValueModel(widget))
        return;
    // The common range always holds 0 to 1; entries that are not finite
    // count for nothing.
    double minimum = 0.0;
    double maximum = 1.0;
    for (const CTrack* track : mTracks) {
        if (!track->isShown())
            continue;
        const std::vector<double> values = UICUtil::numberVector(track->getId());
        if (values.size() < 2)
            continue;
        for (const double value : values) {
            if (std::isfinite(value)) {
                minimum = std::min(minimum, value);
                maximum = std::max(maximum, value);
            }
        }
    }
    // A shown curve uses up its row even if draw() finds too few values, while a hidden one gives
    // its row away: hiding the first curve moves the second to row 0 and the marker to row 1.
    std::int32_t row = 0;
    for (const CTrack* track : mTracks) {
        if (track->isShown())
            track->draw(*widget, row++, minimum, maximum);
    }
    if (mLine != nullptr && mLine->isShown())
        mLine->draw(*widget, row);
}

} // namespace UICSrc
