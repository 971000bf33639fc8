/*
 * Splits and joins the GUI style number and offers its skins or textures as a sorted list. A
 * derived class supplies the entries and the rule that links an entry's number to a style; the
 * base class builds the list on first use, sorts it and maps between index and number. Choosing an
 * entry just sends a parameter change, and getValue reads the published style each time, so the
 * selection moves when the new style is published.
 */
#include "ui/uicutil/cuimodelskinchoices.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace UICUtil {

namespace GuiStyle {

    std::optional<std::int32_t> current()
    {
        std::int32_t value = 0;
        if (!PARI::getIntParameterValue(PARI::ZEL_GUI_STYLE, value))
            return std::nullopt;
        return value;
    }

    // Style 305 is skin 3 and texture 5; style 45 has no skin part and reads as skin 1.
    std::int32_t skinOf(std::int32_t style) { return std::max(1, style / 100); }

    std::int32_t textureOf(std::int32_t style) { return std::max(1, style % 100); }

    std::int32_t withTexture(std::int32_t texture)
    {
        const std::optional<std::int32_t> style = current();
        // With style 305, texture 7 gives 307; with style 5 it gives 107, as the missing skin
        // becomes 1.
        return style ? std::max(1, *style / 100) * 100 + texture : 1;
    }

    std::int32_t withSkin(std::int32_t skin)
    {
        const std::optional<std::int32_t> style = current();
        // With style 300, skin 4 gives 401, since texture 0 becomes 1.
        return style ? skin * 100 + std::max(1, *style % 100) : 1;
    }

    std::string archiveOf(std::int32_t skin)
    {
        char name[32];
        std::snprintf(name, sizeof name, "ui_skin_%d.zip", static_cast<int>(skin));
        return name;
    }

    std::int32_t numberIn(const std::string& name, std::size_t skip, std::size_t drop, const char* format)
    {
        // A name too short for the rule has no number.
        if (name.size() < skip + drop)
            return -1;
        // For "ui_skin_12.zip" with skip 8 and drop 4 this leaves "12".
        const std::string digits = name.substr(skip, name.size() - skip - drop);
        long number = -1;
        // sscanf writes through the type its format names, so a format with l needs a long and the
        // other an int.
        if (format[1] == 'l') {
            if (std::sscanf(digits.c_str(), format, &number) != 1)
                return -1;
        } else {
            int whole = -1;
            if (std::sscanf(digits.c_str(), format, &whole) != 1)
                return -1;
            number = whole;
        }
        // A long can be wider than 32 bits; a number that does not fit counts as none.
        return number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()
            ? -1
            : static_cast<std::int32_t>(number);
    }

} // namespace GuiStyle

CUISkinItemModel::CUISkinItemModel(std::int32_t number)
    : mNumber(number)
{
}

CUISkinItemModel::~CUISkinItemModel()
{
    UIF::dropReference(mText);
    UIF::dropReference(mPreview);
}

UIF::IUIFTextProvider* CUISkinItemModel::getTextProvider()
{
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider(std::to_string(mNumber).c_str(), true));
    return mText;
}

UIF::IUIFBitmapProvider* CUISkinItemModel::getBitmapProvider()
{
    // The reference that loadPreview hands over is kept as it is; assignReference would add a
    // second one that the destructor does not drop. A failed load leaves null, so the next call
    // tries again.
    if (mPreview == nullptr)
        mPreview = loadPreview();
    return mPreview;
}

CUIModelSkinChoices::CUIModelSkinChoices(const char* sortSource, std::int32_t sortLine)
    : mSortSource(sortSource)
    , mSortLine(sortLine)
{
    listenToParameter(PARI::ZEL_GUI_STYLE, true);
}

CUIModelSkinChoices::~CUIModelSkinChoices() { releaseItems(); }

void CUIModelSkinChoices::releaseItems()
{
    // The list is emptied before the releases, so code they run finds no released entries in it,
    // and the next access builds anew.
    for (CUISkinItemModel* item : std::exchange(mItems, {}))
        item->release();
}

void CUIModelSkinChoices::ensureBuilt()
{
    if (!mItems.empty())
        return;
    build(mItems);
    for (CUISkinItemModel* item : mItems)
        item->addRef();
    // Entries with equal numbers keep the order in which build appended them.
    std::stable_sort(mItems.begin(), mItems.end(), [this](const CUISkinItemModel* a, const CUISkinItemModel* b) {
        if (a == nullptr || b == nullptr) {
            TCSI::assertFailed(mSortSource, mSortLine);
            return false;
        }
        return a->getNumber() < b->getNumber();
    });
}

std::size_t CUIModelSkinChoices::getItemCount()
{
    ensureBuilt();
    return mItems.size();
}

// An empty list gives -1, below getMin, so setValue then accepts no value.
float CUIModelSkinChoices::getMax() { return static_cast<float>(getItemCount()) - 1.0F; }

UIF::CUIFPresentationModel* CUIModelSkinChoices::getItemModel(float index)
{
    ensureBuilt();
    const std::int32_t at = truncatedIndex(index);
    // The list keeps its own reference and adds none for the caller, unlike a model that makes a
    // new row per call.
    return at >= 0 && at < static_cast<std::int32_t>(mItems.size()) ? mItems[static_cast<std::size_t>(at)] : nullptr;
}

float CUIModelSkinChoices::getValue()
{
    ensureBuilt();
    const std::optional<std::int32_t> style = GuiStyle::current();
    if (!style)
        return -1.0F;
    const std::int32_t number = numberOf(*style);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->getNumber() == number)
            return static_cast<float>(i);
    }
    // With entries 1, 3 and 7, number 3 gives index 1, while number 5 gives 5.0, which is not an
    // index.
    return static_cast<float>(number);
}

void CUIModelSkinChoices::setValue(float value)
{
    ensureBuilt();
    // Written as a negated range test so that NaN is refused too; past it the index lies inside
    // the list.
    if (!(value >= getMin() && value <= getMax()))
        return;
    const std::int32_t number = mItems[static_cast<std::size_t>(truncatedIndex(value))]->getNumber();
    sendInt(PARI::ZEL_GUI_STYLE, styleWith(number));
}

} // namespace UICUtil
