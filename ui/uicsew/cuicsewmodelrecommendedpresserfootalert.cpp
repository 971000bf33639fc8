/*
 * Rates the attached presser foot against the recommended one and the accepted alternatives. The
 * constructor registers for four parameters, and a change message to one of them leads through
 * onMessage to compute, which rebuilds state and foot text from scratch before the listeners are
 * told. Names are compared together with their C twins, so a foot and its C variant count as the
 * same.
 */
#include "ui/uicsew/cuicsewmodelrecommendedpresserfootalert.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uicsew/uicsewtext.h"

#include <vector>

namespace UICSew {

namespace {
    CUICSewModelRecommendedPresserFootAlert* gInstance = nullptr;
    constexpr const char* kFamily = "FAMILY";
    constexpr const char* kFamilyFoot = "1C";

    // The effective value, none when empty; parameter is held by the caller.
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && !value->isEmpty() ? value : nullptr;
    }

    std::string textOf(const PARI::CVariant* value)
    {
        if (value == nullptr)
            return {};
        if (value->isString())
            return value->getString();
        std::string text;
        value->toText(text);
        return text;
    }

    std::string trimmed(const std::string& text)
    {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return {};
        const std::size_t last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    // The parts of a list text at every ",", or the elements of a list.
    std::vector<std::string> partsOf(const PARI::CVariant* value)
    {
        std::vector<std::string> parts;
        if (value->isStringVector()) {
            for (const std::string& element : value->getStringVector())
                parts.push_back(trimmed(element));
            return parts;
        }
        const std::string text = textOf(value);
        std::size_t from = 0;
        // The last part runs to the end of the text, so "A, B" gives "A" and "B", a trailing comma
        // adds an empty part, and a text without a comma comes back as one part.
        while (true) {
            const std::size_t comma = text.find(',', from);
            parts.push_back(trimmed(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        return parts;
    }

    // At most max bytes, never ending inside a UTF-8 sequence.
    std::string cutAtCharacter(const std::string& text, std::size_t max)
    {
        if (text.size() <= max)
            return text;
        std::size_t end = max;
        // text[end] is the first byte left out. While it is a continuation byte the cut moves
        // back, so a character that straddles the limit goes as a whole: with max 51 and a
        // two-byte character in bytes 50 and 51, 50 bytes remain.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
            --end;
        return text.substr(0, end);
    }
} // namespace

CUICSewModelRecommendedPresserFootAlert* CUICSewModelRecommendedPresserFootAlert::getInstance()
{
    if (gInstance == nullptr)
        gInstance = new CUICSewModelRecommendedPresserFootAlert();
    return gInstance;
}

CUICSewModelRecommendedPresserFootAlert::CUICSewModelRecommendedPresserFootAlert()
{
    for (const PARI::PARAM_ID id : { PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_RECOMMENDATION,
             PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, PARI::VSR_PRESSER_FOOT_INSTALLED })
        listenToParameter(id, true);
    UIF::assignReference(mTextProvider, new CUICSewTextInPlace(&mFootText));
    compute();
}

CUICSewModelRecommendedPresserFootAlert::~CUICSewModelRecommendedPresserFootAlert()
{
    // Cleared so that the next getInstance makes a new model instead of returning a dead pointer.
    if (gInstance == this)
        gInstance = nullptr;
    // The provider was given the address of mFootText and may be held elsewhere, so it is detached
    // before that string is destroyed.
    mTextProvider->detach();
    UIF::dropReference(mTextProvider);
}

UIF::IUIFTextProvider* CUICSewModelRecommendedPresserFootAlert::getTextProvider() { return mTextProvider; }

void CUICSewModelRecommendedPresserFootAlert::onMessage(const PARI::CMsgPARParameterChanged& /*message*/)
{
    // The message is not looked at, since compute reads all four parameters again.
    compute();
    notifyListeners();
}

std::string CUICSewModelRecommendedPresserFootAlert::cTwin(const std::string& text)
{
    if (text.empty())
        return text;
    if (text.back() == 'C')
        return text.substr(0, text.size() - 1);
    return text + "C";
}

void CUICSewModelRecommendedPresserFootAlert::compute()
{
    // The alert is the starting point, so a return that sets no state leaves it at 2: no foot
    // name, no list of alternatives, or no match in that list.
    mAlertState = 2;
    mFootText.clear();
    // Held while their values are read.
    const PARI::CParameterPtr vsrFoot = PARI::getParameter(PARI::VSR_PRESSER_FOOT_INSTALLED);
    const PARI::CParameterPtr footName = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME);
    const PARI::CParameterPtr recommended = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION);
    const PARI::CParameterPtr accepted = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES);
    const PARI::CVariant* installed = valueOf(vsrFoot);
    // This flag settles the state before the name is read, so the foot text stays empty here.
    if (bool on = false; installed != nullptr && installed->readBool(on) && on) {
        mAlertState = 0;
        return;
    }
    const PARI::CVariant* foot = valueOf(footName);
    if (foot == nullptr)
        return;
    std::string name = textOf(foot);
    // A name that starts with the family prefix is replaced as a whole; otherwise one trailing N
    // goes, so "20CN" becomes "20C".
    if (name.find(kFamily) == 0)
        name = kFamilyFoot;
    else if (!name.empty() && name.back() == 'N')
        name.pop_back();
    // The cut applies to the shown text alone; the comparisons below use the full name.
    mFootText = cutAtCharacter(name, kMaxFootText);
    const std::string twin = cTwin(name);

    const PARI::CVariant* recommendation = valueOf(recommended);
    // Without a recommendation there is nothing to differ from, so the state is 0 while the foot
    // text stays set.
    if (recommendation == nullptr) {
        mAlertState = 0;
        return;
    }
    const std::string rec = textOf(recommendation);
    const std::string recTwin = cTwin(rec);
    // A foot "1C" matches the recommendation "1" because its twin is "1", and a foot "1" matches
    // "1C" the same way.
    if (name == rec || name == recTwin || twin == rec || twin == recTwin) {
        mAlertState = 0;
        return;
    }
    const PARI::CVariant* alternatives = valueOf(accepted);
    if (alternatives == nullptr)
        return;
    for (const std::string& part : partsOf(alternatives)) {
        // Parts were trimmed by partsOf, so blanks around the commas do not prevent a match.
        if (part == name || part == twin) {
            mAlertState = 1;
            return;
        }
    }
}

} // namespace UICSew
