/*
 * Applies moves, turns, scalings and lettering changes to one design and keeps the values shown
 * for them in step. applyTransformation clears mScratch and picks a step by kind; a geometric step
 * builds its matrix there, and the matrix then goes into mTransformation, the design and the
 * stored centre. Positioning steps are also gathered in mPositioningTransformation, so that they
 * can be undone apart from the rest. finish then derives the position, passes the change to
 * related shares and updates the document. mScratch must keep the complete step until then,
 * because propagate(false) applies it to the centres of other shares.
 */
#include "ui/uiceby/cdesigntransformationshare.h"

#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/iletteringdata.h"
#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cdesignpositioningdrawer.h"
#include "ui/uiceby/cmodeldesignpositioningscalelocked.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"

#include <algorithm>
#include <cmath>

namespace UICEby {

namespace {

    bool scaleLocked() { return CModelDesignPositioningScaleLocked::getInstance()->getValue() > 0.0F; }

} // namespace

CDesignTransformationShare::CDesignTransformationShare(CUICEbyCombinedDesign* document, UEPI::IDesign* design)
    : mDesign(design)
    , mDocument(document)
{
    ZEL_ASSERT(design != nullptr);
    mDrawer = new CDesignPositioningDrawer(this, document);
    mDrawer->addRef();
    // The centre comes first, since refreshPosition subtracts the hoop centre from it.
    recomputeCentre();
    refreshPosition();
}

CDesignTransformationShare::~CDesignTransformationShare() { UIF::dropReference(mDrawer); }

void CDesignTransformationShare::draw(UIF::CUIFWidget* widget, IUICEbyDrawer* viewDrawer)
{
    if (mDrawer != nullptr)
        mDrawer->draw(widget, viewDrawer);
}

void CDesignTransformationShare::markNeedlePoint()
{
    if (mDrawer == nullptr || !CDesignPositioningDrawer::crossLinesOn() || mDrawer->getCrossLines().empty())
        return;
    // Lines in state 2 count as done, and their number is the index of the next marker. With none
    // done, marker 0 is set and the knobs move the design; with one done, marker 1 is set and they
    // turn it; with two, nothing is left to mark.
    std::int32_t set = 0;
    for (const auto& line : mDrawer->getCrossLines())
        set += line->state == 2 ? 1 : 0;
    if (set >= 2 || mDocument == nullptr)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    mDocument->getHoopMovePosition(x, y);
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    if (design == nullptr)
        return;
    design->setFreeMarker(static_cast<float>(x), static_cast<float>(y), set);
    design->selectFreeMarker(set);
    // State 1 is not counted above, so marking again before the line reaches state 2 sets the same
    // marker anew.
    mDrawer->getCrossLines()[static_cast<std::size_t>(set)]->state = 1;
    if (set == 0)
        mDrawer->startMove();
    else
        mDrawer->startTurn();
}

void CDesignTransformationShare::addRef() { OSSI::atomicIncrement(mReferenceCount); }

void CDesignTransformationShare::release()
{
    // The share may be gone after this call, so a caller must not touch it without holding another
    // reference.
    if (OSSI::atomicDecrement(mReferenceCount) <= 0)
        delete this;
}

double CDesignTransformationShare::reduceTurns(double degrees)
{
    // Drops whole turns and keeps the sign: 370 gives 10, -370 gives -10, and 350 stays 350.
    return degrees - std::trunc(degrees / 360.0) * 360.0;
}

void CDesignTransformationShare::applyTransformation(std::int32_t kind, float x, float y)
{
    ZEL_ASSERT(kind >= 0 && kind < kKindCount);
    if (kind < 0 || kind >= kKindCount)
        return;
    // Steps build on an identity matrix; leftovers from the previous step would be applied a
    // second time.
    mScratch.identity();
    switch (kind) {
    case 0:
        // Kinds 0 and 2 take a target position and turn it into a distance: at position 50, a
        // target of 80 moves by 30. Kinds 1 and 3 take the distance itself.
        move(static_cast<std::int32_t>(x - static_cast<float>(mPositionX)), 0);
        break;
    case 1:
        move(static_cast<std::int32_t>(x), 0);
        break;
    case 2:
        move(0, static_cast<std::int32_t>(x - static_cast<float>(mPositionY)));
        break;
    case 3:
        move(0, static_cast<std::int32_t>(x));
        break;
    case 4:
        move(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        break;
    case 5:
        // x is the wanted angle, so from 30 degrees a value of 90 turns by 60. Kind 6 turns by x
        // directly.
        turn(double { x } - mAngle);
        break;
    case 6:
        turn(x);
        break;
    case 7: {
        // Turns on to the next multiple of 90 above the present angle. 45 turns by 45; 90 is
        // already a multiple and goes on to 180; -30 is first brought to 330 and turns by 30.
        double a = std::fmod(double { mAngle }, 360.0);
        if (a < 0.0)
            a += 360.0;
        double next = 90.0;
        while (next <= a)
            next += 90.0;
        turn(next - a);
        break;
    }
    case 8:
    case 10:
    case 13: {
        // These kinds carry a wanted percentage, which becomes a difference from the present one.
        // Kinds 9, 11 and 14 bring the difference ready made.
        const float present = kind == 8 ? mUniformPercent : kind == 10 ? mWidthPercent : mHeightPercent;
        resize(kind, x - present);
        break;
    }
    case 9:
    case 11:
    case 14:
        resize(kind, x);
        break;
    case 12:
        secondPointStep(static_cast<std::int32_t>(x), 0);
        break;
    case 15:
        secondPointStep(0, static_cast<std::int32_t>(x));
        break;
    case 16:
    case 17:
        mirror(kind == 16, x != 0.0F);
        break;
    case 18:
        positioningMove(static_cast<std::int32_t>(x), 0);
        break;
    case 19:
        positioningMove(0, static_cast<std::int32_t>(x));
        break;
    case 20:
        positioningMove(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        break;
    case 21:
    case 22:
    case 23:
        recalculation(kind, x);
        break;
    case 24:
        // Adds to the requested bend, not the clamped one. After a request of 120, a step of -10
        // gives 110 and the lettering stays at 100; a further -20 brings it to 90.
        bend(mRequestedBend + x);
        break;
    case 25:
        bend(x);
        break;
    case 26:
        spacing(double { static_cast<float>(mLetteringSpacing) } + x);
        break;
    default:
        spacing(x);
        break;
    }
}

void CDesignTransformationShare::applyScratch()
{
    // preMultiply places the step after those already gathered, so mTransformation remains the
    // whole path from the untransformed design.
    mTransformation.preMultiply(mScratch);
    mDesign->transform(mScratch);
    // The centre is carried along by the same matrix, which saves reading the bounding box again.
    mScratch.apply(mCentreX, mCentreY);
}

void CDesignTransformationShare::move(std::int32_t dx, std::int32_t dy)
{
    mScratch.translate(dx, dy);
    applyScratch();
    finish(1);
}

void CDesignTransformationShare::turn(double degrees)
{
    // rotate gets the negated angle while mAngle grows by degrees as given; secondPointStep
    // follows the same convention. Turning about the centre keeps the design in place.
    mScratch.rotate(mCentreX, mCentreY, -degrees);
    applyScratch();
    mAngle = static_cast<float>(reduceTurns(double { mAngle } + degrees));
    finish(0);
}

void CDesignTransformationShare::resize(std::int32_t kind, float delta)
{
    refreshPosition();
    double fx = 1.0;
    double fy = 1.0;
    if (kind == 8 || kind == 9) {
        // Refuses a result of 1 percent or less, before any value is changed. The negated
        // comparison also refuses a NaN.
        if (!(mUniformPercent + delta > 1.0F))
            return;
        const float u = mUniformPercent + delta;
        // Width and height are scaled by the same factor, so their ratio survives: uniform 100 to
        // 150 takes a width of 50 to 75.
        const float f = u / mUniformPercent;
        mWidthPercent *= f;
        mHeightPercent *= f;
        mUniformPercent = u;
        fx = fy = f;
    } else if (kind == 10 || kind == 11) {
        if (!(mWidthPercent + delta > 1.0F))
            return;
        const float w = mWidthPercent + delta;
        // The matrix needs the ratio to the present size, not the percentage: from 80, a delta of
        // 20 gives 100 and a factor of 1.25.
        fx = double { w / mWidthPercent };
        mWidthPercent = w;
        // Width and height both back at 100 mean the original proportions, so the uniform value
        // returns to 100 too. Otherwise it keeps its last value.
        if (w == 100.0F && mHeightPercent == 100.0F)
            mUniformPercent = 100.0F;
    } else {
        if (!(mHeightPercent + delta > 1.0F))
            return;
        const float h = mHeightPercent + delta;
        fy = double { h / mHeightPercent };
        mHeightPercent = h;
        if (mWidthPercent == 100.0F && h == 100.0F)
            mUniformPercent = 100.0F;
    }
    const std::int32_t oldX = mCentreX;
    const std::int32_t oldY = mCentreY;
    mScratch.scale(fx, fy);
    applyScratch();
    // scale is given no centre, so the design may drift. If its centre goes from (200, 100) to
    // (300, 150), back shifts it by (-100, -50).
    if (mCentreX != oldX || mCentreY != oldY) {
        UEPI::CTransformation back;
        back.translate(oldX - mCentreX, oldY - mCentreY);
        mTransformation.preMultiply(back);
        mDesign->transform(back);
        // The correction joins mScratch as well, so that propagate hands other shares the scaling
        // together with its shift.
        mScratch.preMultiply(back);
        mCentreX = oldX;
        mCentreY = oldY;
    }
    finish(0);
}

void CDesignTransformationShare::mirror(bool horizontally, bool on)
{
    bool& flag = horizontally ? mMirroredHorizontally : mMirroredVertically;
    // on is a state, not a toggle. Mirroring again for the same state would flip the design back.
    if (flag == on)
        return;
    flag = on;
    mScratch.mirror(mCentreX, mCentreY, horizontally, !horizontally);
    applyScratch();
    finish(0);
}

void CDesignTransformationShare::positioningMove(std::int32_t dx, std::int32_t dy)
{
    mScratch.translate(dx, dy);
    // Recorded apart from ordinary moves, so that resetPositioning can take it out again.
    mPositioningTransformation.preMultiply(mScratch);
    applyScratch();
    finish(0);
}

void CDesignTransformationShare::secondPointStep(std::int32_t dx, std::int32_t dy)
{
    recomputeCentre();
    refreshPosition();
    // Negative coordinates mean that no second point is set. The step then changes nothing, and
    // finish runs with an identity mScratch.
    if (mSecondPointX >= 0 && mSecondPointY >= 0) {
        if (scaleLocked()) {
            // With the scale locked, the knob step is read as degrees about the first point; dx
            // wins if both are given.
            const double t = dx != 0 ? dx : dy;
            mScratch.rotate(mFirstPointX, mFirstPointY, -t);
            mTransformation.preMultiply(mScratch);
            mPositioningTransformation.preMultiply(mScratch);
            mDesign->transform(mScratch);
            mScratch.apply(mCentreX, mCentreY);
            mAngle = static_cast<float>(reduceTurns(double { mAngle } + t));
        } else {
            // The old vector from first to second point is kept before the point moves. With the
            // first point at (0, 0) and the second at (100, 0), a dx of 10 maps (100, 0) to (110,
            // 0).
            const float u = static_cast<float>(mSecondPointX - mFirstPointX);
            const float v = static_cast<float>(mSecondPointY - mFirstPointY);
            mSecondPointX += dx;
            mSecondPointY += dy;
            UEPI::CTransformation r;
            r.fromVectors(u, v, static_cast<float>(mSecondPointX - mFirstPointX),
                static_cast<float>(mSecondPointY - mFirstPointY));
            // Shifting the first point to the origin, applying r and shifting back leaves the
            // first point where it is. The order of the three matters.
            mScratch.translate(-mFirstPointX, -mFirstPointY);
            mScratch.preMultiply(r);
            UEPI::CTransformation back;
            back.translate(mFirstPointX, mFirstPointY);
            mScratch.preMultiply(back);
            mTransformation.preMultiply(mScratch);
            mPositioningTransformation.preMultiply(mScratch);
            mDesign->transform(mScratch);
            mScratch.apply(mCentreX, mCentreY);
            // r can change size and angle together, so the shown values are read back from the
            // gathered matrix.
            recomputeShownValues();
        }
    }
    finish(0);
}

void CDesignTransformationShare::handRecalculationSettings(float factor)
{
    // Works on a copy: the design gets a relative factor, while mRecalculationSettings keeps the
    // absolute one.
    UEPI::CRecalculationSettings handed = mRecalculationSettings;
    handed.factor = factor;
    handed.applied = false;
    mDesign->setRecalculationSettings(handed);
}

void CDesignTransformationShare::recalculation(std::int32_t kind, float x)
{
    if (kind == 21) {
        mRecalculationSettings.forced = x != 0.0F;
        handRecalculationSettings(1.0F);
    } else if (kind == 22) {
        mRecalculationSettings.lengthLimit = x;
        handRecalculationSettings(1.0F);
    } else {
        // Divides before the old factor is overwritten: going from 2 to 3 hands over 1.5. The
        // other two kinds hand over 1, which leaves the factor unchanged.
        handRecalculationSettings(x / mRecalculationSettings.factor);
        mRecalculationSettings.factor = x;
    }
    refreshDocument(0);
}

void CDesignTransformationShare::translateBackTo(std::int32_t centreX, std::int32_t centreY)
{
    UEPI::CBoundingBox box;
    mDesign->getBoundingBox(box, true);
    // floor rounds down on both sides of zero: edges -5 and 2 give -2, where integer division
    // would give -1. Widening to double first keeps the sum from overflowing.
    const std::int32_t x = static_cast<std::int32_t>(std::floor((static_cast<double>(box.minX) + box.maxX) / 2.0));
    const std::int32_t y = static_cast<std::int32_t>(std::floor((static_cast<double>(box.minY) + box.maxY) / 2.0));
    if (x == centreX && y == centreY)
        return;
    UEPI::CTransformation back;
    back.translate(centreX - x, centreY - y);
    // The shift goes to the design alone, not into mTransformation, because it belongs to the
    // lettering layout and not to a step of the user.
    mDesign->transform(back);
}

void CDesignTransformationShare::bend(double value)
{
    // Stored before clamping and before the early return, since relative steps start from it.
    mRequestedBend = value;
    const double v = std::clamp(value, -100.0, 100.0);
    UEPI::ILetteringData* lettering = mDesign->getLetteringData();
    if (v == mLetteringBend || lettering == nullptr)
        return;
    mLetteringBend = v;
    // The centre is saved before the layout changes the outline, so that the lettering can be put
    // back around it.
    const std::int32_t x = mCentreX;
    const std::int32_t y = mCentreY;
    lettering->setLayout(1, v / 100.0);
    translateBackTo(x, y);
    updatePosition(true, true);
    // A layout change has no matrix to pass on, so other shares must read their boxes again.
    propagate(true);
    refreshDocument(0);
}

void CDesignTransformationShare::spacing(double value)
{
    // Compared after clamping and cutting to a whole number, so 10.5 is the same as 10 and does
    // not lay out the letters again.
    const auto v = static_cast<std::int32_t>(std::clamp(value, 0.0, 500.0));
    UEPI::ILetteringData* lettering = mDesign->getLetteringData();
    if (v == mLetteringSpacing || lettering == nullptr)
        return;
    mLetteringSpacing = v;
    const std::int32_t x = mCentreX;
    const std::int32_t y = mCentreY;
    lettering->setLetterSpacing(v);
    translateBackTo(x, y);
    propagate(true);
    refreshDocument(0);
}

void CDesignTransformationShare::refreshPosition()
{
    CUICEbyModelHoop* hoop = mDocument != nullptr ? mDocument->getHoopModel() : nullptr;
    // Without a hoop the last position stands, as there is nothing to measure from.
    if (hoop == nullptr)
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    hoop->getHoopCentre(x, y);
    mPositionX = mCentreX - x;
    mPositionY = mCentreY - y;
}

void CDesignTransformationShare::recomputeCentre()
{
    UEPI::CBoundingBox box;
    if (mDocument != nullptr)
        mDocument->getDesignBoundingBox(mDesign.get(), box);
    else
        mDesign->getBoundingBox(box, true);
    mCentreX = static_cast<std::int32_t>(std::floor((static_cast<double>(box.minX) + box.maxX) / 2.0));
    mCentreY = static_cast<std::int32_t>(std::floor((static_cast<double>(box.minY) + box.maxY) / 2.0));
}

void CDesignTransformationShare::recomputeShownValues()
{
    mWidthPercent = mUniformPercent = static_cast<float>(100.0 * mTransformation.scaleX);
    mHeightPercent = static_cast<float>(100.0 * mTransformation.scaleY);
    double angle = mTransformation.getAngle();
    // Shown angles run up to 180 and then turn negative: 270 becomes -90.
    if (angle > 180.0)
        angle -= 360.0;
    mAngle = static_cast<float>(angle);
    // The matrix translation serves as position when there is no hoop; otherwise refreshPosition
    // replaces it.
    mPositionX = static_cast<std::int32_t>(mTransformation.tx);
    mPositionY = static_cast<std::int32_t>(mTransformation.ty);
    refreshPosition();
}

void CDesignTransformationShare::refreshDocument(std::int32_t reason)
{
    if (mDocument != nullptr)
        mDocument->updateInfoModels(true, reason);
}

void CDesignTransformationShare::finish(std::int32_t reason)
{
    // The document is told last, so that whoever it notifies reads the new position here and in
    // the related shares.
    refreshPosition();
    propagate(false);
    refreshDocument(reason);
}

void CDesignTransformationShare::updatePosition(bool recompute, bool keepOrigin)
{
    if (recompute)
        recomputeCentre();
    if (mDocument == nullptr || mDocument->getHoopModel() == nullptr)
        return;
    refreshPosition();
    if (!keepOrigin) {
        mOriginX = mPositionX;
        mOriginY = mPositionY;
    }
}


void CDesignTransformationShare::propagate(bool recompute)
{
    if (mDocument == nullptr)
        return;
    // A change to the combined design reaches the other shares, either by mScratch or by reading
    // their boxes. A change to a single design affects the combined outline in a way no single
    // matrix describes, so that share recomputes its centre.
    if (mDesign.get() == mDocument->getCombinedDesign()) {
        for (CDesignTransformationShare* other : mDocument->getTransformationShares()) {
            if (other == this)
                continue;
            if (!recompute)
                mScratch.apply(other->mCentreX, other->mCentreY);
            other->updatePosition(recompute, true);
        }
        return;
    }
    if (CDesignTransformationShare* whole = mDocument->findShareOf(mDocument->getCombinedDesign()))
        whole->updatePosition(true, true);
}

void CDesignTransformationShare::setFirstPoint(std::int32_t x, std::int32_t y)
{
    mFirstPointX = x;
    mFirstPointY = y;
    refreshDocument(0);
}

void CDesignTransformationShare::setSecondPointStart(std::int32_t x, std::int32_t y)
{
    mSecondPointStartX = x;
    mSecondPointStartY = y;
}

void CDesignTransformationShare::setSecondPoint(std::int32_t x, std::int32_t y)
{
    mSecondPointX = x;
    mSecondPointY = y;
}

void CDesignTransformationShare::clearPoints()
{
    // -1 marks a point as unset; secondPointStep tests for it.
    mFirstPointX = mFirstPointY = -1;
    mSecondPointStartX = mSecondPointStartY = -1;
    mSecondPointX = mSecondPointY = -1;
}

void CDesignTransformationShare::resetPositioning(bool undoPositioning)
{
    if (mDrawer == nullptr)
        return;
    if (undoPositioning) {
        mDrawer->clearSelection();
        clearPoints();
        // The inverse is added to both the record and the design, so the two stay in agreement.
        // Without undo, the positioning remains part of mTransformation and just its separate
        // record is dropped.
        const UEPI::CTransformation inverse = mPositioningTransformation.inverse();
        mTransformation.preMultiply(inverse);
        mDesign->transform(inverse);
    }
    mPositioningTransformation.identity();
    recomputeShownValues();
    recomputeCentre();
    // Needed again although recomputeShownValues also calls it, because that call still used the
    // old centre.
    refreshPosition();
    propagate(false);
    refreshDocument(0);
}

void CDesignTransformationShare::resetTransformations()
{
    const bool wasOn = mRecalculationSettings.forced;
    mAngle = 0.0F;
    mWidthPercent = mUniformPercent = mHeightPercent = 100.0F;
    mMirroredHorizontally = mMirroredVertically = false;
    if (wasOn) {
        mRecalculationSettings.forced = false;
        mRecalculationSettings.lengthLimit = 8.0F;
        handRecalculationSettings(1.0F);
        refreshDocument(0);
    }
    if (mRecalculationSettings.factor != 1.0F) {
        // The reciprocal cancels what was handed over before: a factor of 2 is answered with 0.5.
        handRecalculationSettings(1.0F / mRecalculationSettings.factor);
        mRecalculationSettings.factor = 1.0F;
        refreshDocument(0);
    }
    // Bend and spacing are reset before the inverse is applied, while the saved centre still
    // matches the transformed design.
    if (mLetteringBend != 0.0)
        bend(0.0);
    if (mLetteringSpacing != 0)
        spacing(0.0);
    mPositionX = mOriginX;
    mPositionY = mOriginY;
    if (mDrawer != nullptr)
        mDrawer->clearSelection();
    mScratch.identity();
    // mTransformation includes the positioning steps, so one inverse removes both and both records
    // return to identity.
    const UEPI::CTransformation inverse = mTransformation.inverse();
    mDesign->transform(inverse);
    mTransformation.identity();
    mPositioningTransformation.identity();
    clearPoints();
    recomputeShownValues();
    recomputeCentre();
    refreshPosition();
    propagate(true);
    refreshDocument(0);
}

} // namespace UICEby
