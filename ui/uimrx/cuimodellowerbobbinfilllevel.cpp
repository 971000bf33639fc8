/*
 * Reads the lower bobbin's fill level parameter and turns it into a class number, a percentage
 * text and a warning flag. Class and flag are worked out afresh on each request, while the text
 * sits in a member buffer that is rewritten when a change message arrives. The message handler
 * rewrites that buffer before it notifies, so a listener that asks for the text at once gets the
 * new one.
 */
#include "ui/uimrx/cuimodellowerbobbinfilllevel.h"

#include "parameters/pari/paramids.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/iuifreferencecounted.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace UIMRX {

namespace R = UICI::ParamReads;

namespace {

    CUIModelLowerBobbinFillLevel*& instance()
    {
        static CUIModelLowerBobbinFillLevel* model = nullptr;
        return model;
    }

    // Lies above the three thresholds, so a missing level gives class 0, no warning and the text
    // 100%.
    constexpr double kNoValue = 100.0;
    constexpr double kLowest = 8.0;
    constexpr double kLow = 12.0;
    constexpr double kWarning = 18.0;

} // namespace

CUIModelLowerBobbinFillLevel* CUIModelLowerBobbinFillLevel::getInstance()
{
    if (instance() == nullptr)
        instance() = new CUIModelLowerBobbinFillLevel();
    return instance();
}

CUIModelLowerBobbinFillLevel::CUIModelLowerBobbinFillLevel()
{
    listenToParameter(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, true);
    // The buffer is filled before the provider gets its address, so the first read already finds
    // the current level.
    refreshText();
    UIF::assignReference(mTextProvider, new UIF::CUIFSimpleTextProvider(mText.data(), false));
}

CUIModelLowerBobbinFillLevel::~CUIModelLowerBobbinFillLevel()
{
    UIF::dropReference(mTextProvider);
    // Clearing the pointer lets the next getInstance build a new model instead of handing out a
    // deleted one.
    if (instance() == this)
        instance() = nullptr;
}

double CUIModelLowerBobbinFillLevel::fillLevel()
{
    const PARI::CParameterPtr parameter = PARI::getParameter(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL);
    if (!R::hasValue(parameter))
        return kNoValue;
    const PARI::CVariant* value = R::value(parameter);
    if (!R::isNumeric(value))
        return kNoValue;
    // A level from outside that is no finite number counts as none.
    const double level = R::asFloat(value, static_cast<float>(kNoValue));
    return std::isfinite(level) ? level : kNoValue;
}

std::int32_t CUIModelLowerBobbinFillLevel::levelOf(double level)
{
    // The bounds are inclusive and tested from the lowest up: 8.0 gives 3, 8.5 and 12.0 give 2,
    // 18.0 gives 1 and 18.1 gives 0.
    if (level <= kLowest)
        return 3;
    if (level <= kLow)
        return 2;
    if (level <= kWarning)
        return 1;
    return 0;
}

std::string CUIModelLowerBobbinFillLevel::textOf(double level)
{
    if (level <= kLowest)
        return "<8%";
    // Clamped first: a level beyond the integer range has no int of its own.
    const double whole = std::trunc(std::fmin(level, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    return std::to_string(static_cast<std::int32_t>(whole)) + "%";
}

float CUIModelLowerBobbinFillLevel::getValue() { return static_cast<float>(levelOf(fillLevel())); }

bool CUIModelLowerBobbinFillLevel::isSelected()
{
    if (fillLevel() > kWarning)
        return false;
    // A condition that cannot be read is not taken into account.
    const std::optional<bool> monitor = R::latestBool(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON);
    const std::optional<bool> threadless = R::latestBool(PARI::ZEL_THREADLESS_STITCHING);
    return monitor.value_or(true) && !threadless.value_or(false);
}

UIF::IUIFTextProvider* CUIModelLowerBobbinFillLevel::getTextProvider() { return mTextProvider; }

void CUIModelLowerBobbinFillLevel::refreshText()
{
    const std::string text = textOf(fillLevel());
    // Keeps one place for the terminator; the longest text, 2147483647%, has 11 characters and
    // fits.
    const std::size_t length = std::min(text.size(), mText.size() - 1);
    std::copy_n(text.begin(), length, mText.begin());
    mText[length] = '\0';
}

void CUIModelLowerBobbinFillLevel::onMessage(const PARI::CMsgPARParameterChanged& /*message*/)
{
    refreshText();
    notifyListeners();
}

} // namespace UIMRX
