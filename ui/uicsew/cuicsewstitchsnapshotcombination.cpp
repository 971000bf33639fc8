/*
 * Turns stitch snapshots into a list of reference-held pattern previews and keeps one selection
 * over them that widgets, touches and machine parameters share. Stitch messages fill or update the
 * list through setCombinationStitches, which also lays the patterns end to start. A selection made
 * here goes out as a parameter, while one arriving as a parameter is adopted without an answer.
 * Drawing walks the list once, repeatedly with a moving mapping, or from balanced ends, depending
 * on widget style or view. Parameter messages to the combination take effect only between
 * initialize and deinitialize.
 */
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"

#include "frame/ossi/ossiassert.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegScreen.h"
#include "ui/uicsew/cuicsewmodelhistory.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace UICSew {

namespace {
    // Shared by initialize and deinitialize so that both cover the same ids. An id added here also
    // needs a case in the combination's onMessage, or its messages fall through to the default.
    const PARI::PARAM_ID kSubscribed[] = { PARI::SEW_ELEMENT_PATTERN_INDEX, PARI::SEW_ELEMENT_SEGMENT_INDEX,
        PARI::SEW_ELEMENT_POINTER_INDEX, PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, PARI::SEW_MACHINE_RANGE_X,
        PARI::SEW_SEGMENT_CURRENT_REPETITION, PARI::SEW_MULTI_PATTERN_MOVE, PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE };

    // Reads the temporary layer and folds three cases into nullptr: no parameter, no value, and an
    // empty value. Callers therefore need one test.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        if (!parameter)
            return nullptr;
        PARI::CVariant* v = parameter->getValue(PARI::LAYER_TEMP);
        return v != nullptr && !v->isEmpty() ? v : nullptr;
    }
    // Keeps "no readable number" apart from a real 0, so that each caller picks its own fallback:
    // -1 for the selection, 0 for a move offset, the old value for a segment.
    std::optional<std::int32_t> intOf(const PARI::CVariant* v)
    {
        std::int32_t number = 0;
        if (v == nullptr || !v->isNumeric() || !v->readInt(number))
            return std::nullopt;
        return number;
    }
    std::optional<double> numberOf(const PARI::CVariant* v)
    {
        if (v == nullptr || !v->isNumeric())
            return std::nullopt;
        return v->getDouble();
    }

    std::string counter(std::int32_t a, std::int32_t b)
    {
        // Two 32-bit numbers need at most 11 characters each, which with the slash and the
        // terminator makes 24, so nothing is cut off.
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(a), static_cast<int>(b));
        return text;
    }

    // A new fixed text provider over the buffer, held once.
    UIF::IUIFTextProvider* fixedText(UIF::IUIFTextProvider*& held, std::string& buffer, const std::string& text)
    {
        // The text must be in place before the provider is built from its c_str(). The buffer
        // belongs to the calling model, so the characters outlive this call.
        buffer = text;
        UIF::assignReference(
            held, static_cast<UIF::IUIFTextProvider*>(new UIF::CUIFSimpleTextProvider(buffer.c_str(), true)));
        return held;
    }
} // namespace

// ---- nested models

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getValue()
{
    // Position -1 is the place before the first pattern. It is reported only while pattern 0 is
    // selected and the flag is set; with index 2 the result is 2 whatever the flag says.
    return mOwner->mSelectedIndex == 0 && mOwner->mBeforeFirst ? -1.0F : static_cast<float>(mOwner->mSelectedIndex);
}

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMax() { return mOwner->getMax(); }

// The extra position -1 exists only when there is a pattern to stand before. For an empty list
// getMax is -1 and this returns 0, a range without positions.
float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMin() { return mOwner->getMax() >= 0 ? -1.0F : 0.0F; }

void CUICSewStitchSnapshotCombination::CModelPatternPosition::setValue(float value)
{
    // The selection first: selecting clears the insertion flag.
    if (value < 0) {
        mOwner->setValue(0);
        mOwner->setBeforeFirst(true);
    } else {
        // The flag is cleared explicitly because the owner's setValue returns early for an index
        // that is already selected. Going from position -1 to 0 leaves the index at 0, so this
        // call is the whole change.
        mOwner->setBeforeFirst(false);
        mOwner->setValue(value);
    }
}

CUICSewStitchSnapshotCombination::CModelSelectedPattern::CModelSelectedPattern(CUICSewStitchSnapshotCombination* owner)
    : mOwner(owner)
{
    // The text model keeps a plain pointer back to this model; the reference taken here is dropped
    // in the destructor.
    UIF::assignReference(mTextModel, new CModelSelectedPatternSimpleText(this));
}

CUICSewStitchSnapshotCombination::CModelSelectedPattern::~CModelSelectedPattern() { UIF::dropReference(mTextModel); }

CUICSewStitchSnapshotPattern* CUICSewStitchSnapshotCombination::CModelSelectedPattern::selected() const
{
    // -1 asks for the current selection. The result is looked up anew on each call, so no pointer
    // to a preview is kept that a rebuild could release.
    return mOwner != nullptr ? mOwner->getPatternPreview(-1) : nullptr;
}

float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getValue()
{
    CUICSewStitchSnapshotPattern* p = selected();
    // Without a selected pattern the value and the maximum are both -1 and the minimum is 0. The
    // text model below relies on the two -1 results.
    return p != nullptr ? p->getValue() : -1.0F;
}
float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getMax()
{
    CUICSewStitchSnapshotPattern* p = selected();
    return p != nullptr ? p->getMax() : -1.0F;
}
float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getMin()
{
    CUICSewStitchSnapshotPattern* p = selected();
    return p != nullptr ? p->getMin() : 0.0F;
}
void CUICSewStitchSnapshotCombination::CModelSelectedPattern::setValue(float value)
{
    if (CUICSewStitchSnapshotPattern* p = selected())
        p->setValue(value);
}
UIF::CUIFPresentationModel* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getItemModel(float value)
{
    CUICSewStitchSnapshotPattern* p = selected();
    return p != nullptr ? p->getItemModel(value) : nullptr;
}
UIF::IUIFBitmapProvider* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getBitmapProvider()
{
    CUICSewStitchSnapshotPattern* p = selected();
    return p != nullptr ? p->getBitmapProvider() : nullptr;
}
UIF::IUIFTextProvider* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getTextProvider()
{
    CUICSewStitchSnapshotPattern* p = selected();
    return p != nullptr ? p->getTextProvider() : nullptr;
}

CUICSewStitchSnapshotCombination::CModelSelectedPattern::CModelSelectedPatternSimpleText::
    ~CModelSelectedPatternSimpleText()
{
    UIF::dropReference(mText);
}

UIF::IUIFTextProvider*
CUICSewStitchSnapshotCombination::CModelSelectedPattern::CModelSelectedPatternSimpleText::getTextProvider()
{
    const auto value = static_cast<std::int32_t>(mOwner->getValue());
    const auto max = static_cast<std::int32_t>(mOwner->getMax());
    // Indexes count from 0 and the text from 1: value 2 with maximum 6 gives "3/7". Without a
    // selected pattern both are -1 and the text is "0/0".
    return fixedText(mText, mBuffer, counter(value + 1, max + 1));
}

CUICSewStitchSnapshotCombination::CUICSewStitchSnapshotSimpleText::~CUICSewStitchSnapshotSimpleText()
{
    UIF::dropReference(mText);
}

UIF::IUIFTextProvider* CUICSewStitchSnapshotCombination::CUICSewStitchSnapshotSimpleText::getTextProvider()
{
    // The second number is the list size and needs no +1. Index 2 of 5 patterns gives "3/5", and
    // index -1 gives "0/5".
    return fixedText(
        mText, mBuffer, counter(mOwner->mSelectedIndex + 1, static_cast<std::int32_t>(mOwner->mPatterns.size())));
}

CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::CModelAllPatternsSelected()
{
    listenToParameter(PARI::SEW_MODE_IS_COMBINATION, true);
}

void CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::setValue(float value)
{
    const bool flag = value > 0;
    // Listeners hear only real changes. The owner calls this with 0 at every selection it makes,
    // mostly while the flag is already clear.
    if (flag == mFlag)
        return;
    mFlag = flag;
    notifyListeners();
}

void CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::onMessage(
    const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || parameter->getId() != PARI::SEW_MODE_IS_COMBINATION)
        return;
    const PARI::CVariant* v = valueOf(parameter);
    // Returns while combination mode is on, or when there is no value to judge by. A false bool, a
    // numeric 0 and a value of another kind all count as off and clear the flag, since selecting
    // all patterns belongs to combination mode.
    if (v == nullptr || (v->isBool() ? v->getBool() : v->isNumeric() && v->getDouble() != 0.0))
        return;
    mFlag = false;
    notifyListeners();
}

// ---- actions

CUICSewStitchSnapshotCombination::CActionSelectPattern::CActionSelectPattern(
    CUICSewStitchSnapshotCombination* combination)
    : mCombination(combination)
{
    ZEL_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionSelectPattern::onPosition(
    UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    if (mCombination == nullptr || widget == nullptr)
        return;
    CUICSewStitchSnapshotCombination& c = *mCombination;
    // The touch point is stored even when no pattern is hit, because CActionMovePattern measures
    // its first step from it.
    c.mTouchX = static_cast<std::int16_t>(x);
    c.mTouchY = static_cast<std::int16_t>(y);
    const CStitchMapping mapping = c.touchMapping(*widget);
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    mapping.toSource(x, y, sx, sy);
    const bool specials = (widget->getStyle() & PreviewStyle::kSelectionBand) != 0;
    for (std::size_t i = 0; i < c.mPatterns.size(); ++i) {
        CUICSewStitchSnapshotPattern* p = c.mPatterns[i];
        // Patterns of a special type can be picked only in widgets whose style has the selection
        // band; elsewhere the touch passes through to later patterns.
        if (CUICSewStitchSnapshotPattern::isSpecialType(p->getPatternType()) && !specials)
            continue;
        std::int32_t minX = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        std::int32_t maxY = 0;
        p->getExtentsFromStart(minX, maxX, minY, maxY, false, true);
        // 64-bit bounds keep both the width and the widening below from overflowing.
        std::int64_t lo = minX;
        std::int64_t hi = maxX;
        // Narrow patterns get a wider target: under 200 source units, each side grows by 200.
        // Extents 0 to 50 become -200 to 250, while 0 to 200 stay as they are.
        if (hi - lo < 200) {
            lo -= 200;
            hi += 200;
        }
        // The bounds are inclusive and the first hit in list order wins, so where two patterns
        // overlap or share an edge the earlier one is selected. The touch mark is set even if that
        // pattern was selected already.
        if (lo <= sx && sx <= hi && minY <= sy && sy <= maxY) {
            c.setValue(static_cast<float>(i));
            c.mSelectedByTouch = true;
            return;
        }
    }
    // A touch beside all patterns keeps the selection and only takes back the mark that it came
    // from a touch.
    c.mSelectedByTouch = false;
}

CUICSewStitchSnapshotCombination::CActionMovePattern::CActionMovePattern(CUICSewStitchSnapshotCombination* combination)
    : mCombination(combination)
{
    ZEL_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionMovePattern::onPosition(
    UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y)
{
    // Positions reported while the pointer is up are ignored, so hovering or a late event cannot
    // shift the pattern.
    if (mCombination == nullptr || widget == nullptr || !PDCI::CMsgPDCPointingStateChanged::isPointerDown())
        return;
    CUICSewStitchSnapshotCombination& c = *mCombination;
    const CStitchMapping mapping = c.touchMapping(*widget);
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    // Both points go through the same mapping, so the difference is a distance in source units,
    // independent of the widget's zoom.
    mapping.toSource(c.mTouchX, c.mTouchY, ox, oy);
    mapping.toSource(x, y, nx, ny);
    auto move = [&](PARI::PARAM_ID id, std::int64_t delta) {
        // The parameter carries the whole offset, not a step, so the step is added to what is
        // there; a missing value counts as 0. With 500 stored and a drag from 1000 to 1300, 800 is
        // sent. The sum is formed in 64 bits and then clamped to the 32-bit range.
        const std::int64_t current = intOf(valueOf(PARI::getParameter(id))).value_or(0);
        const std::int64_t next = std::clamp<std::int64_t>(current + delta, INT32_MIN, INT32_MAX);
        c.PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(id, static_cast<std::int32_t>(next));
    };
    // An axis that did not move sends no message, so a purely vertical drag leaves the x offset
    // alone.
    if (nx != ox)
        move(PARI::SEW_CHANGE_PATTERN_OFFSET_X, std::int64_t(nx) - ox);
    if (ny != oy)
        move(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, std::int64_t(ny) - oy);
    // The next step is measured from here. Without this, a drag over 10 and then 15 would send
    // steps of 10 and 15 in place of 10 and 5.
    c.mTouchX = static_cast<std::int16_t>(x);
    c.mTouchY = static_cast<std::int16_t>(y);
}

CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::CActionKeepRecentBalancedSegments(
    CUICSewStitchSnapshotCombination* combination, bool keep)
    : mCombination(combination)
    , mKeep(keep)
{
    ZEL_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mCombination == nullptr)
        return;
    for (CUICSewStitchSnapshotPattern* p : mCombination->mPatterns)
        p->keepBalancedSegments(mKeep);
}

// ---- the combination

CUICSewStitchSnapshotCombination::CUICSewStitchSnapshotCombination(OMThread*) { updateMinimumExtent(); }

CUICSewStitchSnapshotCombination::~CUICSewStitchSnapshotCombination()
{
    // Gives back the one reference the list took for each preview in setCombinationStitches.
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        p->release();
    mPatterns.clear();
    // The listener goes before the reference: another holder may keep the model alive, and it
    // would then call back into a destroyed object.
    if (mAllSelectedModel != nullptr)
        mAllSelectedModel->removeListener(this);
    UIF::dropReference(mAllSelectedModel);
    UIF::dropReference(mPatternPositionModel);
    UIF::dropReference(mSelectedPatternModel);
    UIF::dropReference(mPatternCounterModel);
}

bool CUICSewStitchSnapshotCombination::create()
{
    // The null checks make a repeated call harmless: models already handed out stay the same
    // objects. The all-patterns model is not made here but on first request.
    if (mPatternPositionModel == nullptr)
        UIF::assignReference(mPatternPositionModel, new CModelPatternPosition(this));
    if (mSelectedPatternModel == nullptr)
        UIF::assignReference(mSelectedPatternModel, new CModelSelectedPattern(this));
    if (mPatternCounterModel == nullptr)
        UIF::assignReference(mPatternCounterModel, new CUICSewStitchSnapshotSimpleText(this));
    return true;
}

void CUICSewStitchSnapshotCombination::initialize(UICI::CUIConfirmationTokenPtr)
{
    for (const PARI::PARAM_ID id : kSubscribed)
        listenToParameter(id, true);
    // Set after the loop: onMessage drops parameter messages while this is false.
    mSubscribed = true;
    // The ranges are read again here, as they may have changed since the constructor looked at
    // them.
    updateMinimumExtent();
}

void CUICSewStitchSnapshotCombination::deinitialize(UICI::CUIConfirmationTokenPtr)
{
    clearPatterns();
    for (const PARI::PARAM_ID id : kSubscribed)
        listenToParameter(id, false);
    mSubscribed = false;
}

void CUICSewStitchSnapshotCombination::terminate() {}

CUICSewStitchSnapshotCombination::CModelAllPatternsSelected*
CUICSewStitchSnapshotCombination::getAllPatternsSelectedModel()
{
    if (mAllSelectedModel == nullptr) {
        UIF::assignReference(mAllSelectedModel, new CModelAllPatternsSelected());
        // Listening makes modelChanged pass a change of this flag on to the combination's own
        // listeners.
        mAllSelectedModel->addListener(this);
    }
    return mAllSelectedModel;
}

bool CUICSewStitchSnapshotCombination::allPatternsSelected() const
{
    // Does not create the model: as long as nobody asked for it, nothing can have set the flag.
    return mAllSelectedModel != nullptr && mAllSelectedModel->getValue() > 0;
}

void CUICSewStitchSnapshotCombination::setBeforeFirst(bool beforeFirst)
{
    if (beforeFirst == mBeforeFirst)
        return;
    mBeforeFirst = beforeFirst;
    // The full notification is needed because the position model's value switches between 0 and -1
    // with this flag.
    notifyChanged();
}

// Searches by the pattern's own index, not by its place in the list, and returns nullptr if there
// is none. getPatternAt is the lookup by place.
CUICSewStitchSnapshotPattern* CUICSewStitchSnapshotCombination::findPattern(std::int32_t index) const
{
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        if (p->getPatternIndex() == index)
            return p;
    return nullptr;
}

CUICSewStitchSnapshotPattern* CUICSewStitchSnapshotCombination::getPatternPreview(std::int32_t index)
{
    return findPattern(index == -1 ? mSelectedIndex : index);
}

CUICSewStitchSnapshotPattern* CUICSewStitchSnapshotCombination::getPatternAt(std::size_t position) const
{
    return position < mPatterns.size() ? mPatterns[position] : nullptr;
}

IUICSewStitchSnapshot* CUICSewStitchSnapshotCombination::getPatternSnapshot(std::int32_t index)
{
    return getPatternPreview(index);
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotCombination::getItemModel(float value)
{
    // Not getPatternPreview: -1 is no pattern here, not the selected one.
    return findPattern(static_cast<std::int32_t>(value));
}

// With rebuild the previews are made anew. Without it, previews are matched by pattern index: a
// known one gets the new stitches and keeps its identity for whoever holds it, an unknown one is
// appended, and none is removed.
void CUICSewStitchSnapshotCombination::setCombinationStitches(
    const SWCI::RcSewCombinationStitchesPtr& stitches, bool rebuild)
{
    ZEL_ASSERT(stitches);
    if (!stitches)
        return;
    mStitches = stitches;
    if (rebuild) {
        std::vector<CUICSewStitchSnapshotPattern*> old;
        // The list is emptied before the releases, so code reached from a release or a listener
        // never finds a released preview in it.
        old.swap(mPatterns);
        for (CUICSewStitchSnapshotPattern* p : old)
            p->release();
        // Iterates over a copy, so a callback may add or remove listeners without upsetting the
        // loop.
        const std::vector<ISewStitchSnapshotCB*> listeners = getListeners();
        for (ISewStitchSnapshotCB* cb : listeners)
            cb->onStitchesChanged(stitches);
    }
    stitches->getOrigin(mStartX, mStartY);
    for (const SWCI::RcSewPatternStitchesPtr& list : stitches->getPatterns()) {
        if (!list)
            continue;
        if (CUICSewStitchSnapshotPattern* existing = findPattern(list->getPatternIndex())) {
            existing->setPatternStitches(list);
            continue;
        }
        auto* preview = new CUICSewStitchSnapshotPattern(this, list);
        // The list's own reference. Each way out of the list, such as removePattern or
        // clearPatterns, must release it once.
        preview->addRef();
        mPatterns.push_back(preview);
    }
    // With nothing to select, neither an index nor a place before the first pattern makes sense.
    if (mPatterns.empty()) {
        mSelectedIndex = -1;
        mBeforeFirst = false;
    }
    std::int32_t x = mStartX;
    std::int32_t y = mStartY;
    // Chains the patterns: x and y enter as this pattern's start and leave as its end, which is
    // the next one's start. From origin (0, 0), a first pattern ending at (0, 4000) makes the
    // second start there. The start must be set before the end is asked for.
    for (CUICSewStitchSnapshotPattern* p : mPatterns) {
        p->setStartPoint(x, y);
        p->getEndPoint(x, y);
    }
    notifyChanged();
}

void CUICSewStitchSnapshotCombination::onMessage(const SWCI::CMsgSWCStitchSnapShot& message)
{
    // The message's flag decides on a rebuild; a message without stitches changes nothing.
    if (const SWCI::RcSewCombinationStitchesPtr stitches = message.getStitches())
        setCombinationStitches(stitches, message.getFlag());
}

// The lighter notification for a changed selection: unlike notifyChanged it leaves the single
// previews alone, since their stitches are the same.
void CUICSewStitchSnapshotCombination::notifySelection()
{
    notifyListeners();
    if (mPatternPositionModel != nullptr)
        mPatternPositionModel->notifyListeners();
    if (mSelectedPatternModel != nullptr)
        mSelectedPatternModel->notifyListeners();
}

void CUICSewStitchSnapshotCombination::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter || !mSubscribed)
        return;
    const PARI::CVariant* v = valueOf(parameter);
    auto notifyValueAndSelected = [&] {
        notifyListeners();
        if (mSelectedPatternModel != nullptr)
            mSelectedPatternModel->notifyListeners();
    };
    switch (parameter->getId()) {
    case PARI::SEW_ELEMENT_PATTERN_INDEX: {
        // No readable value means no selection. The index is adopted without sending it on, and
        // one that select has already stored compares equal here, so the two do not answer each
        // other in a loop.
        const std::int32_t index = intOf(v).value_or(-1);
        if (index != mSelectedIndex) {
            mSelectedIndex = index;
            notifySelection();
        }
        break;
    }
    case PARI::SEW_ELEMENT_SEGMENT_INDEX:
    case PARI::SEW_SEGMENT_CURRENT_REPETITION: {
        // Both parameters are handled alike, so the reference picks the field to compare and
        // update. Unlike the pattern index, a missing value keeps the old number.
        std::int32_t& held
            = parameter->getId() == PARI::SEW_ELEMENT_SEGMENT_INDEX ? mCurrentSegmentIndex : mCurrentRepetition;
        if (const std::optional<std::int32_t> value = intOf(v); value && *value != held) {
            held = *value;
            notifyValueAndSelected();
        }
        break;
    }
    case PARI::SEW_ELEMENT_POINTER_INDEX:
        // The stitch index is the third element; a shorter vector, or a value of another type, is
        // ignored.
        if (v != nullptr && v->isIntVector() && v->getIntVector().size() >= 3
            && v->getIntVector()[2] != mCurrentStitchIndex) {
            mCurrentStitchIndex = v->getIntVector()[2];
            notifyValueAndSelected();
        }
        break;
    case PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE:
    case PARI::SEW_MACHINE_RANGE_X:
        if (v != nullptr)
            updateMinimumExtent();
        break;
    case PARI::SEW_MULTI_PATTERN_MOVE:
    case PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE:
        // These values are not stored here; the notification just makes listeners look again.
        notifyValueAndSelected();
        break;
    default:
        break;
    }
}

void CUICSewStitchSnapshotCombination::updateMinimumExtent()
{
    double m = 5.5;
    // The machine range is the distance between the parameter's limits, not its current value; if
    // either limit is missing, the default stays.
    if (const PARI::CParameterPtr range = PARI::getParameter(PARI::SEW_MACHINE_RANGE_X)) {
        const std::optional<double> lo = numberOf(range->getMinValue());
        const std::optional<double> hi = numberOf(range->getMaxValue());
        if (lo && hi)
            m = *hi - *lo;
    }
    double f = 5.5;
    const PARI::CParameterPtr footParameter = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE);
    // The foot width is the last element minus the first. A vector with one element gives 0 and so
    // ends at the smallest step below.
    if (const PARI::CVariant* foot = valueOf(footParameter);
        foot != nullptr && foot->isDoubleVector() && !foot->getDoubleVector().empty())
        f = foot->getDoubleVector().back() - foot->getDoubleVector().front();
    if (m <= 1)
        m = 5.5;
    const double d = std::min(m, f);
    // The narrower of the two widths is raised to one of three steps. A machine range of 9 with a
    // foot width of 7 gives 7, hence 9.0, and 9000 is set.
    const double extent = d <= 5.5 ? 5.5 : d <= 9 ? 9.0 : 11.0;
    if (setMinimumExtent(static_cast<std::int32_t>(std::lround(extent * 1000))))
        notifyChanged();
}

void CUICSewStitchSnapshotCombination::select(std::int32_t index)
{
    // State is complete before anyone is told: with the flag still set, selecting index 0 would
    // make the position model report -1.
    mBeforeFirst = false;
    mSelectedIndex = index;
    notifySelection();
    // Choosing one pattern ends the state in which all are selected.
    if (mAllSelectedModel != nullptr)
        mAllSelectedModel->setValue(0);
    // Sent last, when mSelectedIndex already holds the index, so that onMessage sees no change if
    // the parameter comes back.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(PARI::SEW_ELEMENT_PATTERN_INDEX, index);
}

// Does the first half of select: no parameter is sent and the all-patterns flag keeps its state.
void CUICSewStitchSnapshotCombination::showSelected(std::int32_t index)
{
    mBeforeFirst = false;
    mSelectedIndex = index;
    notifySelection();
}

void CUICSewStitchSnapshotCombination::setValue(float value)
{
    // NaN and infinities are refused, and the clamp keeps the casts below within the 32-bit range,
    // outside which they would be undefined.
    if (!std::isfinite(value))
        return;
    const double clamped = std::clamp<double>(value, INT32_MIN, INT32_MAX);
    if (static_cast<std::int32_t>(clamped) == mSelectedIndex)
        return;
    // Values past the end select the last pattern: with five patterns, 9 becomes 4. With none,
    // getMax is -1 and so is the selection.
    select(static_cast<std::int32_t>(std::min<double>(getMax(), clamped)));
}

void CUICSewStitchSnapshotCombination::clearPatterns()
{
    // The place before the first pattern survives clearing if the selection was not beyond pattern
    // 0, so it still holds when the list is filled again.
    if (mSelectedIndex > 0)
        mBeforeFirst = false;
    mSelectedIndex = 0;
    std::vector<CUICSewStitchSnapshotPattern*> old;
    old.swap(mPatterns);
    for (CUICSewStitchSnapshotPattern* p : old)
        p->release();
    notifyChanged();
}

void CUICSewStitchSnapshotCombination::removePattern(std::int32_t index)
{
    const std::int32_t max = static_cast<std::int32_t>(mPatterns.size()) - 1;
    // An index past the end returns before the send at the bottom; a negative one clears the list
    // and is sent on as it is.
    if (index > max)
        return;
    if (index < 0) {
        clearPatterns();
    } else if (max > 0) {
        // The selection follows its pattern when an earlier one goes, and steps back if it stood
        // on the last place. Of five patterns, with 3 selected, removing 1 gives 2; with 4
        // selected, removing 4 gives 3. If a selected middle pattern goes, the index stays and now
        // means the following one.
        if (mSelectedIndex >= 0 && (index < mSelectedIndex || mSelectedIndex == max))
            --mSelectedIndex;
        CUICSewStitchSnapshotPattern* gone = mPatterns[static_cast<std::size_t>(index)];
        mPatterns.erase(mPatterns.begin() + index);
        gone->release();
        notifySelection();
    } else {
        clearPatterns();
    }
    SWCI::CMsgSWCRemovePatternFromCombination::CMsgSWCRemovePatternFromCombinationSender::send(index);
}

void CUICSewStitchSnapshotCombination::onDriveStopped()
{
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        p->keepBalancedSegments(true);
}

void CUICSewStitchSnapshotCombination::notifyChanged()
{
    notifyListeners();
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        p->notifyChanged();
    if (mPatternPositionModel != nullptr)
        mPatternPositionModel->notifyListeners();
    if (mSelectedPatternModel != nullptr)
        mSelectedPatternModel->notifyListeners();
}

void CUICSewStitchSnapshotCombination::getExtents(
    std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY, bool balanced, bool flag)
{
    // The box begins as the start point, so it always contains it, and an empty combination yields
    // a box of no size there.
    minX = maxX = mStartX;
    minY = maxY = mStartY;
    for (CUICSewStitchSnapshotPattern* p : mPatterns) {
        // An empty pattern leaves the box as it is.
        std::int32_t x0 = minX;
        std::int32_t x1 = maxX;
        std::int32_t y0 = minY;
        std::int32_t y1 = maxY;
        p->getExtents(x0, x1, y0, y1, balanced, flag);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    }
}

void CUICSewStitchSnapshotCombination::getStitchPosition(
    std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t stitchIndex, std::int32_t& x, std::int32_t& y)
{
    // An unknown pattern index leaves the position at (0, 0).
    x = 0;
    y = 0;
    if (CUICSewStitchSnapshotPattern* p = findPattern(patternIndex))
        p->getStitchPosition(patternIndex, segmentIndex, stitchIndex, x, y);
}

bool CUICSewStitchSnapshotCombination::hasSidewayMotion()
{
    return std::any_of(
        mPatterns.begin(), mPatterns.end(), [](CUICSewStitchSnapshotPattern* p) { return p->hasSidewayMotion(); });
}

void CUICSewStitchSnapshotCombination::setUseDefaultLayer(bool useDefault)
{
    CUICSewStitchSnapshot::setUseDefaultLayer(useDefault);
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        p->setUseDefaultLayer(useDefault);
}

CStitchMapping CUICSewStitchSnapshotCombination::touchMapping(UIF::CUIFWidget& widget)
{
    // The view's stored mapping is the one its drawing used, so a touch meets what is visible
    // there.
    if (CUICSewStitchView* view = CUICSewStitchView::findView(widget.getName()))
        return view->mapping;
    CStitchMapping mapping;
    computeMapping(widget, mapping);
    return mapping;
}

void CUICSewStitchSnapshotCombination::endVector(std::int32_t& x, std::int32_t& y)
{
    x = 0;
    y = 0;
    // Without patterns the vector stays (0, 0), and repeated passes would not move.
    if (mPatterns.empty())
        return;
    mPatterns.back()->getEndPoint(x, y, true);
    // Measured from the combination's start, so that each pass of the
    // repeated display goes on where the one before ended.
    x -= mStartX;
    y -= mStartY;
}

// Decides whether the drawing is limited to the selected pattern. single is changed only in the
// length control branch, where it becomes true; otherwise the caller's value stands. An unknown
// combination mode counts as wanting every pattern.
bool CUICSewStitchSnapshotCombination::onlySelectedWanted(std::uint16_t style, bool& single)
{
    if ((style & PreviewStyle::kDetail) == 0)
        return false;
    if (readInt(PARI::SEW_LENGTH_CONTROL_MODE)) {
        single = true;
        return true;
    }
    const std::optional<bool> combination = readBool(PARI::SEW_MODE_IS_COMBINATION);
    return combination && !*combination;
}

void CUICSewStitchSnapshotCombination::drawSelectedBand(
    UIF::CUIFWidget& widget, const CStitchMapping& mapping, TColour colour)
{
    CUICSewStitchSnapshotPattern* selected
        = mSelectedIndex >= 0 ? getPatternAt(static_cast<std::size_t>(mSelectedIndex)) : nullptr;
    PegScreen* screen = PegThing::screen();
    // The band marks rows, so it is drawn only in widgets that are taller than wide.
    if (selected == nullptr || screen == nullptr || widget.getWidth() >= widget.getHeight())
        return;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    selected->getExtentsFromStart(x0, x1, y0, y1, false, true);
    // Only the rows of the two corners matter, as the band spans the full widget width. Since the
    // mapping may turn the y axis round, min and max order them below.
    const int a = mapping.toScreen(x0, y0).y;
    const int b = mapping.toScreen(x1, y1).y;
    if (a == b)
        return;
    const PegRect r = widget.outerRect();
    screen->rectangle(
        PegRect(r.left, std::min(a, b), r.right, std::max(a, b)), PegColor(colour, colour, PegColor::fill), 0);
}

void CUICSewStitchSnapshotCombination::drawBalancedChain(
    bool single, const std::function<void(CUICSewStitchSnapshotPattern&)>& drawOne)
{
    std::int32_t x = mStartX;
    std::int32_t y = mStartY;
    for (CUICSewStitchSnapshotPattern* p : mPatterns) {
        std::int32_t ownX = 0;
        std::int32_t ownY = 0;
        // The stored start belongs to the normal chain from setCombinationStitches. It is replaced
        // just for this drawing and put back at the end of the step, so that extents and touches
        // keep their positions.
        p->getStartPoint(ownX, ownY);
        p->setStartPoint(x, y);
        drawOne(*p);
        CUICSewStitchSnapshotPattern::TPoints points;
        // Built while the shifted start is in force; the last point is where the next pattern
        // begins.
        p->buildPoints(1, single, x, y, points);
        if (!points.empty()) {
            x = points.back().x;
            y = points.back().y;
        }
        p->setStartPoint(ownX, ownY);
    }
}

// The mapping must be the very object drawOne draws with, as moving it is what separates the
// passes. It is left moved by count vectors, so callers hand in a copy or restore it.
void CUICSewStitchSnapshotCombination::drawRepeated(
    CStitchMapping& mapping, std::int32_t count, const std::function<void(CUICSewStitchSnapshotPattern&)>& drawOne)
{
    std::int32_t ex = 0;
    std::int32_t ey = 0;
    endVector(ex, ey);
    for (std::int32_t pass = 0; pass < count; ++pass) {
        for (CUICSewStitchSnapshotPattern* p : mPatterns)
            drawOne(*p);
        // Lowering the source origin shifts the next pass on by one end vector. With an end vector
        // of (0, 4000) and sourceY 0, the passes use 0, -4000 and -8000. The 64-bit step and the
        // clamp prevent overflow.
        mapping.sourceX = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t(mapping.sourceX) - ex, INT32_MIN, INT32_MAX));
        mapping.sourceY = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t(mapping.sourceY) - ey, INT32_MIN, INT32_MAX));
    }
}

void CUICSewStitchSnapshotCombination::drawStitches(const CStitchMapping& mapping, UIF::CUIFWidget& widget, bool single)
{
    const std::uint16_t style = widget.getStyle();
    // Must come first, because it may change single, which all the branches below use.
    const bool onlySelected = onlySelectedWanted(style, single);
    // Drawn before the stitches so that they lie on top of the band.
    if ((style & PreviewStyle::kDetail) != 0 && (style & PreviewStyle::kSelectionBand) != 0)
        drawSelectedBand(widget, mapping, rgb(50, 50, 255, 120));
    if ((style & PreviewStyle::kRepeated) != 0) {
        std::int32_t ex = 0;
        std::int32_t ey = 0;
        endVector(ex, ey);
        // Four passes are usual, but one is enough when a pattern of type 29 is present and the
        // end lies more than 3000 sideways: an ex of 3500 gives one pass, 3000 still four. The
        // 64-bit abs also holds for the smallest 32-bit value.
        const bool sideways29 = std::abs(std::int64_t(ex)) > 3000
            && std::any_of(mPatterns.begin(), mPatterns.end(),
                [](CUICSewStitchSnapshotPattern* p) { return p->getPatternType() == 29; });
        // The caller's mapping is const and drawRepeated moves the one it gets. The lambda refers
        // to this copy, so it sees every move.
        CStitchMapping copy = mapping;
        drawRepeated(
            copy, sideways29 ? 1 : 4, [&](CUICSewStitchSnapshotPattern& p) { p.drawStitches(copy, widget, single); });
        // The styles have an order: repeated wins over balanced, and both draw all patterns even
        // if only the selected one was wanted.
        return;
    }
    if ((style & PreviewStyle::kBalanced) != 0) {
        drawBalancedChain(single, [&](CUICSewStitchSnapshotPattern& p) { p.drawStitches(mapping, widget, single); });
        return;
    }
    if (onlySelected) {
        // A selection outside the list draws nothing.
        if (mSelectedIndex >= 0 && static_cast<std::size_t>(mSelectedIndex) < mPatterns.size())
            mPatterns[static_cast<std::size_t>(mSelectedIndex)]->drawStitches(mapping, widget, single);
        return;
    }
    for (CUICSewStitchSnapshotPattern* p : mPatterns)
        p->drawStitches(mapping, widget, single);
}

void CUICSewStitchSnapshotCombination::drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view)
{
    if (view.highlightMode == 2 && view.highlightColour)
        drawSelectedBand(widget, view.mapping, *view.highlightColour);
    auto drawOne = [&](CUICSewStitchSnapshotPattern& p) { p.drawInView(widget, view); };
    // Counts of 0 and 1 both mean one pass. The balanced chain applies only here; a repeated view
    // ignores it.
    if (view.repeatCount < 2) {
        if (view.balanced)
            drawBalancedChain(true, drawOne);
        else
            for (CUICSewStitchSnapshotPattern* p : mPatterns)
                drawOne(*p);
        return;
    }
    // drawOne reads view.mapping, so the view's own mapping has to move during the passes. It is
    // restored afterwards because touchMapping hands it out for later touches.
    const CStitchMapping kept = view.mapping;
    drawRepeated(view.mapping, view.repeatCount, drawOne);
    view.mapping = kept;
}

// ---- the parts factory

IUICSewStitchSnapshotCombination* CUICSewStitchSnapshotPartsFactory::createCombinationSnapshot(CUICSewControl&)
{
    // Returned without a reference: the owner deletes it, and destroyUnreferenced is empty so that
    // a last release does not.
    return new CUICSewStitchSnapshotCombination();
}

IUICSewModelHistory* CUICSewStitchSnapshotPartsFactory::createHistory(CUICSewControl& control)
{
    auto* history = new CUICSewModelHistory(&control);
    // Unlike the combination, the history is handed over with one reference already taken, which
    // the caller has to give back.
    history->addRef();
    return history;
}

CUICSewStitchSnapshotPartsFactory& CUICSewStitchSnapshotPartsFactory::getInstance()
{
    // Built on the first call and then shared; the language guarantees a single initialisation
    // even with several threads.
    static CUICSewStitchSnapshotPartsFactory factory;
    return factory;
}

} // namespace UICSew
