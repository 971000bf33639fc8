// The pattern's property checks: the groups of properties that only work
// together, repaired where a default helps and reported to the designer.

#include "usp/usp/cpattern.h"

#include "parameters/pari/paramids.h"
#include "usp/usp/caction.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/patternvalues.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace USP {

using namespace patternvalues;

namespace {

    // Cuts the text at each comma and keeps empty pieces, so n commas give n + 1 parts: "A,,B"
    // yields "A", "" and "B", and an empty text yields one empty part. Callers have to skip the
    // empty parts themselves.
    std::vector<std::string> splitAtCommas(const std::string& text)
    {
        std::vector<std::string> parts;
        std::string::size_type from = 0;
        for (;;) {
            const std::string::size_type comma = text.find(',', from);
            parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                return parts;
            // After a trailing comma this equals the text's length, which find and substr both
            // accept. The last pass then adds an empty part and returns.
            from = comma + 1;
        }
    }

    // Strips spaces only; tabs and line breaks stay. For "  1A " the first non-space is at 2 and
    // the last at 3, so two characters are copied.
    std::string trimmed(const std::string& text)
    {
        const std::string::size_type first = text.find_first_not_of(' ');
        // A blank text has to leave here, because the length computed below relies on a non-space
        // character being found.
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    std::string upper(std::string text)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char can hold for non-ASCII text.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

    // Returns a borrowed pointer into the parameter's variant, or null when the handle is empty,
    // there is no value, or the value isn't a string. An empty string still gives a non-null
    // pointer, so callers test for that separately.
    const std::string* textOf(const PARI::CParameterPtr& parameter)
    {
        if (!parameter.hasValue())
            return nullptr;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && value->isString() ? &value->getString() : nullptr;
    }

} // namespace

// Gives an offset balance pattern its X and Y balance properties, each starting at 0 with a range
// of -1000000 to 1000000. The two are tested separately, so an axis that is already set keeps its
// value while the other is filled in.
void CPattern::addDefaultProperties()
{
    if (!isOffsetBalancePattern())
        return;
    for (PARI::PARAM_ID id : { PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y }) {
        if (!hasProperty(id))
            addPropertyParameter(makeInt(id, 0, -1000000, 1000000).get());
    }
}

// Runs the group checks in turn. Only three things make the result false: the base class check, a
// pattern without segments, and a failed directional tension check. The other checks return
// nothing; they report warnings or change properties without affecting the result.
bool CPattern::checkValues()
{
    // Kept in a variable instead of returning at once, so that a failure here doesn't suppress the
    // reports of the checks below.
    const bool base = AAdvancedElement::checkValues();
    // A pattern without children ends here, so the group checks below can count on at least one
    // segment.
    if (getChildCount() == 0) {
        std::string title;
        getTitle(title);
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorPatternSegmentCount, title.c_str());
        return false;
    }
    // Stays true when the directional tension strategy isn't set, since the orientation angle is
    // then not required.
    bool directional = true;
    if (hasProperty(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING))
        directional = checkNeededProperty(
            PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, PARI::SEW_PATTERN_ORIENTATION_ANGLE, false);
    std::string info;
    getElementInfo(info);
    // This check and the next three run before checkTapering, so they judge the segments without
    // the defaults that it adds.
    checkLengthMeasurement(info);
    checkStitchCounter(info);
    checkMmCounter(info);
    checkManualMode(info);
    checkTapering(info);
    // The sideways motion property is dropped only when its value can be read, is non-zero, and
    // the pattern has no fabric feed in X. A property with value 0 stays in place.
    double sideways = 0.0;
    if (valueOf(getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION), sideways) && sideways != 0.0 && !hasFabricFeedX())
        removePropertyParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    checkCuttingSpace(info);
    normalisePresserFootAlternatives();
    return base && directional;
}

// Checks what an active length measurement relies on: a length control mode, an initial width, and
// segments that carry the measured length and the change marker. It only warns and repairs
// nothing.
void CPattern::checkLengthMeasurement(const std::string& info)
{
    if (!hasProperty(PARI::SEW_LMS_IS_ACTIVE))
        return;
    IErrorManager* errors = getErrorManager();
    // Without an error manager the warnings are dropped silently, while the loops and tests still
    // run. The other checks use the same kind of helper.
    const auto warn = [&](const std::string& text) {
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, PARI::SEW_LMS_IS_ACTIVE, text.c_str());
    };
    if (!findProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        warn(info + "\r\nThis property needs " + nameOf(PARI::SEW_LENGTH_CONTROL_MODE) + " in the Combination as well");
    if (!hasProperty(PARI::SEW_PATTERN_INITIAL_WIDTH))
        warn("\r\nThis property needs " + nameOf(PARI::SEW_PATTERN_INITIAL_WIDTH)
            + " in the Pattern as well. Otherwise the pattern with can't be set.\r\n" + info);
    // The three flags tell apart "present somewhere" and "present together". With the length on
    // segment 0 and the change on segment 1, anyLength and anyChange are true but changeWithLength
    // is false, so only the last warning below is raised.
    bool anyLength = false;
    bool anyChange = false;
    bool changeWithLength = false;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment == nullptr)
            continue;
        const bool length = segment->hasProperty(PARI::SEW_LMS_CURRENT_LENGTH);
        const bool change = segment->hasProperty(PARI::SEW_SEGMENT_CHANGE);
        anyLength = anyLength || length;
        anyChange = anyChange || change;
        changeWithLength = changeWithLength || (change && length);
    }
    if (!anyLength)
        warn("\r\nThis property needs at least one " + nameOf(PARI::SEW_LMS_CURRENT_LENGTH)
            + " in one Segment as well. Otherwise the length measure system can't work.\r\n" + info);
    if (!anyChange)
        warn("\r\nThis property needs at least one " + nameOf(PARI::SEW_SEGMENT_CHANGE)
            + " in one Segment as well. Otherwise the recording can't be finished.\r\n" + info);
    // Tested only when a change exists, because its absence has already been reported above. If a
    // change exists but no length does, both the first and this last segment warning appear.
    if (anyChange && !changeWithLength)
        warn("\r\n --> property " + nameOf(PARI::SEW_SEGMENT_CHANGE) + " found but property "
            + nameOf(PARI::SEW_LMS_CURRENT_LENGTH)
            + " missing. It must be in the same segment to hold the recorded length.\r\n" + info);
}

// Checks the companions of an active stitch counter. Besides warning, it makes one repair: a skip
// property found in the first segment is also put on the last action of later short segments.
void CPattern::checkStitchCounter(const std::string& info)
{
    if (!hasProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE))
        return;
    IErrorManager* errors = getErrorManager();
    const auto warn = [&](PARI::PARAM_ID id, const std::string& text) {
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, id, text.c_str());
    };
    if (!findProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        warn(PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
            info + "\r\nThis property needs " + nameOf(PARI::SEW_LENGTH_CONTROL_MODE)
                + " in the Combination as well\r\n");
    // Unlike the length measurement check, a missing initial width matters here only if the
    // pattern has an X reference.
    if (!hasProperty(PARI::SEW_PATTERN_INITIAL_WIDTH) && hasReferenceX())
        warn(PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
            "\r\nThis property needs " + nameOf(PARI::SEW_PATTERN_INITIAL_WIDTH)
                + " in the Pattern as well. Otherwise the pattern with can't be set.\r\n" + info);
    // Filled while segment 0 is visited and read for the later ones, so the loop has to run in
    // ascending order. It stays empty if no action of segment 0 has the property, and then nothing
    // is passed on.
    PARI::CParameterPtr skip;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        AElement* segment = getChildByNumber(i).get();
        if (segment == nullptr)
            continue;
        const std::int32_t actions = segment->getChildCount();
        if (i == 0) {
            // Stops at the first action that has the property; later actions of this segment are
            // not looked at.
            for (std::int32_t k = 0; k < actions && !skip; ++k) {
                if (const RcElementPtr action = segment->getChildByNumber(k))
                    skip = action->getProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC);
            }
        } else if (actions <= 3 && skip && actions > 0) {
            // Reached only for segments with one to three actions; one with four or more is left
            // alone. An existing skip property on the last action is kept, and a warning is given
            // only when one was added.
            const RcElementPtr last = segment->getChildByNumber(actions - 1);
            if (last && !last->hasProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC)) {
                last->addPropertyParameter(skip.get());
                warn(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC,
                    "\r\n -->  We have a pattern with stitch counter function\r\nand on this short segment is "
                    "SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC set\r\nWe need this property in the finish "
                    "segment on the last action as well!!!  \r\n"
                        + info);
            }
        }
        if (segment->hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) && !segment->hasProperty(PARI::SEW_SEGMENT_CHANGE))
            warn(PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                "\r\n -->  " + nameOf(PARI::SEW_STITCH_COUNTER_AMOUNT) + " without " + nameOf(PARI::SEW_SEGMENT_CHANGE)
                    + " found.\r\nThe " + nameOf(PARI::SEW_SEGMENT_CHANGE)
                    + " is needed to program the counted stitches into " + nameOf(PARI::SEW_STITCH_COUNTER_AMOUNT)
                    + "\r\n" + info);
    }
}

// Checks the companions of an active millimetre counter, warning only. Patterns whose type can't
// be read, or whose type is 44, are skipped entirely.
void CPattern::checkMmCounter(const std::string& info)
{
    double type = 0.0;
    if (!hasProperty(PARI::SEW_MM_COUNTER_IS_ACTIVE) || !valueOf(getProperty(PARI::SEW_PATTERN_TYPE), type)
        || type == 44.0)
        return;
    IErrorManager* errors = getErrorManager();
    const auto warn = [&](const std::string& text) {
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, PARI::SEW_MM_COUNTER_IS_ACTIVE, text.c_str());
    };
    if (!findProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        warn(info + "  This property needs " + nameOf(PARI::SEW_LENGTH_CONTROL_MODE) + " in the Combination as well");
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment != nullptr && segment->hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)
            && !segment->hasProperty(PARI::SEW_SEGMENT_CHANGE))
            warn("\r\n -->  " + nameOf(PARI::SEW_MM_COUNTER_AMOUNT) + " without " + nameOf(PARI::SEW_SEGMENT_CHANGE)
                + " found.\r\nThe " + nameOf(PARI::SEW_SEGMENT_CHANGE)
                + " is needed to program the measured mm amount into " + nameOf(PARI::SEW_MM_COUNTER_AMOUNT) + "\r\n"
                + info);
    }
}

// Manual mode needs the change marker on every segment, not just on one, so each segment lacking
// it gets its own warning with its title. With tapering active the whole check is skipped;
// checkTapering then tests the length control mode itself.
void CPattern::checkManualMode(const std::string& info)
{
    if (!hasProperty(PARI::SEW_MANUAL_IS_ACTIVE) || hasProperty(PARI::SEW_TAPERING_IS_ACTIVE))
        return;
    IErrorManager* errors = getErrorManager();
    const auto warn = [&](const std::string& text) {
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, PARI::SEW_MANUAL_IS_ACTIVE, text.c_str());
    };
    if (!findProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        warn(info + "\r\nThis property needs " + nameOf(PARI::SEW_LENGTH_CONTROL_MODE) + " in the Combination as well");
    if (!hasProperty(PARI::SEW_PATTERN_INITIAL_WIDTH))
        warn("\r\nThis property needs " + nameOf(PARI::SEW_PATTERN_INITIAL_WIDTH)
            + " in the Pattern as well. Otherwise the pattern with can't be set. " + info);
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment == nullptr || segment->hasProperty(PARI::SEW_SEGMENT_CHANGE))
            continue;
        std::string title;
        segment->getTitle(title);
        warn("\r\n --> Manual Mode needs " + nameOf(PARI::SEW_SEGMENT_CHANGE) + " in segment " + title + " \r\n" + info
            + " || " + title);
    }
}

// Works in two directions. With tapering off, leftover tapering properties are removed; with it
// on, missing pattern and segment properties are filled with defaults. The repairs happen even
// when there is no error manager to report them.
void CPattern::checkTapering(const std::string& info)
{
    IErrorManager* errors = getErrorManager();
    const auto warn = [&](USPI::EWarning code, PARI::PARAM_ID id, const std::string& text) {
        if (errors != nullptr)
            errors->doWarning(code, id, text.c_str());
    };
    if (!hasProperty(PARI::SEW_TAPERING_IS_ACTIVE)) {
        const std::string text = "\r\nThis property needs property <" + nameOf(PARI::SEW_TAPERING_IS_ACTIVE)
            + "> as well. Therefore the invalid property is ignored.\r\n" + info;
        for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
                 PARI::SEW_PATTERN_TAPERING_LENGTH }) {
            if (!hasProperty(id))
                continue;
            warn(USPI::eWarningPropertyIgnored, id, text);
            removePropertyParameter(id);
        }
        // Leaving here keeps the defaults below from being added to a pattern that doesn't taper.
        return;
    }
    if (!findProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        warn(USPI::eWarningCollaborationProperty, PARI::SEW_TAPERING_IS_ACTIVE,
            info + "\r\nThis property needs " + nameOf(PARI::SEW_LENGTH_CONTROL_MODE) + " in the Combination as well");
    struct CDefault {
        PARI::PARAM_ID id;
        float value;
        float min;
        float max;
    };
    // Each row is the property, its default, and its lowest and highest value; the angle, for
    // instance, starts at 45 within 1 to 89. Values already set are not replaced or range-checked
    // here.
    for (const CDefault& d : { CDefault { PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F, -1.0F, 1.0F },
             CDefault { PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F, 1.0F, 89.0F },
             CDefault { PARI::SEW_PATTERN_TAPERING_LENGTH, 40.0F, 1.0F, 10000.0F } }) {
        if (hasProperty(d.id))
            continue;
        addPropertyParameter(makeFloat(d.id, d.value, d.min, d.max).get());
        warn(USPI::eWarningDefaultAdded, d.id, info);
    }
    // Too few segments only cause a warning. The additions below still run, and the helper skips a
    // segment that isn't there.
    if (getChildCount() < 3)
        warn(USPI::eWarningPatternSegmentCount, PARI::SEW_TAPERING_IS_ACTIVE,
            "\r\n >>> Tapering needs 3 Segments: Intro, main, finish  <<< \r\n" + info);
    // Adds the parameter to the segment at that index unless the segment is missing or already has
    // a property with the same id, and warns only after a real addition. The caller picks the
    // warning code, which separates read-only defaults from ordinary ones.
    const auto add = [&](std::int32_t index, const PARI::CParameterPtr& parameter, USPI::EWarning code,
                         const char* where) {
        const RcElementPtr segment = getChildByNumber(index);
        if (!segment || segment->hasProperty(parameter->getId()))
            return;
        segment->addPropertyParameter(parameter.get());
        warn(code, parameter->getId(),
            "\r\n >>> Tapering needs " + nameOf(parameter->getId()) + " on the " + where + " segment  <<< \r\n" + info);
    };
    add(0, makeFloat(PARI::SEW_SEGMENT_LENGTH, 9.0F, -10000.0F, 10000.0F), USPI::eWarningReadOnlyDefaultAdded, "first");
    // The value is false, but the other checks ask only whether this property is present, so
    // adding it is enough to satisfy them.
    add(1, makeBool(PARI::SEW_SEGMENT_CHANGE, false), USPI::eWarningReadOnlyDefaultAdded, "main (middle)");
    add(1, makeFloat(PARI::SEW_MM_COUNTER_AMOUNT, 10.0F, 0.0F, 100000.0F), USPI::eWarningDefaultAdded, "main (middle)");
    add(2, makeFloat(PARI::SEW_SEGMENT_LENGTH, 9.0F, -10000.0F, 10000.0F), USPI::eWarningReadOnlyDefaultAdded,
        "third (last)");
}

// The dependency runs one way: the symmetry side needs a width, while a width without a side is
// accepted silently.
void CPattern::checkCuttingSpace(const std::string& info)
{
    if (!hasProperty(PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT)
        || hasProperty(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH))
        return;
    const std::string text
        = info + "\r\nThis property needs " + nameOf(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH) + " in the Pattern as well";
    if (IErrorManager* errors = getErrorManager())
        errors->doWarning(
            USPI::eWarningCollaborationProperty, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, text.c_str());
}

// Rebuilds the list of alternative presser feet in upper case, without entries equal to a
// recommended one, and in a fixed order. If either text is missing or empty, the list stays as it
// was.
void CPattern::normalisePresserFootAlternatives()
{
    const PARI::CParameterPtr alternatives = getProperty(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES);
    const std::string* recommended = textOf(getProperty(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION));
    const std::string* offered = textOf(alternatives);
    if (recommended == nullptr || offered == nullptr)
        return;
    // Both texts are copied in upper case, so the comparison ignores case and the original strings
    // are no longer needed when the default is replaced at the end.
    const std::string rec = upper(*recommended);
    const std::string alt = upper(*offered);
    if (rec.empty() || alt.empty())
        return;
    std::vector<std::string> entries = splitAtCommas(alt);
    for (const std::string& r : splitAtCommas(rec)) {
        const std::string name = trimmed(r);
        entries.erase(std::remove(entries.begin(), entries.end(), name), entries.end());
    }
    // Plain numbers with a letter first, then two-digit numbers, then names.
    std::vector<std::string> groups[3];
    for (const std::string& entry : entries) {
        const std::string e = trimmed(entry);
        if (e.empty())
            continue;
        // The second character decides between the numeric groups: "1" and "1A" go to the first,
        // "10C" to the second, and "B" to the last. This keeps "10C" behind "2A", which a plain
        // text sort would reverse.
        if (!isDigit(e[0]))
            groups[2].push_back(e);
        else if (e.size() == 1 || !isDigit(e[1]))
            groups[0].push_back(e);
        else
            groups[1].push_back(e);
    }
    // Groups are joined in order, each sorted as text: "B,20,1A,10C" becomes "1A,10C,20,B". Since
    // no entry is empty, an empty text reliably marks the first one, which gets no comma. If
    // nothing is left, the default becomes an empty string.
    std::string text;
    for (std::vector<std::string>& group : groups) {
        std::sort(group.begin(), group.end());
        for (const std::string& e : group)
            text += (text.empty() ? "" : ",") + e;
    }
    alternatives->setDefaultValue(new PARI::CVariant(text));
}

// Fails with an error if the pattern hasn't been prepared. Otherwise it writes the scales and,
// where it applies, the X offset back, so a successful call also changes state.
bool CPattern::checkProcessed()
{
    if (!isPrepared()) {
        std::string info;
        getElementInfo(info);
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorElementNotProcessed, (" ElementName = Pattern,  " + info).c_str());
        return false;
    }
    // An exempt pattern counts as processed, but neither its scales nor its offset are written
    // back.
    if (mTransformExempt)
        return true;
    writeBackScales();
    // The property has to exist before anything is written; otherwise the fallback of 0.0 would
    // overwrite the linked offset. The fallback therefore applies only when the property is there
    // but its value can't be read.
    if ((isCombinationMode() || hasReferenceX()) && hasProperty(PARI::SEW_PATTERN_OFFSET_X)) {
        if (const PARI::CParameterPtr offset = getControlLinkParameter(PARI::SEW_OFFSET_X))
            offset->setTempFloat(static_cast<float>(valueOr(getProperty(PARI::SEW_PATTERN_OFFSET_X), 0.0)));
    }
    return true;
}

} // namespace USP
