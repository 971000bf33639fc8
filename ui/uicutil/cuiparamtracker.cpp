/*
 * Turns the published trace vectors into a list of switchable tracks and a plot of the ones
 * switched on. The constructor picks the tracks once from the parameter table; setValue toggles
 * one, which also starts or ends its subscription to the parameter. A change message of a shown
 * track goes to the tracker's listeners, and drawing comes in through the drawer to drawGraph.
 * That makes two passes: the first finds one range for the shown tracks, the second has each plot
 * itself against it.
 */
#include "ui/uicutil/cuiparamtracker.h"

#include "parameters/pari/cvariant.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace UICUtil {

using CTrack = CUIParamTracker::CTrack;

namespace {
    // Truncated, and kept within the kit's coordinates.
    int pixelOf(double y) { return std::isfinite(y) ? static_cast<int>(std::clamp(y, -32768.0, 32767.0)) : 0; }
} // namespace

CTrack::CTrack(CUIParamTracker* owner, std::int32_t id, const char* name)
    : mOwner(owner)
    , mColor(colourOf(id))
    , mId(id)
    , mName(name)
{
}

CTrack::~CTrack() { UIF::dropReference(mText); }

UIF::IUIFTextProvider* CTrack::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(mName.c_str(), false));
    return mText;
}

void CTrack::toggle()
{
    // The subscription follows the flag, so a hidden track gets no change messages; two calls
    // restore the first state.
    mShown = !mShown;
    listenToParameter(mId, mShown);
}

void CTrack::onMessage(const PARI::CMsgPARParameterChanged&)
{
    if (mShown && mOwner != nullptr)
        mOwner->notifyListeners();
}

std::vector<double> CTrack::elements() const { return numberVector(mId); }

void CTrack::drawTrack(UIF::CUIFWidget* widget, std::int32_t index, double minimum, double maximum)
{
    PegScreen* screen = PegThing::screen();
    const std::vector<double> values = elements();
    // Two values at least, or the step below divides by zero. The negated comparison turns away a
    // NaN bound as well as an empty range.
    if (screen == nullptr || widget == nullptr || values.size() < 2 || !(maximum > minimum))
        return;
    const PegRect& r = widget->outerRect();
    const int left = r.left + kInset;
    const int right = r.right - kInset;
    const int bottom = r.bottom - kInset;
    // For a plot area of x 115 to 284 and y 130 to 184, three values give a step of 84.5 and
    // columns 115, 199 and 284; over a range of -2 to 3 the scale is 10.8, so 0 lands on row 162.
    const double step = static_cast<double>(right - left) / static_cast<double>(values.size() - 1);
    const double scale = static_cast<double>(bottom - (r.top + kTopInset)) / (maximum - minimum);
    const PegColor colour(mColor.getWord(), mColor.getWord(), PegColor::noFill);
    int lastX = 0;
    int lastY = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int x = std::clamp(static_cast<int>(left + static_cast<double>(i) * step), left, right);
        // Larger values lie higher, as rows count downwards. pixelOf limits the number before the
        // cast, since converting a double outside int's range is undefined; a NaN or infinity
        // gives row 0.
        const int y = pixelOf(bottom - (values[i] - minimum) * scale);
        if (i > 0)
            screen->line(lastX, lastY, x, y, colour, 1);
        lastX = x;
        lastY = y;
    }
    char legend[160];
    std::snprintf(legend, sizeof legend, "%s (%.1f..%.1f)", mName.c_str(), minimum, maximum);
    const PegFont* font = UIF::CUIFTextDescriptor::getFont(kLegendFont);
    const int height = screen->textHeight(legend, font);
    screen->drawText(
        PegPoint { r.right - screen->textWidth(legend, font) - 4, r.top + 4 + index * height }, legend, colour, font);
}

void CUIParamTracker::CDrawer::drawDirect(PegThing* thing)
{
    if (mOwner != nullptr)
        mOwner->drawGraph(dynamic_cast<UIF::CUIFWidget*>(thing));
}

CUIParamTracker::CUIParamTracker(std::int32_t lastId)
{
    const std::size_t prefix = std::strlen(kTrackPrefix);
    for (std::int32_t id = 0; id <= std::min(lastId, PARI::kHighestParameterId); ++id) {
        const std::int32_t type = PARI::getParameterType(id);
        const char* name = PARI::getParameterName(id);
        if ((type != PARI::VECT_DOUBLE && type != PARI::VECT_LONG) || std::strncmp(name, kTrackPrefix, prefix) != 0)
            continue;
        auto* track = new CTrack(this, id, name);
        track->addRef();
        mTracks.push_back(track);
    }
}

CUIParamTracker::~CUIParamTracker()
{
    // Something else may still hold a reference to the drawer, so it loses its way back to the
    // tracker before this reference goes.
    if (mDrawer != nullptr)
        mDrawer->detach();
    UIF::dropReference(mDrawer);
    for (CTrack* track : mTracks)
        track->release();
}

UIF::CUIFColor CUIParamTracker::colourOf(std::int32_t id)
{
    switch (id % 5) {
    case 0:
        return UIF::CUIFColor(255, 0, 0, 0);
    case 1:
        return UIF::CUIFColor(0, 0, 255, 0);
    case 2:
        return UIF::CUIFColor(0, 0, 0, 0);
    case 3:
        return UIF::CUIFColor(0, 200, 0, 0);
    default:
        return UIF::CUIFColor(0, 130, 130, 0);
    }
}

UIF::CUIFPresentationModel* CUIParamTracker::getItemModel(float index)
{
    const std::int32_t at = truncatedIndex(index);
    return at >= 0 && at < static_cast<std::int32_t>(mTracks.size()) ? mTracks[static_cast<std::size_t>(at)] : nullptr;
}

void CUIParamTracker::setValue(float index)
{
    const std::int32_t at = truncatedIndex(index);
    if (at >= 0 && at < static_cast<std::int32_t>(mTracks.size()))
        mTracks[static_cast<std::size_t>(at)]->toggle();
    notifyListeners();
}

UIF::IUIFBitmapProvider* CUIParamTracker::getBitmapProvider()
{
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CDrawer(this));
    return mDrawer;
}

void CUIParamTracker::drawGraph(UIF::CUIFWidget* widget)
{
    if (widget == nullptr || hasOwnValueModel(widget))
        return;
    // Starting from 0 to 1, the range can only widen: values 0.2 and 0.8 leave it alone, -2 and 3
    // make it -2 to 3. The span is thus never below 1, and drawTrack has no zero to divide by.
    double minimum = 0.0;
    double maximum = 1.0;
    for (const CTrack* track : mTracks) {
        if (!track->isShown())
            continue;
        const std::vector<double> values = track->elements();
        if (values.size() < 2)
            continue;
        for (const double value : values) {
            if (std::isfinite(value)) {
                minimum = std::min(minimum, value);
                maximum = std::max(maximum, value);
            }
        }
    }
    // Counts shown tracks, also those too short to plot, so a legend keeps its row when another
    // track's vector grows or shrinks.
    std::int32_t index = 0;
    for (CTrack* track : mTracks) {
        if (track->isShown())
            track->drawTrack(widget, index++, minimum, maximum);
    }
}

} // namespace UICUtil
