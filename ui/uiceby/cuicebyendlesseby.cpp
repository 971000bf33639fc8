/*
 * Fills an embroidery hoop with vertical repeats of the document's designs and stitches arrows
 * where the next hooping joins. initFillHoop takes a snapshot and chooses a repeat count,
 * applyFillScale may resize the designs, createRepeats clones them downwards, and addMarkers adds
 * the arrows and passes the snapshot to the document's history. The settings live in CValue
 * models, whose changes arrive in modelChanged and lead to a redraw through draw(). The steps
 * share mSnapshot, so initFillHoop has to come first if a failure or an undo is to have something
 * to return to.
 */
#include "ui/uiceby/cuicebyendlesseby.h"

#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/uicebyclip.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UICEby {

namespace {

    // Lengths in design units. An arrow's stem runs 70 back from its tip, its arms 50 back and 50
    // sideways, and the corner link points sit 50 in from the box's sides.
    constexpr std::int32_t kMarkerStem = 70;
    constexpr std::int32_t kMarkerArm = 50;
    constexpr std::int32_t kLinkInset = 50;
    // Operation codes for the transform calls: 4 is passed with a distance in x and y, 8 with a
    // uniform percentage.
    constexpr std::int32_t kTransformMove = 4;
    constexpr std::int32_t kTransformUniform = 8;

    // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    std::int32_t truncated(float value)
    {
        // NaN is the one value that differs from itself. It has no integer form and std::clamp
        // would let it through, so it becomes 0.
        if (!(value == value))
            return 0;
        // The clamp is done in double because double holds both int32 limits exactly; an
        // out-of-range cast would be undefined.
        const double v = std::trunc(static_cast<double>(value));
        return static_cast<std::int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
            static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    }

    // Link point types run clockwise from the upper left: 1 to 3 on the maxY edge, 4 on the right,
    // 5 to 7 on the minY edge from right to left, 8 on the left. Type 0 belongs to no edge.
    bool isTop(std::int32_t type) { return type >= 1 && type <= 3; }
    bool isBottom(std::int32_t type) { return type >= 5 && type <= 7; }

} // namespace

// ---- CValue

CUICEbyEndlessEby::CValue::CValue(std::int32_t value, std::int32_t defaultValue, std::int32_t min, std::int32_t max)
    : mValue(value)
    , mDefault(defaultValue)
    , mMin(min)
    , mMax(max)
{
}

void CUICEbyEndlessEby::CValue::setValue(float value) { change(mValue, truncated(value)); }

void CUICEbyEndlessEby::CValue::setDefault(float value)
{
    // isSelected() compares the value with the default, so a new default can change its result
    // without any change of value. Listeners are told for that reason.
    mDefault = truncated(value);
    notifyListeners();
}

void CUICEbyEndlessEby::CValue::setMax(float value)
{
    // The current value is left as it is, even above the new maximum. A caller that lowers the
    // limit sets a fitting value afterwards, as initFillHoop does.
    mMax = truncated(value);
    notifyListeners();
}

void CUICEbyEndlessEby::CValue::setMin(float value)
{
    mMin = truncated(value);
    notifyListeners();
}

// ---- The fill-hoop preview

CUICEbyEndlessEby::CModelFillHoop::CModelFillHoop(CUICEbyEndlessEby* endless)
    : mEndless(endless)
{
}

CUICEbyEndlessEby::CModelFillHoop::~CModelFillHoop() { UIF::dropReference(mDrawer); }

UIF::IUIFBitmapProvider* CUICEbyEndlessEby::CModelFillHoop::getBitmapProvider()
{
    // The drawer is made on first use and then shared by later calls; the model holds one
    // reference to it until its destructor.
    if (mDrawer == nullptr)
        UIF::assignReference(mDrawer, new CDrawer(mEndless));
    return mDrawer;
}

void CUICEbyEndlessEby::CModelFillHoop::CDrawer::drawDirect(PegThing* thing)
{
    // A thing that is not a UIF widget is skipped, since draw() needs the widget's client and clip
    // rectangles.
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing))
        mEndless->draw(widget);
}

// ---- Actions

CUICEbyEndlessEby::CActionInitFillHoop::CActionInitFillHoop(CUICEbyEndlessEby* endless)
    : mEndless(endless)
{
    // execute() tests the pointer again, so a null that gets past the assertion leaves an action
    // without effect.
    ZEL_ASSERT(mEndless != nullptr);
}

void CUICEbyEndlessEby::CActionInitFillHoop::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mEndless != nullptr)
        mEndless->initFillHoop();
}

CUICEbyEndlessEby::CActionApplyFillHoop::CActionApplyFillHoop(CUICEbyEndlessEby* endless)
    : mEndless(endless)
{
    ZEL_ASSERT(mEndless != nullptr);
}

void CUICEbyEndlessEby::CActionApplyFillHoop::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mEndless != nullptr)
        mEndless->applyFillScale();
}

CUICEbyEndlessEby::CActionSelectReferenceLinkPoint::CActionSelectReferenceLinkPoint(
    CUICEbyEndlessEby* endless, std::int32_t type)
    : mEndless(endless)
    , mType(type)
{
    ZEL_ASSERT(mEndless != nullptr);
}

void CUICEbyEndlessEby::CActionSelectReferenceLinkPoint::execute(UIF::CUIFWidget* /*widget*/)
{
    if (mEndless != nullptr)
        mEndless->selectReferenceLinkPoint(mType);
}

// ---- The endless object

CUICEbyEndlessEby::CUICEbyEndlessEby(CUICEbyCombinedDesign* document, CUICEbyModelHoop* hoopModel)
    : mDocument(document)
    , mHoopModel(hoopModel)
{
    ZEL_ASSERT(mDocument != nullptr && mHoopModel != nullptr);
    if (mDocument != nullptr) {
        // The reference and the listener registration are a pair, and detach() undoes both. The
        // same holds for the hoop model below.
        mDocument->addRef();
        mDocument->addDocumentListener(this);
    }
    if (mHoopModel != nullptr) {
        mHoopModel->addRef();
        mHoopModel->registerHoopCB(this);
    }
}

CUICEbyEndlessEby::~CUICEbyEndlessEby() { detach(); }

// Detaching comes before the base class ends its part. Afterwards isLive() is false, so the public
// steps and draw() return at once.
void CUICEbyEndlessEby::terminate()
{
    detach();
    IUIThing::terminate();
}

// Runs from terminate() and again from the destructor, so it has to stand being repeated: the
// exchanges below leave null behind and a second pass skips those blocks.
void CUICEbyEndlessEby::detach()
{
    const auto drop = [this](CValue*& model) { UIF::stopListening(model, this); };
    for (CValue*& model : mLinkPoints)
        drop(model);
    for (CValue*& model : mMarkers)
        drop(model);
    drop(mSpacing);
    drop(mRepeatCount);
    drop(mScaleToFill);
    UIF::dropReference(mFillHoop);
    discardSnapshot();
    // The member is cleared before the calls, so a callback arriving during them already finds the
    // object not live. Unregistering precedes release(), which may destroy the hoop model.
    if (CUICEbyModelHoop* hoop = std::exchange(mHoopModel, nullptr)) {
        hoop->unregisterHoopCB(this);
        hoop->release();
    }
    if (CUICEbyCombinedDesign* document = std::exchange(mDocument, nullptr)) {
        document->removeDocumentListener(this);
        document->release();
    }
}

bool CUICEbyEndlessEby::create()
{
    // The repeat count stands for the whole set of models: once it exists, another create() makes
    // no second set.
    if (mRepeatCount == nullptr) {
        const auto make = [this](CValue*& model, std::int32_t value, std::int32_t def, std::int32_t min,
                              std::int32_t max) { UIF::listenTo(model, new CValue(value, def, min, max), this); };
        make(mRepeatCount, 1, 1, 1, kMaxRepeats);
        // Spacing may be negative, which makes neighbouring repeats overlap; -40 moves them 40
        // into each other.
        make(mSpacing, 0, 0, -3000, 3000);
        make(mScaleToFill, 0, 0, 0, 1);
        for (CValue*& model : mMarkers)
            make(model, 0, 0, 0, 1);
        for (CValue*& model : mLinkPoints)
            make(model, 0, 0, 0, 1);
        // The two corner markers on the lower edge start switched on. Their default stays 0, so
        // isSelected() is true for them from the beginning.
        mMarkers[5]->setValue(1.0F);
        mMarkers[7]->setValue(1.0F);
    }
    return IUIThing::create();
}

CUICEbyEndlessEby::CModelFillHoop* CUICEbyEndlessEby::getModelFillHoop()
{
    // Created on demand; until a screen asks for this model, notifyPreview() has nobody to tell
    // and does nothing.
    if (mFillHoop == nullptr)
        UIF::assignReference(mFillHoop, new CModelFillHoop(this));
    return mFillHoop;
}

CUICEbyEndlessEby::CValue* CUICEbyEndlessEby::getLinkPointModel(std::int32_t type) const
{
    ZEL_ASSERT(type >= 0 && type < kLinkPointTypes);
    // The range is tested again after the assertion, so a bad type gives null and not a read
    // outside the array. Null is also the result before create().
    return type >= 0 && type < kLinkPointTypes ? mLinkPoints[static_cast<std::size_t>(type)] : nullptr;
}

CUICEbyEndlessEby::CValue* CUICEbyEndlessEby::getMarkerModel(std::int32_t type) const
{
    ZEL_ASSERT(type >= 0 && type < kLinkPointTypes);
    return type >= 0 && type < kLinkPointTypes ? mMarkers[static_cast<std::size_t>(type)] : nullptr;
}

void CUICEbyEndlessEby::notifyPreview()
{
    if (mFillHoop != nullptr)
        mFillHoop->notifyListeners();
}

void CUICEbyEndlessEby::onDesignChanged(bool /*restartRedraw*/, int /*reason*/) { notifyPreview(); }

// A change in a listened value refreshes the preview and nothing else. Methods here can therefore
// set their own models without being called back into a new calculation.
void CUICEbyEndlessEby::modelChanged() { notifyPreview(); }

// Another hoop makes the old count meaningless, so it is worked out again, and a count the user
// had chosen is replaced.
void CUICEbyEndlessEby::onSelectedHoopChanged() { fitRepeatCount(); }

// A null design asks for the box around all designs. mDocument is not tested here, so callers
// check isLive() first.
void CUICEbyEndlessEby::allDesignsBox(UEPI::CBoundingBox& box) const { mDocument->getDesignBoundingBox(nullptr, box); }

// Walks from the hoop's upper right corner towards its centre until a point lies inside, then
// mirrors that point. In a hoop 1000 by 1800 with (980, 1764) as the first inside point, the box
// spans 20 to 980 and 36 to 1764. The mirroring relies on a symmetrical hoop.
UEPI::CBoundingBox CUICEbyEndlessEby::usableHoopBox() const
{
    UEPI::CBoundingBox box;
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (mHoopModel == nullptr || !mHoopModel->getHoopSize(w, h) || w <= 0 || h <= 0)
        return box;
    // Moves y in proportion to the 5 units of x, cut to a whole number: 1000 by 1800 gives 9, 1300
    // by 1800 gives 6 instead of 6.92.
    const auto stepY = static_cast<std::int32_t>(static_cast<double>(h) / static_cast<double>(w) * 5.0);
    std::int32_t x = w;
    std::int32_t y = h;
    // The search ends once the corner has passed the hoop's centre: a hoop
    // with no inside point gives the empty box.
    while (!mHoopModel->isInsideHoop(x, y)) {
        x -= 5;
        y -= stepY;
        if (x * 2 <= w || y * 2 <= h)
            return box;
    }
    // The arguments are left, top, right and bottom, with the top being the larger y.
    box.set(w - x, y, x, h - y);
    return box;
}

// Finds the factor at which the repeats and their gaps fill the usable height, then lowers it if
// the width would not fit. The result 1 also stands for nothing to measure, which applyFillScale()
// treats as no work.
float CUICEbyEndlessEby::computeFillScale()
{
    if (!isLive())
        return 1.0F;
    const UEPI::CBoundingBox usable = usableHoopBox();
    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    const std::int32_t w = designs.getWidth();
    const std::int32_t h = designs.getHeight();
    const std::int32_t n = mRepeatCount != nullptr ? mRepeatCount->get() : 1;
    if (usable.isEmpty() || designs.isEmpty() || n <= 0)
        return 1.0F;
    const float spacing = mSpacing != nullptr ? static_cast<float>(mSpacing->get()) : 0.0F;
    // Gaps keep their size and only the designs scale, so the gaps are taken off first. With 1800
    // usable, 3 repeats of 400 and spacing 30 this is (1800 - 60) / 1200 = 1.45.
    float scale = (static_cast<float>(usable.maxY - usable.minY) - spacing * static_cast<float>(n - 1))
        / static_cast<float>(n * h);
    const std::int32_t usableWidth = usable.getWidth();
    // Width is the second limit. Designs 700 wide at 1.45 need 1015; with 980 usable the factor
    // falls to 980 / 700 = 1.4.
    if (static_cast<float>(w) * scale > static_cast<float>(usableWidth))
        scale = static_cast<float>(usableWidth) / static_cast<float>(w);
    return scale;
}

void CUICEbyEndlessEby::fitRepeatCount()
{
    if (!isLive())
        return;
    if (mRepeatCount == nullptr)
        return;
    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    const UEPI::CBoundingBox usable = usableHoopBox();
    std::int32_t k = 1;
    // Whole repeats that fit into the usable height, spacing not counted: 1760 / 400 gives 4.
    // Designs taller than the hoop still give 1, and an empty box skips the division.
    if (!designs.isEmpty() && !usable.isEmpty())
        k = std::max(1, usable.getHeight() / designs.getHeight());
    mRepeatCount->setValue(static_cast<float>(k));
    // Value and default move together, so the fitted count does not show as changed by the user.
    mRepeatCount->setDefault(static_cast<float>(k));
    mDocument->selectDesign(-1);
    notifyPreview();
}

void CUICEbyEndlessEby::initFillHoop()
{
    if (!isLive())
        return;
    discardSnapshot();
    // Taken before the old markers are removed, so going back to the snapshot brings them back
    // too. This object owns the reference until discardSnapshot().
    mSnapshot = mDocument->detachCombinedDesignForUndo();
    // Markers from an earlier hooping must go before measuring; otherwise they would enlarge the
    // box and the stitch count used below.
    mDocument->removeDesignsByName(kMarkerName, false);
    mDocument->removeDesignsByName(kMarkerThread, false);

    const std::int32_t capacity = mDocument->getFreeStitchCapacity();
    const std::int32_t stitches = mDocument->getStitchCount();
    // Without stitches the quotient is unbounded: the cap.
    std::int32_t maxRepeats = stitches > 0 ? capacity / stitches : kMaxRepeats;
    // A design larger than the free room may still be used once, as a single repeat needs no
    // clones. At 1000 or less the maximum stays 0 and so does the count; createRepeats() and
    // draw() then work with 1.
    if (maxRepeats == 0 && capacity > 1000)
        maxRepeats = 1;
    maxRepeats = std::min(maxRepeats, kMaxRepeats);
    mRepeatCount->setMax(static_cast<float>(maxRepeats));
    mSpacing->setValue(0.0F);
    mScaleToFill->setValue(0.0F);

    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    std::int32_t n = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (mHoopModel != nullptr && mHoopModel->getHoopSize(w, h) && w > 0 && h > 0) {
        // Looks along the hoop's middle height for the first inside x from the designs' left edge,
        // then up that column for the first inside y. If there is none, n stays 0 and one repeat
        // results.
        std::int32_t x = designs.minX;
        while (x <= w && !mHoopModel->isInsideHoop(x, h / 2))
            ++x;
        ++x;
        std::int32_t y = 0;
        while (y <= h && !mHoopModel->isInsideHoop(x, y))
            ++y;
        if (y <= h) {
            ++y;
            const std::int32_t step = designs.getHeight();
            // A step of 0 would never leave the hoop and the loop below would not end.
            if (step <= 0) {
                n = 1;
            } else {
                // Counts steps up to and including the one that leaves the hoop, hence n - 1
                // below. Starting at y 21 with step 400 in a hoop 1800 high, 421, 821, 1221 and
                // 1621 are inside and 2021 is not: n is 5, giving 4 repeats.
                do {
                    y += step;
                    ++n;
                } while (mHoopModel->isInsideHoop(x, y));
            }
        }
    }
    // The limit from the stitch capacity is applied last and wins over the minimum of 1.
    const std::int32_t repeats = std::min(std::max(1, n - 1), maxRepeats);
    mRepeatCount->setValue(static_cast<float>(repeats));
    mRepeatCount->setDefault(static_cast<float>(repeats));
    mDocument->selectDesign(-1);
}

void CUICEbyEndlessEby::applyFillScale()
{
    if (!isLive())
        return;
    // Index -1 selects all designs together, so the scale below applies to the whole arrangement.
    mDocument->selectDesign(-1);
    if (mScaleToFill == nullptr || mScaleToFill->get() != 1)
        return;
    const float scale = computeFillScale();
    if (scale == 1.0F)
        return;
    CDesignTransformationShare* share = mDocument->findShareOf(mDocument->getSelectedDesign());
    // The transform takes an absolute percentage, so the factor multiplies the present one: 80
    // percent with factor 1.4 becomes 112. Without a share the designs count as unscaled.
    const float uniform = share != nullptr ? share->getUniformPercent() : 100.0F;
    mDocument->transformSelectedDesign(kTransformUniform, uniform * scale, 0.0F, true);
}

void CUICEbyEndlessEby::restoreSnapshot()
{
    // mSnapshot stays set, so it can still be restored again, recorded or discarded later.
    if (mSnapshot != nullptr && mDocument != nullptr)
        mDocument->replaceCombinedDesign(mSnapshot);
}

void CUICEbyEndlessEby::discardSnapshot()
{
    if (UEPI::ICombinedDesign* snapshot = std::exchange(mSnapshot, nullptr))
        snapshot->release();
}

// With the snapshot already discarded, the shortage is reported but nothing is put back.
void CUICEbyEndlessEby::failLowMemory()
{
    mDocument->reportLowMemory();
    restoreSnapshot();
}

// Moves the originals to the top of a centred stack and clones them downwards. Sizes are measured
// here, so any applyFillScale() has to come earlier.
void CUICEbyEndlessEby::createRepeats()
{
    if (!isLive())
        return;
    std::int32_t hoopW = 0;
    std::int32_t hoopH = 0;
    if (mHoopModel != nullptr)
        mHoopModel->getHoopSize(hoopW, hoopH);
    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    const std::int32_t w = designs.getWidth();
    const std::int32_t h = designs.getHeight();
    const std::int32_t n = std::max(1, mRepeatCount->get());
    const std::int32_t s = mSpacing->get();
    mDocument->selectDesign(-1);
    const std::int32_t dx = (hoopW - w) / 2 - designs.minX;
    // Brings the designs' top to the stack's top. For a hoop 1800 high, 3 repeats of 400 and
    // spacing 30, the stack is 1260, the margin 270 and the top 1530; designs with maxY 900 move
    // up by 630.
    const std::int32_t dy = (hoopH - (hoopH - s * (n - 1) - n * h) / 2) - designs.maxY;
    mDocument->transformSelectedDesign(kTransformMove, static_cast<float>(dx), static_cast<float>(dy), false);

    // The originals are already stored, so n - 1 copies need room. The product is formed in 64
    // bits because it can exceed an int32.
    const std::int64_t needed = std::int64_t { mDocument->getStitchCount() } * (n - 1);
    const std::int32_t capacity = mDocument->getFreeStitchCapacity();
    if (needed > capacity) {
        failLowMemory();
        return;
    }
    // The snapshot is given up if the clones do not fit beside it. With 50000 free, 45000 needed
    // and 12000 in the snapshot, 45000 exceeds 38000 and it goes; undo is then no longer possible
    // from it.
    if (mSnapshot != nullptr && needed > capacity - mSnapshot->getStitchCount())
        discardSnapshot();
    // The cast keeps the value, as needed is at most the int32 capacity at this point.
    const auto neededCount = static_cast<std::int32_t>(needed);
    // If the room cannot be provided at first, releasing the snapshot may free enough for a second
    // try.
    if (!mDocument->ensureStitchCapacity(neededCount)) {
        discardSnapshot();
        if (!mDocument->ensureStitchCapacity(neededCount)) {
            failLowMemory();
            return;
        }
    }
    const auto resetPercent = [](CDesignTransformationShare* share) {
        if (share == nullptr)
            return;
        share->setWidthPercent(100.0F);
        share->setHeightPercent(100.0F);
        share->setUniformPercent(100.0F);
    };
    resetPercent(mDocument->findShareOf(mDocument->getSelectedDesign()));

    // Read before cloning, since the count grows with every clone. The loop relies on the
    // originals keeping indices 0 to originals - 1.
    const std::int32_t originals = mDocument->getDesignCount();
    std::int32_t clones = 0;
    for (std::int32_t r = 1; r < n; ++r) {
        for (std::int32_t i = 0; i < originals; ++i) {
            mDocument->selectDesign(i);
            UEPI::IDesign* original = mDocument->getDesignOrCombined(i);
            UEPI::CBoundingBox from;
            mDocument->getDesignBoundingBox(original, from);
            UEPI::IDesign* clone = mDocument->cloneDesign(original, false);
            if (clone == nullptr) {
                failLowMemory();
                return;
            }
            ++clones;
            clone->setName(kCloneName);
            CDesignTransformationShare* share = mDocument->findShareOf(clone);
            if (share != nullptr) {
                UEPI::CBoundingBox at;
                // The clone's own position is measured and not assumed, so the move is right
                // wherever cloneDesign() put it.
                mDocument->getDesignBoundingBox(clone, at);
                const std::int32_t moveX = from.minX - at.minX;
                // h is the height of the whole arrangement, not of this design, so designs within
                // a repeat keep their places relative to each other. With spacing 30 and h 400 the
                // second clone lies 860 below its original.
                const std::int32_t moveY = (from.maxY - (s + h) * r) - at.maxY;
                share->applyTransformation(kTransformMove, static_cast<float>(moveX), static_cast<float>(moveY));
                resetPercent(share);
            }
        }
    }
    // The first design and the clones become the one repeat design.
    if (clones > 0)
        mDocument->groupDesigns(mDocument->getDesignOrCombined(0), clones + 1, false);
}

// With markers on both the upper and the lower edge, each side takes half of a positive spacing:
// 30 becomes 15. With one edge marked it takes all 30. Side types 4 and 8 do not count, and zero
// or negative spacing is returned unchanged.
std::int32_t CUICEbyEndlessEby::markerOffset() const
{
    const std::int32_t s = mSpacing != nullptr ? mSpacing->get() : 0;
    if (s <= 0)
        return s;
    bool top = false;
    bool bottom = false;
    for (std::int32_t type = 0; type < kLinkPointTypes; ++type) {
        if (mMarkers[static_cast<std::size_t>(type)] == nullptr || mMarkers[static_cast<std::size_t>(type)]->get() != 1)
            continue;
        top = top || isTop(type);
        bottom = bottom || isBottom(type);
    }
    return top && bottom ? s / 2 : s;
}

CUICEbyEndlessEby::SPoint CUICEbyEndlessEby::linkPoint(
    std::int32_t type, const UEPI::CBoundingBox& box, std::int32_t offset)
{
    // Coordinates pass through 16 bits, so results have to lie between -32768 and 32767. Sums are
    // formed in 64 bits beforehand.
    const auto i16 = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::int16_t>(v)); };
    const std::int64_t midX = (std::int64_t { box.minX } + box.maxX) / 2;
    const std::int64_t midY = (std::int64_t { box.minY } + box.maxY) / 2;
    switch (type) {
    case 1:
        // A positive offset moves the point away from the box. With minX 100, maxY 1530 and offset
        // 30, type 1 lies at (150, 1560).
        return { i16(std::int64_t { box.minX } + kLinkInset), i16(std::int64_t { box.maxY } + offset) };
    case 2:
        return { i16(midX), i16(std::int64_t { box.maxY } + offset) };
    case 3:
        return { i16(std::int64_t { box.maxX } - kLinkInset), i16(std::int64_t { box.maxY } + offset) };
    case 4:
        return { i16(box.maxX), i16(midY) };
    case 5:
        return { i16(std::int64_t { box.maxX } - kLinkInset), i16(std::int64_t { box.minY } - offset) };
    case 6:
        return { i16(midX), i16(std::int64_t { box.minY } - offset) };
    case 7:
        return { i16(std::int64_t { box.minX } + kLinkInset), i16(std::int64_t { box.minY } - offset) };
    case 8:
        return { i16(box.minX), i16(midY) };
    default:
        return {};
    }
}

std::vector<CUICEbyEndlessEby::SPoint> CUICEbyEndlessEby::markerPath(std::int32_t type, SPoint at)
{
    const std::int32_t px = at.x;
    const std::int32_t py = at.y;
    if (isTop(type) || isBottom(type)) {
        // The stem goes from the tip back towards the box, so the arrow points outwards. For type
        // 1 at (150, 1560) the stem starts at (150, 1490) and the arms end at (100, 1510) and
        // (200, 1510).
        const std::int32_t dir = isTop(type) ? -1 : 1;
        const SPoint stem { px, py + dir * kMarkerStem };
        // The path returns to the tip after each arm, making one unbroken line. The repeated stem
        // points put several stitches on one spot at both ends.
        return { stem, stem, stem, { px, py }, { px - kMarkerArm, py + dir * kMarkerArm }, { px, py },
            { px + kMarkerArm, py + dir * kMarkerArm }, { px, py }, stem, stem };
    }
    if (type == 4 || type == 8) {
        const std::int32_t dir = type == 4 ? -1 : 1;
        const SPoint stem { px + dir * kMarkerStem, py };
        return { stem, stem, stem, { px, py }, { px + dir * kMarkerArm, py + kMarkerArm }, { px, py },
            { px + dir * kMarkerArm, py - kMarkerArm }, { px, py }, stem, stem };
    }
    return {};
}

void CUICEbyEndlessEby::addMarkers()
{
    if (!isLive())
        return;
    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    const std::int32_t offset = markerOffset();
    UEPI::IDesign* first = nullptr;
    std::int32_t placed = 0;
    std::int32_t lastType = 0;
    for (std::int32_t type = 0; type < kLinkPointTypes; ++type) {
        // Type 0 can be switched on as well, but its path is empty and it is skipped below.
        if (mMarkers[static_cast<std::size_t>(type)]->get() != 1)
            continue;
        const std::vector<SPoint> path = markerPath(type, linkPoint(type, designs, offset));
        if (path.empty())
            continue;
        auto* stitches = new UEPI::CSimpleStitchIterator();
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
        for (const SPoint& p : path)
            stitches->addStitch(static_cast<float>(p.x), static_cast<float>(p.y), 0);
        const std::int32_t last = mDocument->getDesignCount() - 1;
        UEPI::IDesign* after = mDocument->getDesignOrCombined(last);
        UEPI::IDesign* marker
            = mDocument->addDesignFromStitches(access, last >= 0 && after != nullptr ? after->getId() : 0, false);
        // A marker that could not be added is passed over, and the remaining types are still
        // tried.
        if (marker == nullptr)
            continue;
        marker->setName(kMarkerName);
        const std::int32_t index = mDocument->getDesignIndex(marker);
        if (UEPI::IStopLayer* layer = mDocument->getStopLayer(mDocument->getFirstStopLayerIndex(index))) {
            if (UEPI::IThreadData* thread = layer->getThreadData()) {
                thread->setRed(255);
                thread->setGreen(0);
                thread->setBlue(0);
                thread->setBrand(kMarkerThread);
                thread->setCode("1");
            }
        }
        if (first == nullptr)
            first = marker;
        ++placed;
        lastType = type;
    }
    // A lone marker has nothing to be grouped with, so the document is refreshed directly. With
    // none placed, neither call is made.
    if (placed == 1)
        mDocument->refreshAfterDesignChange();
    else if (placed > 1)
        mDocument->groupDesigns(first, kLinkPointTypes, false);
    mDocument->selectDesign(0);
    mDocument->selectDesign(-1);
    // The highest type placed becomes the reference point; with types 5 and 7 on, that is 7.
    // Without markers it is type 0.
    selectReferenceLinkPoint(lastType);
    // If createRepeats() gave the snapshot up for room, there is no earlier state to record.
    if (mSnapshot != nullptr) {
        // The history takes its own reference; the snapshot stays until it
        // is discarded.
        mSnapshot->addRef();
        mDocument->recordCombinedDesignReplacement(mSnapshot);
    }
}

// Sets the border reference line from the chosen link point to the opposite edge, then marks that
// type in the models. With a box of 100 to 900 by 270 to 1530, type 6 runs from (500, 270) to
// (500, 1530).
void CUICEbyEndlessEby::selectReferenceLinkPoint(std::int32_t type)
{
    if (!isLive())
        return;
    UEPI::CBoundingBox box;
    mDocument->getDocumentBoundingBox(box);
    if (type == 0) {
        mDocument->placeBorderRefPointsAtTopStitch();
        std::int32_t x = 0;
        std::int32_t y = 0;
        mDocument->getBorderRefEndPoint(x, y);
        // For type 0 the x found at the top stitch is kept and the end is lifted to the box's
        // upper edge.
        mDocument->setBorderRefEndPoint(x, box.maxY, false);
    } else if (type > 0 && type < kLinkPointTypes) {
        const std::int32_t s = mSpacing != nullptr ? mSpacing->get() : 0;
        // Only negative spacing shifts the start. At -40, type 2 starts 40 below the upper edge,
        // inside the box where the repeats overlap.
        const SPoint start = linkPoint(type, box, s < 0 ? markerOffset() : 0);
        SPoint end = linkPoint(type, box, 0);
        if (type == 4)
            end.x = box.minX;
        else if (type == 8)
            end.x = box.maxX;
        if (isTop(type))
            end.y = box.minY;
        else if (isBottom(type))
            end.y = box.maxY;
        else
            end.y = (box.minY + box.maxY) / 2;
        mDocument->setBorderRefStartPoint(start.x, start.y, false);
        mDocument->setBorderRefEndPoint(end.x, end.y, false);
    }
    // Clearing first keeps at most one link point model at 1. A type outside 0 to 8 leaves them
    // all at 0 and the reference points untouched.
    for (CValue* model : mLinkPoints)
        if (model != nullptr)
            model->setValue(0.0F);
    if (CValue* model = type >= 0 && type < kLinkPointTypes ? mLinkPoints[static_cast<std::size_t>(type)] : nullptr)
        model->setValue(1.0F);
}

void CUICEbyEndlessEby::draw(UIF::CUIFWidget* widget)
{
    PegScreen* screen = PegThing::screen();
    std::int32_t hoopW = 0;
    std::int32_t hoopH = 0;
    if (!isLive() || widget == nullptr || screen == nullptr || !mHoopModel->getHoopSize(hoopW, hoopH) || hoopW <= 0
        || hoopH <= 0)
        return;
    const PegRect& area = widget->clientRect();
    CDesignViewMapping mapping;
    mapping.reset();
    // Fits the hoop, less 5 units at each side, into the client area less 2 pixels. The design box
    // is given as left, top, right, bottom with y upwards.
    mapping.fitBox(5, hoopH - 5, hoopW - 5, 5, area.left + 2, area.top + 2, area.right - 2, area.bottom - 2, true);

    const bool scaled = mScaleToFill->get() == 1;
    const float scale = scaled ? computeFillScale() : 1.0F;
    const std::int32_t n = std::max(1, mRepeatCount->get());
    const auto s = static_cast<float>(mSpacing->get());
    UEPI::CBoundingBox designs;
    allDesignsBox(designs);
    const auto w = static_cast<float>(designs.getWidth());
    const auto h = static_cast<float>(designs.getHeight());
    const float hoopHf = static_cast<float>(hoopH);
    // At scale 1 this is the stack top that createRepeats() uses, so the preview shows the repeats
    // where they will be placed.
    const float top = hoopHf - (hoopHf - static_cast<float>(n) * h - s * static_cast<float>(n - 1) / scale) * 0.5F;
    const float left = (static_cast<float>(hoopW) - w) * 0.5F;
    const bool inside = mHoopModel->isInsideHoop(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top));
    // The outline's look depends on the stack's upper left corner alone, and on that only when
    // scaling is off.
    mHoopModel->drawOutline(widget, mapping, !scaled && !inside ? 4 : 3);

    for (std::int32_t i = 0; i < n; ++i) {
        // A fresh copy for each repeat keeps the centre shifts below from adding up.
        CDesignViewMapping repeat = mapping;
        if (scale != 1.0F && scale > 0.0F) {
            // Dividing the design units per pixel by the scale enlarges the drawing. 1800 units on
            // 300 pixels is 6 per pixel; at scale 1.5 it is 4, stored as 40000 to 10000 so that
            // integers keep four decimals.
            repeat.designExtentX = static_cast<std::int32_t>(static_cast<float>(mapping.designExtentX)
                / static_cast<float>(mapping.screenExtentX) / scale * 10000.0F);
            repeat.designExtentY = static_cast<std::int32_t>(static_cast<float>(mapping.designExtentY)
                / static_cast<float>(mapping.screenExtentY) / scale * 10000.0F);
            repeat.screenExtentX = 10000;
            repeat.screenExtentY = 10000;
        }
        // D's corner (minX, maxY) falls where the repeat's corner lies.
        std::int32_t targetX = static_cast<std::int32_t>(left);
        std::int32_t targetY = static_cast<std::int32_t>(top - (s / scale + h) * static_cast<float>(i));
        mapping.designToScreen(targetX, targetY);
        std::int32_t shownX = designs.minX;
        std::int32_t shownY = designs.maxY;
        repeat.designToScreen(shownX, shownY);
        std::int32_t fromX = shownX;
        std::int32_t fromY = shownY;
        std::int32_t toX = targetX;
        std::int32_t toY = targetY;
        repeat.screenToDesign(fromX, fromY);
        repeat.screenToDesign(toX, toY);
        // Both corners are now in the repeat's own design units. The centre moves against the
        // wanted shift: to show the designs 40 further right, it drops by 40.
        repeat.designCentreX -= toX - fromX;
        repeat.designCentreY -= toY - fromY;
        mDocument->drawDesigns(widget, repeat, true, false, false);
        // The next repeat uses another mapping, so drawings cached for this one must not be
        // reused.
        mDocument->clearCachedDrawings();
    }

    UEPI::CBoundingBox stack;
    const auto stackW = static_cast<std::int32_t>(w * scale);
    // Designs scale and gaps do not, as in computeFillScale(): 3 repeats of 400 at 1.45 with
    // spacing 30 give 1740 + 60 = 1800.
    const auto stackH = static_cast<std::int32_t>(static_cast<float>(n) * h * scale + s * static_cast<float>(n - 1));
    stack.set((hoopW - stackW) / 2, (hoopH + stackH) / 2, (hoopW + stackW) / 2, (hoopH - stackH) / 2);
    const PegColor red(0xBF0000, 0xBF0000, PegColor::noFill);
    const PegRect& clip = widget->clipRect();
    // The preview's arrows sit on the stack's edges, without the marker offset.
    for (std::int32_t type = 0; type < kLinkPointTypes; ++type) {
        if (mMarkers[static_cast<std::size_t>(type)]->get() != 1)
            continue;
        const std::vector<SPoint> path = markerPath(type, linkPoint(type, stack, 0));
        // Each line joins a point to the one before it, so ten points give nine lines and the
        // empty path of type 0 gives none.
        for (std::size_t k = 1; k < path.size(); ++k) {
            std::int32_t x1 = path[k - 1].x;
            std::int32_t y1 = path[k - 1].y;
            std::int32_t x2 = path[k].x;
            std::int32_t y2 = path[k].y;
            mapping.designToScreen(x1, y1);
            mapping.designToScreen(x2, y2);
            drawLine(*screen, clip, x1, y1, x2, y2, red, 1);
        }
    }
}

} // namespace UICEby
