/*
 * Draws the handles, frame lines and cross lines for positioning the selected design, and switches
 * the two knobs between moving and turning it. Handles and cross lines carry a state: 0 is idle, 1
 * chosen and 2 confirmed. With no point confirmed a chosen one gets the move actions, and with one
 * confirmed it gets the turn actions; confirming writes the first point to the transformation
 * share. draw stores the view drawer and the coordinate mapping that later touches rely on. Knob
 * actions are taken off according to the states, so they have to be popped before the states are
 * zeroed.
 */
#include "ui/uiceby/cdesignpositioningdrawer.h"

#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/istitchcoord.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMThread.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cuiactionebytransformdesign.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/iuicebydrawer.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uici/uiciparamreads.h"

namespace UICEby {

namespace {

    // A value that isn't numeric counts as off, and any number but zero as on.
    bool switchedOn(std::int32_t id)
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(id);
        const PARI::CVariant* value = UICI::ParamReads::value(valueParameter);
        return UICI::ParamReads::isNumeric(value) && value->getFloat() != 0.0F;
    }

    // Gives the position in whole design units, cut towards zero: 12.9 becomes 12 and -12.9
    // becomes -12. For a null coordinate it returns false and leaves x and y untouched, so callers
    // can pass a missing point straight in.
    bool pointOf(UEPI::IStitchCoord* coord, std::int32_t& x, std::int32_t& y)
    {
        if (coord == nullptr)
            return false;
        float fx = 0.0F;
        float fy = 0.0F;
        CUICEbyCombinedDesign::positionOf(*coord, fx, fy);
        x = static_cast<std::int32_t>(fx);
        y = static_cast<std::int32_t>(fy);
        return true;
    }

    // The box points each frame line joins.
    constexpr std::int32_t kFrameEnds[CDesignPositioningDrawer::kFrameCount][2]
        = { { 0, 2 }, { 3, 5 }, { 6, 8 }, { 0, 6 }, { 1, 7 }, { 2, 8 } };

    // The knob kinds and the transformation kinds of the four actions.
    constexpr std::int32_t kActionKinds[4] = { 18, 19, 12, 15 };

} // namespace

bool CDesignPositioningDrawer::handlesOn() { return switchedOn(PARI::EBY_DESIGN_BOUNDING_BOX); }

bool CDesignPositioningDrawer::crossLinesOn()
{
    return switchedOn(PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE);
}

CDesignPositioningDrawer::CDesignPositioningDrawer(CDesignTransformationShare* share, CUICEbyCombinedDesign* document)
    : mShare(share)
    , mDocument(document)
{
    mMapping.reset();
    // The present settings are read before listening starts, so the first message is compared with
    // the real state and a switch that was already on isn't taken for a change.
    mHandlesOn = handlesOn();
    mCrossLinesOn = crossLinesOn();
    // Messages reach only a framework thread's objects; a drawer made on
    // another listens from its first drawing on the UI thread.
    OMThread* here = THM::CThreadMGR::hasInstance() ? THM::CThreadMGR::getInstance()->getCurrentThread() : nullptr;
    if (here != nullptr && here != OMThread::defaultThread())
        listenToParameters();
    if (mDocument == nullptr)
        return;
    // The drawer holds one reference to each action, which the destructor drops. These exist even
    // without an encoder mapping; then only the push and pop pairs stay empty.
    for (std::size_t i = 0; i < mTransformActions.size(); ++i) {
        mTransformActions[i] = new CUIActionEbyTransformDesign(mDocument, kActionKinds[i]);
        mTransformActions[i]->addRef();
    }
    UICI::IUIMainApp* app = UICI::getMainApp();
    UICI::IMIEMapAction* map = app != nullptr ? app->getEncoderMapping() : nullptr;
    if (map == nullptr)
        return;
    makePair(mMove, map, 0, 1, kMoveFactor);
    makePair(mTurn, map, 2, 3, kTurnFactor);
}

CDesignPositioningDrawer::~CDesignPositioningDrawer()
{
    for (CKnobPair* pair : { &mMove, &mTurn }) {
        for (UICI::IUIAction*& action : pair->pushes)
            UIF::dropReference(action);
        for (UICI::IUIAction*& action : pair->pops)
            UIF::dropReference(action);
    }
    for (CUIActionEbyTransformDesign*& action : mTransformActions)
        UIF::dropReference(action);
}

// Prepares the pushes and pops for one pair of knobs without running them; runPair and
// popKnobActions do that later. The kinds are indexes into mTransformActions: for the turn pair,
// knob 1 gets index 2, which is transformation kind 12, and knob 2 gets index 3, which is kind 15.
void CDesignPositioningDrawer::makePair(
    CKnobPair& pair, UICI::IMIEMapAction* map, std::int32_t firstKind, std::int32_t secondKind, float factor)
{
    const std::int32_t kinds[2] = { firstKind, secondKind };
    // Knobs are numbered from 1 while the arrays start at 0, hence the knob - 1 below.
    for (std::int16_t knob = 1; knob <= 2; ++knob) {
        UICI::IUIAction* push = map->pushAction(knob, mTransformActions[kinds[knob - 1]], factor);
        UIF::assignReference(pair.pushes[knob - 1], push);
        // Each pop takes off its own push: a mapping pushed over it stays.
        UIF::assignReference(pair.pops[knob - 1], map->popPushAction(knob, push));
    }
}

void CDesignPositioningDrawer::runPair(CKnobPair& pair)
{
    for (UICI::IUIAction* push : pair.pushes) {
        if (push != nullptr)
            push->doAction({});
    }
    // Remembered so that popKnobActions takes off the pair that was really pushed.
    mPushed = &pair;
}

std::int32_t CDesignPositioningDrawer::countHandles(std::int32_t state) const
{
    std::int32_t n = 0;
    for (const auto& handle : mHandles)
        n += handle->state == state ? 1 : 0;
    return n;
}

std::int32_t CDesignPositioningDrawer::countCrossLines(std::int32_t state) const
{
    std::int32_t n = 0;
    for (const auto& line : mCrossLines)
        n += line->state == state ? 1 : 0;
    return n;
}

// Takes the current knob pair off again. It works from the states of the handles and cross lines,
// so it has to run while they still show a chosen or confirmed point. Once mPushed is null,
// further calls pop nothing until the next runPair.
void CDesignPositioningDrawer::popKnobActions()
{
    const std::int32_t chosen = countHandles(1) + countCrossLines(1);
    const std::int32_t setHandles = countHandles(2);
    const std::int32_t setLines = countCrossLines(2);
    // Stands before the early return, so the share's points are cleared even when no knob pair is
    // pushed.
    if ((setLines == 2 || setHandles == 2) && mShare != nullptr)
        mShare->clearPoints();
    if (chosen + setHandles + setLines == 0 || mPushed == nullptr)
        return;
    for (UICI::IUIAction* pop : mPushed->pops) {
        if (pop != nullptr)
            pop->doAction({});
    }
    mPushed = nullptr;
}

void CDesignPositioningDrawer::startMove()
{
    popKnobActions();
    runPair(mMove);
}

// Starts turning about the confirmed first point, with the touched handle or the second cross line
// as the second point. Without a selected design, or without a position for that point, no turn
// actions are pushed.
void CDesignPositioningDrawer::startTurn()
{
    popKnobActions();
    if (mDocument == nullptr || mShare == nullptr)
        return;
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    if (design == nullptr)
        return;
    std::vector<UEPI::IStitchCoord*> points;
    if (handlesOn())
        points.push_back(design->getBoxPoint(mTouchedHandle));
    if (crossLinesOn())
        points.push_back(design->getFreeMarker(1));
    for (UEPI::IStitchCoord* point : points) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!pointOf(point, x, y))
            continue;
        // Start and current position of the second point begin equal, so the turn starts with no
        // displacement. Transformation commands of kinds 12 and 15 store this start, which keeps
        // the steps of two different turns from merging.
        mShare->setSecondPointStart(x, y);
        mShare->setSecondPoint(x, y);
        runPair(mTurn);
    }
}

void CDesignPositioningDrawer::resetDesignBoxPoints()
{
    if (UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr)
        design->updateBoxPoints();
}

void CDesignPositioningDrawer::createHandles()
{
    // The objects are made once and reused, since their state has to survive from one drawing to
    // the next. They begin at 0, 0 and get their places in draw.
    if (!mHandles.empty())
        return;
    for (std::int32_t i = 0; i < kHandleCount; ++i)
        mHandles.push_back(std::make_unique<PositioningBullet>(this, 0, 0, kHandleHalfSize));
    for (std::int32_t i = 0; i < kFrameCount; ++i)
        mFrames.push_back(std::make_unique<PositioningLine>(0, 0, 0, 0));
    resetDesignBoxPoints();
}

// Does nothing when the lines already exist, so the design's free markers are updated here just on
// the first creation.
void CDesignPositioningDrawer::createCrossLines()
{
    if (!mCrossLines.empty())
        return;
    for (std::int32_t i = 0; i < kMaxPoints; ++i)
        mCrossLines.push_back(std::make_unique<PositioningCrossLine>(0, 0));
    if (UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr)
        design->updateFreeMarkers();
}

void CDesignPositioningDrawer::draw(UIF::CUIFWidget* widget, IUICEbyDrawer* viewDrawer)
{
    listenToParameters();
    // Stored ahead of the checks, so redraw and the hoop calls use the latest view even when
    // nothing is drawn this time.
    mViewDrawer = viewDrawer;
    if (viewDrawer == nullptr || mDocument == nullptr || !viewDrawer->setupMapping(widget, mMapping))
        return;
    UEPI::IDesign* design = mDocument->getSelectedDesign();
    if (design == nullptr || mDocument->getSelectedDesignIndex() < 0)
        return;
    const auto screenOf = [&](UEPI::IStitchCoord* coord, std::int32_t& x, std::int32_t& y) {
        if (!pointOf(coord, x, y))
            return false;
        mMapping.designToScreen(x, y);
        return true;
    };
    if (handlesOn()) {
        createHandles();
        std::int32_t sx[kHandleCount] {};
        std::int32_t sy[kHandleCount] {};
        for (std::int32_t i = 0; i < kHandleCount; ++i) {
            // A missing box point leaves the handle at its earlier place.
            if (screenOf(design->getBoxPoint(i), sx[i], sy[i]))
                mHandles[static_cast<std::size_t>(i)]->setCentre(
                    static_cast<std::int16_t>(sx[i]), static_cast<std::int16_t>(sy[i]), kHandleHalfSize);
        }
        // The box points form three rows of three, as 0 to 2, 3 to 5 and 6 to 8. Three lines run
        // along the rows and three across them. They are drawn before the handles, so the handles
        // lie on top.
        for (std::int32_t k = 0; k < kFrameCount; ++k) {
            const std::int32_t a = kFrameEnds[k][0];
            const std::int32_t b = kFrameEnds[k][1];
            mFrames[static_cast<std::size_t>(k)]->setEnds(static_cast<std::int16_t>(sx[a]),
                static_cast<std::int16_t>(sy[a]), static_cast<std::int16_t>(sx[b]), static_cast<std::int16_t>(sy[b]));
            mFrames[static_cast<std::size_t>(k)]->draw(widget);
        }
        for (const auto& handle : mHandles)
            handle->draw(widget);
    }
    if (crossLinesOn()) {
        createCrossLines();
        UEPI::CBoundingBox box;
        mDocument->getDesignBoundingBox(design, box);
        const std::int32_t middle = (box.minY + box.maxY) / 2;
        for (std::int32_t i = 0; i < kMaxPoints; ++i) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (!pointOf(design->getFreeMarker(i), x, y))
                continue;
            // Decided in design units, before designToScreen overwrites x and y. With a box from
            // -100 to 300 the middle is 100, so a marker at 250 gives true and one at 40 gives
            // false.
            const bool up = middle < y;
            mMapping.designToScreen(x, y);
            PositioningCrossLine& line = *mCrossLines[static_cast<std::size_t>(i)];
            line.setPosition(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), up);
            line.draw(widget);
        }
    }
}

void CDesignPositioningDrawer::moveHoopOver(std::int32_t designX, std::int32_t designY)
{
    CUICEbyModelHoop* hoop = mViewDrawer != nullptr ? mViewDrawer->getHoopModel() : nullptr;
    if (hoop != nullptr)
        hoop->moveHoopTo(designX, designY);
}

// Handles a touch at a screen position. A hit pushes the knob pair that fits the number of
// confirmed handles and brings the hoop over the handle; a miss takes the knob actions off. It
// needs an earlier draw, which creates the handles and sets up the mapping used here.
void CDesignPositioningDrawer::selectHandleAt(std::int32_t x, std::int32_t y)
{
    if (mHandles.empty() || countHandles(1) >= 2)
        return;
    std::int32_t hit = -1;
    for (std::size_t i = 0; i < mHandles.size(); ++i) {
        // hitTest stands before the hit < 0 check, so it is called on every handle even after a
        // match. Where handles overlap, the lowest index wins.
        if (mHandles[i]->hitTest(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) && hit < 0)
            hit = static_cast<std::int32_t>(i);
    }
    if (hit < 0) {
        popKnobActions();
        return;
    }
    // Has to be set before startTurn, which takes the second point from this index.
    mTouchedHandle = hit;
    CUICEbyModelHoop* hoop = mViewDrawer != nullptr ? mViewDrawer->getHoopModel() : nullptr;
    if (hoop != nullptr) {
        const std::int32_t set = countHandles(2);
        if (set == 0)
            startMove();
        else if (set == 1)
            startTurn();
    }
    UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr;
    if (design == nullptr)
        return;
    design->selectBoxPoint(hit);
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    // The hoop goes to the handle's centre rather than to the touched spot, so the centre is
    // mapped from screen back to design units.
    mHandles[static_cast<std::size_t>(hit)]->getCentre(cx, cy);
    std::int32_t dx = cx;
    std::int32_t dy = cy;
    mMapping.screenToDesign(dx, dy);
    moveHoopOver(dx, dy);
}

// Turns the chosen point into the confirmed first point. If a handle is already confirmed, the
// call ends the positioning instead and sets all handles and cross lines back to idle.
void CDesignPositioningDrawer::confirmSelection()
{
    UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr;
    if (handlesOn()) {
        if (countHandles(2) > 0) {
            // Comes before the states are zeroed, because with all of them at 0 it would return
            // without popping.
            popKnobActions();
            for (const auto& handle : mHandles)
                handle->state = 0;
            for (const auto& line : mCrossLines)
                line->state = 0;
            redraw();
        } else {
            std::int32_t made = -1;
            for (std::size_t i = 0; i < mHandles.size(); ++i) {
                // The first chosen handle becomes the confirmed one and the rest go idle, so at
                // most one handle leaves this loop in state 2.
                if (made < 0 && mHandles[i]->state == 1) {
                    mHandles[i]->state = 2;
                    made = static_cast<std::int32_t>(i);
                } else {
                    mHandles[i]->state = 0;
                }
            }
            std::int32_t px = 0;
            std::int32_t py = 0;
            if (made >= 0) {
                // The new state 2 still counts here, so the move actions come off before the next
                // choice pushes the turn actions.
                popKnobActions();
                if (design != nullptr && mShare != nullptr && pointOf(design->getBoxPoint(made), px, py))
                    mShare->setFirstPoint(px, py);
            }
        }
    }
    if (crossLinesOn() && mCrossLines.size() == 2) {
        // Only the first line can become the confirmed point. In any other case, such as the
        // second line being chosen, the selection ends and both lines go idle.
        if (mCrossLines[0]->state == 1) {
            mCrossLines[0]->state = 2;
            mCrossLines[1]->state = 0;
            popKnobActions();
            std::int32_t px = 0;
            std::int32_t py = 0;
            if (design != nullptr && mShare != nullptr && pointOf(design->getFreeMarker(0), px, py))
                mShare->setFirstPoint(px, py);
        } else {
            popKnobActions();
            mCrossLines[0]->state = 0;
            mCrossLines[1]->state = 0;
        }
    }
    redraw();
}

// Brings the knobs, the share's first point and the hoop in line with the states as they stand,
// without a new touch. If both a handle and a cross line are chosen, the hoop goes to the handle,
// since the handles are looked at first.
void CDesignPositioningDrawer::pushKnobActions()
{
    UEPI::IDesign* design = mDocument != nullptr ? mDocument->getSelectedDesign() : nullptr;
    UEPI::IStitchCoord* chosen = nullptr;
    if (handlesOn() && !mHandles.empty()) {
        const std::int32_t set = countHandles(2);
        if (countHandles(1) > 0) {
            if (set == 0)
                startMove();
            else if (set == 1)
                startTurn();
        }
        for (std::size_t i = 0; i < mHandles.size() && design != nullptr; ++i) {
            if (mHandles[i]->state == 1 && chosen == nullptr)
                chosen = design->getBoxPoint(static_cast<std::int32_t>(i));
        }
    }
    if (crossLinesOn() && !mCrossLines.empty()) {
        const std::int32_t set = countCrossLines(2);
        if (countCrossLines(1) > 0) {
            if (set == 0)
                startMove();
            else if (set == 1)
                startTurn();
        }
        for (std::size_t i = 0; i < mCrossLines.size() && design != nullptr; ++i) {
            if (mCrossLines[i]->state == 1 && chosen == nullptr)
                chosen = design->getFreeMarker(static_cast<std::int32_t>(i));
        }
    }
    if (design == nullptr || mShare == nullptr)
        return;
    UEPI::IStitchCoord* first = nullptr;
    // While the handles are switched on, only they can supply the confirmed point; the cross lines
    // are asked when the handles are off.
    if (handlesOn()) {
        for (std::size_t i = 0; i < mHandles.size() && first == nullptr; ++i) {
            if (mHandles[i]->state == 2)
                first = design->getBoxPoint(static_cast<std::int32_t>(i));
        }
    } else {
        for (std::size_t i = 0; i < mCrossLines.size() && first == nullptr; ++i) {
            if (mCrossLines[i]->state == 2)
                first = design->getFreeMarker(static_cast<std::int32_t>(i));
        }
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Both calls skip a point that wasn't found, so the share keeps its first point and the hoop
    // its place.
    if (pointOf(first, x, y))
        mShare->setFirstPoint(x, y);
    if (pointOf(chosen, x, y))
        moveHoopOver(x, y);
}

void CDesignPositioningDrawer::clearSelection()
{
    // Pops first, while the states still tell that a point was in use.
    popKnobActions();
    for (const auto& handle : mHandles)
        handle->state = 0;
    for (const auto& line : mCrossLines)
        line->state = 0;
    redraw();
}

void CDesignPositioningDrawer::onParameterSwitchedOn(std::int32_t id)
{
    if (id == PARI::EBY_DESIGN_BOUNDING_BOX)
        resetDesignBoxPoints();
    else if (id == PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE)
        createCrossLines();
}

CDesignPositioningDrawer::CParameterListener::CParameterListener(CDesignPositioningDrawer& drawer)
    : mDrawer(drawer)
{
    listenToParameter(PARI::EBY_DESIGN_BOUNDING_BOX, true);
    listenToParameter(PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, true);
}

// Creates the listener once. The constructor calls this when it already runs on a suitable thread,
// and every draw calls it again, so repeated calls have to be harmless.
void CDesignPositioningDrawer::listenToParameters()
{
    if (mListener == nullptr)
        mListener = std::make_unique<CParameterListener>(*this);
}

void CDesignPositioningDrawer::onParameterChanged(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    const std::int32_t id = parameter->getId();
    const PARI::CVariant* value = UICI::ParamReads::value(parameter);
    const bool on = UICI::ParamReads::isNumeric(value) && value->getFloat() != 0.0F;
    bool* was = id == PARI::EBY_DESIGN_BOUNDING_BOX ? &mHandlesOn
        : id == PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE ? &mCrossLinesOn
                                                                           : nullptr;
    if (was == nullptr)
        return;
    // Acts only on the change from off to on: the values 0, 1, 2 in turn trigger it once, at the
    // 1. The stored flag is updated in both directions, so switching off and on again triggers it
    // anew.
    const bool becameOn = on && !*was;
    *was = on;
    if (becameOn)
        onParameterSwitchedOn(id);
}

void CDesignPositioningDrawer::redraw()
{
    // Null until the first draw, so a request before that has no effect.
    if (mViewDrawer != nullptr)
        mViewDrawer->redraw();
}

} // namespace UICEby
