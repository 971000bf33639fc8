/*
 * Stores a pattern's changed offset and makes the connecting patterns on both sides of it match.
 * evaluate() clears the result indexes and calls applyPatternOffsetChange(), which takes the moved
 * pattern from the processor's iterator, lets insertConnectingPatterns() fill in absent
 * neighbours, and then either removes them again at offset zero or gives them a length and an
 * angle. preProcess() only refreshes connecting patterns that exist, and mayRemove() shifts the
 * offsets of a pattern about to go onto its successor. Patterns are addressed by index all
 * through, so each insertion or removal moves the indexes behind it and the later steps depend on
 * that order. The constructor and destructor switch the tree editor's combination and switch it
 * back.
 */
#include "usp/usp/cswceditorconnectingstitches.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccombinationsupplier.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/istitchmanager.h"

#include <cmath>

namespace USP {

namespace {
    // Compared with SEW_PATTERN_TYPE. isConnecting() in the header holds the same number as a
    // literal, so both must change together.
    constexpr std::int32_t kConnecting = 44;
    // The kind that bounds a run of patterns for the find methods: findEndPattern() stops on it
    // and findNextSewnPattern() turns back in front of it.
    constexpr std::int32_t kTurn = 35;

    // Null stands for an absent parameter, an absent value and a value of type 0 alike, so callers
    // need a single test.
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    // An absent pattern, property or value reads as 0, the same as a pattern at home.
    std::int32_t offsetOf(const RcElementPtr& pattern, PARI::PARAM_ID id)
    {
        const PARI::CVariant* value = pattern ? valueOf(pattern->getProperty(id)) : nullptr;
        return value != nullptr ? value->getInt() : 0;
    }

    // The Temp value handed back to the pattern, when it carries the id.
    void setOffset(const RcElementPtr& pattern, PARI::PARAM_ID id, std::int32_t value)
    {
        const PARI::CParameterPtr parameter = pattern ? pattern->getProperty(id) : PARI::CParameterPtr();
        if (!parameter)
            return;
        parameter->setTempInt(value);
        pattern->addPropertyParameter(parameter.get());
    }

    // Only the two position offsets go to zero; the balance offsets keep their values.
    void setOffsetsHome(const RcElementPtr& pattern)
    {
        setOffset(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
        setOffset(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
    }
} // namespace

// The editor's own combination is remembered before the switch to the supplier's one. After the
// switch it could no longer be asked for, and the destructor would have nothing to put back. The
// helper gets it as current element too, which is where getReferenceX() reads its X.
CSwcEditorConnectingStitches::CSwcEditorConnectingStitches(
    CSwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
    : CSwcEditor(supplier, manager, root)
{
    IElementTreeEditor* editor = mHelper->getEditor();
    if (editor != nullptr) {
        mKept = editor->getCombination();
        mHelper->setCurrentElement(mKept);
        if (supplier != nullptr && supplier->getCombination().get() != mKept.get())
            editor->setCombination(supplier->getCombination());
    }
}

// Puts the remembered combination back, unless the editor already holds it.
CSwcEditorConnectingStitches::~CSwcEditorConnectingStitches()
{
    IElementTreeEditor* editor = mHelper->getEditor();
    if (editor != nullptr && editor->getCombination().get() != mKept.get())
        editor->setCombination(mKept);
}

// Counted anew on each call, so the number is right after an insertion or removal; a count held in
// a local variable is not.
std::int32_t CSwcEditorConnectingStitches::patternCount() const
{
    const RcElementPtr combination = mHelper->getCombination();
    return combination ? combination->getChildCount() : 0;
}

// Gives -1 for a negative index, an absent pattern or a pattern without a type. The callers can
// therefore ask for index - 1 at the front without a check of their own.
std::int32_t CSwcEditorConnectingStitches::kindAt(std::int32_t index) const
{
    const RcElementPtr pattern = index >= 0 ? mHelper->getPattern(index) : RcElementPtr();
    const PARI::CVariant* kind = pattern ? valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE)) : nullptr;
    return kind != nullptr ? kind->getInt() : -1;
}

RcElementPtr CSwcEditorConnectingStitches::createConnectingPattern()
{
    return mStitchManager != nullptr ? mStitchManager->createConnectingPattern() : RcElementPtr();
}

// Moves the index to the pattern that follows in sewing order, treating the run as closed on
// itself: behind the last pattern comes the first again. The result only tells whether a turn was
// met while walking back, so callers read the index and ignore the result.
bool CSwcEditorConnectingStitches::findNextSewnPattern(std::int32_t& index) const
{
    const std::int32_t n = patternCount();
    if (index < 0 || index >= n)
        return false;
    bool wrap = false;
    bool found = false;
    // Starts as true so that a first step onto an absent pattern ends the search.
    bool stop = true;
    // The pass limit ends the search when no pattern on the way is of a kind that stops it.
    for (std::int32_t pass = 0; pass <= n; ++pass) {
        if (kindAt(index + 1) == kTurn)
            wrap = true;
        // At the end of a run the index walks back to the turn before it, or to the front. With
        // kinds 1, 35, 1, 1 and index 3 it goes back to the 35 at 1; the next pass steps on to 2
        // and stops there.
        if (index == n - 1 || wrap) {
            for (;;) {
                if (kindAt(index) == kTurn) {
                    found = true;
                    break;
                }
                --index;
                if (index <= 0)
                    break;
            }
        } else {
            ++index;
        }
        if (mHelper->getPattern(index)) {
            const std::int32_t kind = kindAt(index);
            // Kind 44 is not among the skipped ones, so the search also stops on a connecting
            // pattern. preparePatternRemoval() tests for that and searches once more.
            stop = kind != 31 && kind != 32 && kind != kTurn;
        }
        if (stop)
            break;
    }
    return found;
}

// Without a turn the index is left at the pattern count, one past the last.
// insertConnectingPatterns() uses that as the place to append.
bool CSwcEditorConnectingStitches::findEndPattern(std::int32_t& index) const
{
    const std::int32_t n = patternCount();
    if (index < 0 || index >= n)
        return false;
    for (; index < n; ++index) {
        if (kindAt(index) == kTurn)
            return true;
    }
    return false;
}

// False is no failure here: the answer is in the index. Normally it goes one back. At the front,
// or right behind a turn, it runs forward to the closing turn or the last pattern instead. With
// kinds 1, 1, 44 and index 0 it arrives at 2.
bool CSwcEditorConnectingStitches::findPrecedingPattern(std::int32_t& index) const
{
    const std::int32_t n = patternCount();
    if (index < 0 || index >= n)
        return false;
    if (index > 0 && kindAt(index - 1) != kTurn) {
        --index;
        return false;
    }
    for (; index < n - 1; ++index) {
        if (kindAt(index) == kTurn)
            return true;
    }
    return kindAt(index) == kTurn;
}

void CSwcEditorConnectingStitches::updateConnectingPattern(std::int32_t offsetX, std::int32_t offsetY,
    const RcElementPtr& connecting, std::int32_t balanceX, std::int32_t balanceY, bool withBalance)
{
    if (!connecting)
        return;
    const double x = offsetX / 1000.0;
    const double y = offsetY / 1000.0;
    // The balance is added to the offset before length and angle are taken. Offset (3000, 4000)
    // alone gives length 5; with balance (3000, 4000) it becomes (6, 8) and length 10.
    const double bx = withBalance ? balanceX / 1000.0 + x : x;
    const double by = withBalance ? balanceY / 1000.0 + y : y;
    const double length = std::sqrt(x * x + y * y);
    const double angle = CSwcEditorHelper::getDirection(x, y);
    const double balancedLength = std::sqrt(bx * bx + by * by);
    const double balancedAngle = CSwcEditorHelper::getDirection(bx, by);
    // The length is kept by the first segment, the angle by the pattern itself. Each is written
    // only where its property exists, independently of the other.
    const RcElementPtr segment = connecting->getChildByNumber(0);
    if (const PARI::CParameterPtr amount
        = segment ? segment->getProperty(PARI::SEW_MM_COUNTER_AMOUNT) : PARI::CParameterPtr()) {
        amount->setTempFloat(static_cast<float>(balancedLength));
        // The Temp value carries the balance and the default does not, so the plain length of 5
        // stays readable beside the balanced 10.
        amount->setDefaultValue(new PARI::CVariant(static_cast<float>(length)));
        segment->addPropertyParameter(amount.get());
    }
    if (const PARI::CParameterPtr direction = connecting->getProperty(PARI::SEW_PATTERN_ORIENTATION_ANGLE)) {
        direction->setTempFloat(static_cast<float>(balancedAngle));
        direction->setDefaultValue(new PARI::CVariant(static_cast<float>(angle)));
        connecting->addPropertyParameter(direction.get());
    }
}

// The pattern index goes in and out, since an insertion in front of the pattern moves it by one.
// For a, b with index 1 the result is a, c, b, c, where c is connecting: the index becomes 2,
// leading 1 and trailing 3. If the index already names a connecting pattern, nothing is inserted
// and leading and trailing stay as they were.
bool CSwcEditorConnectingStitches::insertConnectingPatterns(const RcElementPtr& combination, std::int32_t& leading,
    std::int32_t& pattern, std::int32_t& trailing, bool severalPatterns)
{
    if (!combination || pattern < 0 || !combination->getChildByNumber(pattern))
        return false;
    if (isConnecting(pattern))
        return true;
    const std::int32_t n = combination->getChildCount();
    if (pattern > 0 && pattern < n && !isConnecting(pattern - 1)) {
        if (const RcElementPtr made = createConnectingPattern()) {
            mSupplier->addElement(made, pattern);
            ++pattern;
        }
    } else if (pattern == 0 && !isConnecting(combination->getChildCount() - 1)) {
        // The first pattern has its predecessor at the end of the run, so the connecting pattern
        // goes in front of the first turn, or behind the last pattern when there is no turn. The
        // index is not counted up here.
        if (const RcElementPtr made = createConnectingPattern()) {
            std::int32_t end = 0;
            findEndPattern(end);
            mSupplier->addElement(made, end);
        }
    }
    // When several patterns move together, no connecting pattern is wanted behind this one, and
    // trailing is not set either.
    if (!severalPatterns && !isConnecting(pattern + 1)) {
        if (const RcElementPtr made = createConnectingPattern())
            mSupplier->addElement(made, pattern + 1);
    }
    // q is the position just behind the leading connecting pattern: the pattern itself, or the end
    // of the run for the first pattern.
    std::int32_t q = pattern;
    if (pattern == 0)
        findEndPattern(q);
    if (isConnecting(q - 1))
        leading = q - 1;
    if (!severalPatterns && pattern + 1 < combination->getChildCount() && isConnecting(pattern + 1))
        trailing = pattern + 1;
    return true;
}

bool CSwcEditorConnectingStitches::applyPatternOffsetChange(
    PARI::CParameterPtr& changed, bool& countChanged, std::int32_t& leading, std::int32_t& trailing)
{
    const PARI::CVariant* changedValue = valueOf(changed);
    if (changedValue == nullptr)
        return false;
    CProcessor* processor = mHelper->getParameterAccess();
    const PARI::CVariant* multi
        = processor != nullptr ? valueOf(processor->getControlInputParameter(PARI::SEW_MULTI_PATTERN_MOVE)) : nullptr;
    const bool several = multi != nullptr && multi->getBool();
    // The moved pattern is the one the processor's iterator stands on. Without a processor p stays
    // -1 and no pattern is taken as moved.
    std::int32_t p = -1, s = -1, a = -1;
    if (processor != nullptr)
        processor->getIterator().getPosition(p, s, a);
    const RcElementPtr combination = mHelper->getCombination();
    // Counted before anything is inserted, for the comparison at the end.
    const std::int32_t n0 = patternCount();
    const RcElementPtr moved = p >= 0 ? mHelper->getPattern(p) : RcElementPtr();
    std::int32_t offsetX = 0, offsetY = 0, balanceX = 0, balanceY = 0, dX = 0, dY = 0;
    if (moved) {
        offsetX = offsetOf(moved, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        offsetY = offsetOf(moved, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        balanceX = offsetOf(moved, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
        balanceY = offsetOf(moved, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
        // Only a change of X or Y gives a difference. An X going from 500 to 800 makes dX 300; a
        // balance change leaves dX and dY at 0, so the following pattern's offsets keep their
        // values.
        const std::int32_t v = changedValue->getInt();
        switch (changed->getId()) {
        case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
            dX = v - offsetX;
            offsetX = v;
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
            dY = v - offsetY;
            offsetY = v;
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
            balanceX = v;
            break;
        case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
            balanceY = v;
            break;
        default:
            break;
        }
        if (changed->getId() == PARI::SEW_CHANGE_PATTERN_OFFSET_X || changed->getId() == PARI::SEW_CHANGE_PATTERN_OFFSET_Y
            || changed->getId() == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X
            || changed->getId() == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y)
            setOffset(moved, changed->getId(), v);
    }
    // Runs for a return home as well, because it also finds the leading and trailing indexes that
    // the removal below needs. It may move p, so select is taken afterwards.
    insertConnectingPatterns(combination, leading, p, trailing, several);
    std::int32_t select = p;
    const bool home = offsetX == 0 && offsetY == 0;
    if (home) {
        setOffsetsHome(mHelper->getPattern(p));
        if (!several) {
            std::int32_t index = p;
            // A search can stop on a pattern without offset properties, such as a connecting one,
            // so it goes on from there for at most five steps.
            for (std::int32_t step = 0; step < 5; ++step) {
                findNextSewnPattern(index);
                const RcElementPtr next = mHelper->getPattern(index);
                if (next && next->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)
                    && next->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)) {
                    setOffsetsHome(next);
                    break;
                }
            }
        }
    }
    if (leading >= 0) {
        if (home) {
            mSupplier->removePattern(leading);
            // Removing a pattern in front of p moves all later indexes down: with leading 1, p 2
            // and trailing 3, trailing becomes 2 and select 1. A leading pattern at the end of the
            // run lies behind p and does not shift it.
            if (leading < p) {
                if (trailing > 0)
                    --trailing;
                if (p >= 1)
                    --select;
            }
        } else {
            updateConnectingPattern(offsetX, offsetY, mHelper->getPattern(leading), balanceX, balanceY, true);
        }
    }
    if (trailing >= 0) {
        if (home) {
            mSupplier->removePattern(trailing);
            // After the removal the same index names the pattern that followed the connecting one.
            setOffsetsHome(mHelper->getPattern(trailing));
        } else if (!several) {
            // The follower is moved by the opposite amount: a dX of 300 takes 300 off its X
            // offset, so it stays where it was.
            dX = -dX;
            dY = -dY;
            std::int32_t index = trailing;
            findNextSewnPattern(index);
            const RcElementPtr next = mHelper->getPattern(index);
            if (next) {
                const std::int32_t nx = offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X) + dX;
                const std::int32_t ny = offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y) + dY;
                setOffset(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, nx);
                setOffset(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, ny);
                // Read back instead of using nx and ny, because setOffset() writes nothing to a
                // pattern that lacks the property.
                updateConnectingPattern(offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X),
                    offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y), mHelper->getPattern(trailing), 0, 0, false);
            }
        }
    }
    changed = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(select)));
    // Only the totals are compared, so an insertion and a removal that cancel out count as no
    // change.
    countChanged = patternCount() != n0;
    return false;
}

// Inserts and removes nothing and leaves the offsets alone. The balance is not applied here, so
// the Temp and default values come out equal.
bool CSwcEditorConnectingStitches::updateAllConnectingPatterns(const RcElementPtr& combination)
{
    if (!combination)
        return true;
    const std::int32_t n = combination->getChildCount();
    for (std::int32_t i = 0; i < n; ++i) {
        const RcElementPtr pattern = combination->getChildByNumber(i);
        if (!pattern->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)
            && !pattern->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y))
            continue;
        const std::int32_t x = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
        const std::int32_t y = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
        if (x == 0 && y == 0)
            continue;
        // The first pattern's predecessor is the last one, as the sequence closes on itself.
        const RcElementPtr before = combination->getChildByNumber(i == 0 ? n - 1 : i - 1);
        const PARI::CVariant* kind = before ? valueOf(before->getProperty(PARI::SEW_PATTERN_TYPE)) : nullptr;
        if (kind != nullptr && kind->getInt() == kConnecting)
            updateConnectingPattern(x, y, before, 0, 0, false);
    }
    return true;
}

// Must run while the pattern is still in the combination, since its offsets and neighbours are
// read by index. The result is true in every case.
bool CSwcEditorConnectingStitches::preparePatternRemoval(std::int32_t pattern, std::int32_t& connecting)
{
    const RcElementPtr removed = mHelper->getPattern(pattern);
    if (!removed)
        return true;
    // When the connecting pattern itself goes, its follower returns home.
    if (isConnecting(pattern)) {
        std::int32_t index = pattern;
        findNextSewnPattern(index);
        setOffsetsHome(mHelper->getPattern(index));
        return true;
    }
    std::int32_t k = pattern;
    findPrecedingPattern(k);
    std::int32_t c = isConnecting(k) ? k : -1;
    const std::int32_t x = offsetOf(removed, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    const std::int32_t y = offsetOf(removed, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    std::int32_t j = pattern;
    findNextSewnPattern(j);
    // With a connecting pattern on the far side, the one in front is reported through connecting
    // and the far one stays to be updated. Otherwise the one in front takes over the join to the
    // follower.
    if (isConnecting(j)) {
        connecting = c;
        c = j;
        findNextSewnPattern(j);
    }
    const RcElementPtr next = mHelper->getPattern(j);
    if (!next)
        return true;
    // The follower inherits the removed offsets: 500 on the removed pattern and -500 on the next
    // add up to 0.
    setOffset(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X, offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X) + x);
    setOffset(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y) + y);
    if (c >= 0)
        updateConnectingPattern(offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_X),
            offsetOf(next, PARI::SEW_CHANGE_PATTERN_OFFSET_Y), mHelper->getPattern(c), 0, 0, false);
    return true;
}

bool CSwcEditorConnectingStitches::evaluate(
    PARI::CParameterPtr& parameter, bool& reselect, std::int32_t& first, std::int32_t& second)
{
    // applyPatternOffsetChange() tests these for >= 0 and sets them only when it finds a
    // connecting pattern, so they must start at -1.
    first = -1;
    second = -1;
    reselect = false;
    return applyPatternOffsetChange(parameter, reselect, first, second);
}

} // namespace USP
