/*
 * Decides whether a stitch setting differs from its default, by comparing the effective value of
 * each parameter with its default layer. Small helpers fetch both numbers and apply the comparison
 * that suits the kind of value, and an unreadable value never counts as a difference. The decision
 * keeps no state of its own: a parameter message merely notifies the listeners, who then ask
 * again. Some settings count only in single mode or only in combination mode, and an unknown mode
 * leaves those out.
 */
#include "ui/uimrx/cuisewmodelattributeschanged.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uici/uiciparamreads.h"

#include <cmath>
#include <optional>

namespace UIMRX {

namespace {

    namespace R = UICI::ParamReads;

    // Effective and default value of the latest published parameter, as
    // numbers; none where either is missing or no number.
    struct CPair {
        double value;
        double defaultValue;
    };

    std::optional<double> numberOf(const PARI::CVariant* v)
    {
        // A list or an empty variant ends here, so the zero fallback of asFloat is not mistaken
        // for a real value.
        if (!R::isNumeric(v) || v->isEmpty())
            return std::nullopt;
        return static_cast<double>(R::asFloat(v, 0.0F));
    }

    std::optional<CPair> pairOf(std::int32_t id)
    {
        const PARI::CParameterPtr p = PARI::getParameter(id);
        if (!R::hasValue(p))
            return std::nullopt;
        const std::optional<double> v = numberOf(R::value(p));
        const std::optional<double> d = numberOf(R::defaultValue(p));
        // Both layers are needed: a value of 5 without a default has nothing to differ from and
        // gives none.
        if (!v || !d)
            return std::nullopt;
        return CPair { *v, *d };
    }

    // The difference is taken in the parameter's float type, so a step of
    // exactly the threshold counts.
    bool apart(std::int32_t id)
    {
        const std::optional<CPair> p = pairOf(id);
        // The tolerance hides rounding noise: with a default of 1.5, a value of 1.50005 is not
        // apart but 1.501 is.
        return p && std::fabs(static_cast<float>(p->value) - static_cast<float>(p->defaultValue)) >= 0.0001F;
    }
    // Exact comparison without tolerance, so 0.00001 against 0 already counts, where apart would
    // ignore it.
    bool unequal(std::int32_t id)
    {
        const std::optional<CPair> p = pairOf(id);
        return p && p->value != p->defaultValue;
    }
    bool boolsDiffer(std::int32_t id)
    {
        const std::optional<CPair> p = pairOf(id);
        // Compares truth, not size: 1 and 2 both count as true and do not differ.
        return p && (p->value != 0.0) != (p->defaultValue != 0.0);
    }
    // Whole numbers compared without a conversion that may overflow.
    bool wholesDiffer(std::int32_t id)
    {
        const std::optional<CPair> p = pairOf(id);
        // Fractions are cut off first, so 2.0 and 2.9 are equal while 2 and 3 differ.
        return p && std::trunc(p->value) != std::trunc(p->defaultValue);
    }
    // The effective value as bool; none when it cannot be read.
    std::optional<bool> flag(std::int32_t id)
    {
        const PARI::CParameterPtr p = PARI::getParameter(id);
        if (!R::hasValue(p))
            return std::nullopt;
        const std::optional<double> v = numberOf(R::value(p));
        if (!v)
            return std::nullopt;
        return *v != 0.0;
    }

} // namespace

CUISewModelAttributesChanged* CUISewModelAttributesChanged::sInstance = nullptr;

CUISewModelAttributesChanged* CUISewModelAttributesChanged::getInstance()
{
    if (sInstance == nullptr)
        sInstance = new CUISewModelAttributesChanged();
    return sInstance;
}

CUISewModelAttributesChanged::CUISewModelAttributesChanged()
{
    // The subscriptions follow the order of the list; the decision reads the combination flag too,
    // but its change alone notifies nobody.
    for (const std::int32_t id : kListened)
        listenToParameter(id, true);
}

CUISewModelAttributesChanged::~CUISewModelAttributesChanged()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void CUISewModelAttributesChanged::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) { notifyListeners(); }

bool CUISewModelAttributesChanged::isSelected()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    // Read once and kept as an optional, so that the rules below can tell single mode from an
    // unknown mode.
    const std::optional<bool> combination = flag(PARI::SEW_MODE_IS_COMBINATION);

    // The tests down to the end are joined by or, so their order affects only how early the answer
    // is found.
    if (wholesDiffer(PARI::SEW_PATTERN_TRIPLE_STITCH) || boolsDiffer(PARI::SEW_PERMANENT_REVERSE_Y)
        || apart(PARI::SEW_PATTERN_SIBLING_INDEX) || boolsDiffer(PARI::SEW_BACK_STEPPING) || apart(PARI::SEW_BALANCE_X)
        || apart(PARI::SEW_BALANCE_Y) || apart(PARI::SEW_BALANCE_UPPER_Y) || apart(PARI::SEW_DISTORTION_X)
        || apart(PARI::SEW_DISTORTION_Y) || unequal(PARI::SEW_PATTERN_MIRROR_HORIZONTAL)
        || unequal(PARI::SEW_PATTERN_MIRROR_VERTICAL))
        return true;
    const std::optional<bool> userSettings = flag(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
    // User settings count in single mode only; with the mode unknown they are passed over.
    if (userSettings && combination && *userSettings && !*combination)
        return true;
    if (apart(PARI::SEW_ELONGATION_FACTOR) || apart(PARI::SEW_PATTERN_ORIENTATION_ANGLE)
        || apart(PARI::SEW_COMBINATION_ORIENTATION_ANGLE) || apart(PARI::SEW_SKIP_STITCHES_COUNT)
        || apart(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH))
        return true;
    // The stitch regulator's sub modes set their own securing stitches.
    if (subMode != 5 && subMode != 6 && unequal(PARI::SEW_INSERT_SECURING_STITCHES))
        return true;
    if (apart(PARI::SEW_ELONGATION_SIZE_FACTOR) || apart(PARI::SEW_STITCH_DENSITY))
        return true;
    // Of the two repeat counts at most one is looked at: the pattern's in single mode, the
    // combination's in combination mode, neither when the mode is unknown.
    if (combination && !*combination && unequal(PARI::SEW_PATTERN_REPEAT_COUNT))
        return true;
    return combination && *combination && unequal(PARI::SEW_COMBINATION_REPEAT_COUNT);
}

} // namespace UIMRX
