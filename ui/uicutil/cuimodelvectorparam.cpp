/*
 * Turns a list-valued parameter into entries and maps between entry indexes and the element held
 * by the selection parameter. build() wraps each element in a ready-made change request, hands it
 * to a looks object and lets the derived class make the entry around it. getValue() searches those
 * requests for the current selection, and setValue() sends one of them without storing anything,
 * so the selection moves only when the parameter does. The second list class adds marks from two
 * more parameters, which its entries combine with their selected state.
 */
#include "ui/uicutil/cuimodelvectorparam.h"

#include "parameters/pari/cvariant.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuimodelvectorparam";
    constexpr std::int32_t kNoIdLine = 60;
    constexpr std::int32_t kNoRecommendationIdLine = 61;

    // A std::string must not be built from a null pointer, so the optional constructor arguments
    // pass through here.
    std::string textOr(const char* text) { return text != nullptr ? text : ""; }

    // The text an entry shows: a string as it is, anything else trimmed.
    std::string displayText(const PARI::CVariant& element)
    {
        return element.isString() ? element.getString() : trimmed(valueText(element));
    }

    // The strings of a string vector, or the trimmed pieces of a text.
    std::vector<std::string> textsOf(const PARI::CVariant* value, bool keepEmpty)
    {
        if (value == nullptr)
            return {};
        if (value->isStringVector())
            return value->getStringVector();
        if (value->isString())
            return splitList(value->getString(), keepEmpty);
        // Any other type, such as an integer vector, gives no texts.
        return {};
    }

    bool contains(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
} // namespace

// --- the looks of an entry

CVectorEntryLooks::CVectorEntryLooks(PARI::CParameterPtr value, std::string imagePrefix, std::string helpPrefix)
    : mValue(std::move(value))
    , mImagePrefix(std::move(imagePrefix))
    , mHelpPrefix(std::move(helpPrefix))
{
}

CVectorEntryLooks::~CVectorEntryLooks()
{
    UIF::dropReference(mPicture);
    UIF::dropReference(mText);
}

const PARI::CVariant* CVectorEntryLooks::getElement() const { return currentValue(mValue); }

UIF::IUIFBitmapProvider* CVectorEntryLooks::getBitmapProvider()
{
    // Without an image prefix no picture is looked up, and the entry stays a text entry. With
    // "needle_type_" and element 130 the name looked up is "needle_type_130".
    if (mPicture == nullptr && !mImagePrefix.empty()) {
        if (const PARI::CVariant* element = getElement())
            UIF::assignReference(mPicture, findPicture(mImagePrefix + valueText(*element)));
    }
    return mPicture;
}

UIF::IUIFTextProvider* CVectorEntryLooks::getTextProvider(const std::string& text)
{
    // The picture is asked for first on each call, so one that turns up after the text was made
    // replaces it and the text is dropped.
    if (getBitmapProvider() != nullptr) {
        UIF::dropReference(mText);
        return nullptr;
    }
    if (mText == nullptr && !text.empty() && getElement() != nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(text.c_str(), true));
    return mText;
}

const char* CVectorEntryLooks::getHelpId()
{
    if (!mHelpBuilt) {
        // Set before the element is checked: if there is no element on the first call, the id
        // stays empty from then on.
        mHelpBuilt = true;
        const PARI::CVariant* element = getElement();
        if (!mHelpPrefix.empty() && element != nullptr)
            mHelpId = mHelpPrefix + valueText(*element);
    }
    // The pointer refers to a member string, so it is valid only as long as this object.
    return mHelpId.c_str();
}

// --- the list

CUIModelVectorParamList::CUIModelVectorParamList(std::int32_t listId, std::int32_t selectionId, const char* imagePrefix,
    const char* filter, const char* helpPrefix, bool keepEmpty, bool integers)
    : mListId(listId)
    , mSelectionId(selectionId)
    , mImagePrefix(textOr(imagePrefix))
    , mFilter(textOr(filter))
    , mHelpPrefix(textOr(helpPrefix))
    , mKeepEmpty(keepEmpty)
    , mIntegers(integers)
{
    if (mListId == -1 || mSelectionId == -1)
        TCSI::assertFailed(kSource, kNoIdLine);
    // With both prefixes empty, entries have no help page.
    if (mHelpPrefix.empty())
        mHelpPrefix = mImagePrefix;
    listenToParameter(mListId, true);
    listenToParameter(mSelectionId, true);
}

CUIModelVectorParamList::~CUIModelVectorParamList()
{
    // The member list is emptied before the first release, so code that runs during a release
    // finds no entries instead of ones already let go.
    for (CItem& item : std::exchange(mItems, {}))
        item.mModel->release();
}

// Reaches the pure virtual makeEntry() through build(), so the first call has to come from the
// constructor of a derived class, not from the base constructor.
void CUIModelVectorParamList::rebuild()
{
    for (CItem& item : std::exchange(mItems, {}))
        item.mModel->release();
    build();
}

void CUIModelVectorParamList::build()
{
    // Existing entries are never added to; rebuild() clears them first.
    if (!mItems.empty())
        return;
    const PARI::CParameterPtr listParameter = PARI::getParameter(mListId);
    const PARI::CVariant* list = currentValue(listParameter);
    if (list == nullptr)
        return;
    std::vector<PARI::CVariant*> elements;
    if (list->isIntVector()) {
        if (mIntegers) {
            for (std::int32_t element : list->getIntVector())
                elements.push_back(new PARI::CVariant(element));
        }
    } else {
        for (const std::string& element : textsOf(list, mKeepEmpty)) {
            // The element is wrapped in commas so that only whole names match, which means the
            // filter itself needs a comma at both ends. With ",B," the element "B" stays, while
            // "AB" is searched as ",AB," and left out.
            if (mFilter.empty() || mFilter.find("," + element + ",") != std::string::npos)
                elements.push_back(new PARI::CVariant(element));
        }
    }
    for (PARI::CVariant* element : elements) {
        // The request carries the selection's id, not the list's, so setValue() can send it as it
        // is.
        PARI::CParameterPtr value(new PARI::CParameter(PARI::PARAM_ID(mSelectionId), element));
        auto* looks = new CVectorEntryLooks(value, mImagePrefix, mHelpPrefix);
        UIF::CUIFPresentationModel* entry = makeEntry(looks, displayText(*element));
        // This is the list's own reference, given back in rebuild() or the destructor. The looks
        // belong to the entry, so the pointer stored beside it must not be used once the entry is
        // gone.
        entry->addRef();
        mItems.push_back({ entry, looks });
    }
}

std::int32_t CUIModelVectorParamList::indexOf(float value) const
{
    // NaN fails every comparison, so it would pass the range check below and reach an undefined
    // conversion to an integer.
    if (std::isnan(value))
        return -1;
    const float index = std::trunc(value);
    // With three entries 1.7 gives 1 and 3.0 gives -1. A value of -0.5 truncates to negative zero,
    // which is not below zero, and so gives 0.
    if (index < 0.0F || index >= static_cast<float>(mItems.size()))
        return -1;
    return static_cast<std::int32_t>(index);
}

UIF::CUIFPresentationModel* CUIModelVectorParamList::getItemModel(float index)
{
    const std::int32_t at = indexOf(index);
    return at < 0 ? nullptr : mItems[static_cast<std::size_t>(at)].mModel;
}

float CUIModelVectorParamList::getValue()
{
    const PARI::CParameterPtr selection = PARI::getParameter(mSelectionId);
    const PARI::CVariant* current = currentValue(selection);
    if (current == nullptr)
        return -1.0F;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const PARI::CVariant* element = mItems[i].mLooks->getElement();
        if (element != nullptr && PARI::CVariant::equalsAs(element, current, current->getType()))
            return static_cast<float>(i);
    }
    return -1.0F;
}

void CUIModelVectorParamList::setValue(float value)
{
    // Stricter than indexOf(): with three entries the maximum is 2, so 2.5 and -0.5 are refused
    // here although both would truncate to a valid index. An empty list has maximum -1, so no
    // value passes.
    if (value >= getMin() && value <= getMax()) {
        const std::int32_t at = indexOf(value);
        if (at >= 0)
            send(mItems[static_cast<std::size_t>(at)].mLooks->getParameter());
    }
    notifyListeners();
}

// --- the plain list

CUIModelVectorParam::CVectorItemModel::CVectorItemModel(CVectorEntryLooks* looks, std::string text)
    : mLooks(looks)
    , mText(std::move(text))
{
}

CUIModelVectorParam::CVectorItemModel::~CVectorItemModel() { delete mLooks; }

CUIModelVectorParam::CUIModelVectorParam(
    std::int32_t listId, std::int32_t selectionId, const char* imagePrefix, const char* filter, const char* helpPrefix)
    : CUIModelVectorParamList(listId, selectionId, imagePrefix, filter, helpPrefix, false, true)
{
    rebuild();
}

UIF::CUIFPresentationModel* CUIModelVectorParam::makeEntry(CVectorEntryLooks* looks, const std::string& text)
{
    return new CVectorItemModel(looks, text);
}

void CUIModelVectorParam::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Only a new list needs new entries. A changed selection just notifies, since getValue() reads
    // the selection afresh.
    if (parameter && parameter->getId() == listId())
        rebuild();
    notifyListeners();
}

// --- the list with recommendation and alternatives

using CRecommended = CUIModelVectorParamRecommendedAlternative;

CRecommended::CVectorItemModel::CVectorItemModel(CVectorEntryLooks* looks, std::string text, CRecommended* owner)
    : mLooks(looks)
    , mText(std::move(text))
    , mOwner(owner)
{
}

CRecommended::CVectorItemModel::~CVectorItemModel() { delete mLooks; }

float CRecommended::CVectorItemModel::getValue()
{
    float value = 0.0F;
    // An element with both marks counts as recommended. A recommended and selected one gives 1 + 3
    // = 4, a selected alternative 2 + 3 = 5.
    if (mOwner->isRecommended(mText))
        value = 1.0F;
    else if (mOwner->isAlternative(mText))
        value = 2.0F;
    return isSelected() ? value + 3.0F : value;
}

// Compares the entry itself, not its text, so of two equal elements only the first can be
// selected.
bool CRecommended::CVectorItemModel::isSelected() { return mOwner->getItemModel(mOwner->getValue()) == this; }

CRecommended::CUIModelVectorParamRecommendedAlternative(std::int32_t listId, std::int32_t selectionId,
    std::int32_t recommendedId, std::int32_t alternativesId, const char* imagePrefix, const char* filter,
    const char* helpPrefix)
    : CUIModelVectorParamList(listId, selectionId, imagePrefix, filter, helpPrefix, true, false)
    , mRecommendedId(recommendedId)
    , mAlternativesId(alternativesId)
{
    if (mRecommendedId == -1 || mAlternativesId == -1)
        TCSI::assertFailed(kSource, kNoRecommendationIdLine);
    listenToParameter(mRecommendedId, true);
    listenToParameter(mAlternativesId, true);
    // Marks already announced count from the start, as the list does.
    mRecommended = textsOf(currentValue(PARI::getParameter(mRecommendedId)), true);
    mAlternatives = textsOf(currentValue(PARI::getParameter(mAlternativesId)), true);
    rebuild();
}

UIF::CUIFPresentationModel* CRecommended::makeEntry(CVectorEntryLooks* looks, const std::string& text)
{
    return new CVectorItemModel(looks, text, this);
}

bool CRecommended::isRecommended(const std::string& text) const { return contains(mRecommended, text); }

bool CRecommended::isAlternative(const std::string& text) const { return contains(mAlternatives, text); }

bool CRecommended::isActive()
{
    UIF::CUIFPresentationModel* selected = getItemModel(getValue());
    if (selected == nullptr || (mRecommended.empty() && mAlternatives.empty()))
        return false;
    // The cast relies on makeEntry() of this class, which creates no other type of entry.
    const float face = static_cast<CVectorItemModel*>(selected)->getValue();
    // The selected entry has face 3 without a mark, and 4 or 5 with one.
    return face == 0.0F || face == 3.0F;
}

void CRecommended::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // A message without a parameter is given the id -1.
    const std::int32_t id = parameter ? parameter->getId() : -1;
    if (id == listId())
        rebuild();
    if (id == mRecommendedId)
        mRecommended = textsOf(currentValue(parameter), true);
    if (id == mAlternativesId)
        mAlternatives = textsOf(currentValue(parameter), true);
    // An entry's value depends on the selection and the marks, which change without the entry
    // being rebuilt, so each entry's listeners are told before those of the list.
    for (const CItem& item : std::vector<CItem>(mItems))
        item.mModel->notifyListeners();
    notifyListeners();
}

} // namespace UICUtil
