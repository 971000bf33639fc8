/*
 * Holds an editable text in a fixed array and reports changes to text callbacks, converted to the
 * bound parameter's type, and then to the model's listeners. Edits write the array and then call
 * notify(), which refreshes the masked copy before it calls out. Binding a parameter fills the
 * text from its value and lets a thumbnail's picture be made on demand. Drawing a page text turns
 * the widget into that page, after which encoder messages move its scroll model.
 */
#include "ui/uicutil/cuimodeltext.h"

#include "ui/uicutil/uicutilvalues.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace UICUtil {

namespace {

    constexpr const char* kSource = "cuimodeltext";
    constexpr std::int32_t kNoModelLine = 30;
    constexpr std::uint32_t kWhite = 0xFFFFFF;

    // Drops the fraction, so 10.5 gives 10. NaN and values beyond int64 have no defined integer
    // conversion, hence the zero and the clamp, which also leaves room to add a turn.
    std::int64_t wholeOf(float value)
    {
        if (std::isnan(value))
            return 0;
        constexpr double kLimit = 1.0e15;
        return static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(value)), -kLimit, kLimit));
    }

} // namespace

// --- reading numbers

bool CUIModelText::readFloat(const char* text, float& value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    // strtof sets errno on overflow but does not clear it, so an old ERANGE could otherwise be
    // taken for this call's.
    errno = 0;
    const float read = std::strtof(text, &end);
    if (end == text)
        return false;
    value = read;
    if (errno == ERANGE && std::isinf(read))
        value = read > 0.0F ? FLT_MAX : -FLT_MAX;
    return true;
}

bool CUIModelText::readInt(const char* text, std::int32_t& value)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    // long is 64 bits here; the strto family saturates past its own range.
    const long long read = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    // Narrowing comes after the clamp: 350 nines saturate in strtoll and end as 2147483647 here
    // instead of wrapping.
    constexpr long long kLow = std::numeric_limits<std::int32_t>::min();
    constexpr long long kHigh = std::numeric_limits<std::int32_t>::max();
    value = static_cast<std::int32_t>(std::clamp(read, kLow, kHigh));
    return true;
}

// --- the model

CUIModelText::CUIModelText(std::int32_t mode)
    : UIF::CUIFSimpleTextPresentationModel(nullptr, false)
{
    UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText.data(), false));
    if (mode == kModeNumeric) {
        assign("0", kCapacity);
        mReplaceOnNextInput = true;
    }
}

CUIModelText::~CUIModelText()
{
    mParameter.reset();
    UIF::dropReference(mPicture);
    UIF::dropReference(mScroll);
    UIF::dropReference(mProvider);
}

void CUIModelText::assign(const char* text, std::size_t limit)
{
    const std::size_t n = text != nullptr ? strnlen(text, limit) : 0;
    // memmove allows a text that points into mText itself, as setText(getText()) would pass.
    if (n > 0)
        std::memmove(mText.data(), text, n);
    mText[n] = '\0';
}

void CUIModelText::addText(const char* text)
{
    // The old text is emptied and announced as a step of its own, so callbacks see an empty text
    // and a clear before the new input. The flag goes first, so input added from within a callback
    // does not replace again.
    if (mReplaceOnNextInput) {
        mText[0] = '\0';
        mReplaceOnNextInput = false;
        notify();
        notifyCleared();
    }
    // Measured after the calls above, since a callback may have edited the text. At 349 characters
    // there is room for one more, so bcd adds only b.
    const std::size_t length = std::strlen(mText.data());
    const std::size_t added = text != nullptr ? strnlen(text, kCapacity - length) : 0;
    if (added > 0)
        std::memcpy(mText.data() + length, text, added);
    mText[length + added] = '\0';
    notify();
}

void CUIModelText::backSpace()
{
    std::size_t length = std::strlen(mText.data());
    if (length == 0)
        return;
    mReplaceOnNextInput = false;
    std::size_t cut = length - 1;
    // A semicolon may end a character reference. In ab&#228; the cut starts at 7, the scan walks
    // back over the digits to 4, finds # at 3 and & at 2, and cuts there, leaving ab. Without both
    // signs only the semicolon goes.
    if (mText[cut] == ';') {
        std::size_t i = cut;
        while (i > 0 && mText[i - 1] >= '0' && mText[i - 1] <= '9')
            --i;
        if (i >= 2 && mText[i - 1] == '#' && mText[i - 2] == '&')
            cut = i - 2;
    }
    mText[cut] = '\0';
    notify();
    if (cut == 0)
        notifyCleared();
}

void CUIModelText::clear()
{
    mText[0] = '\0';
    mReplaceOnNextInput = false;
    notify();
    notifyCleared();
}

void CUIModelText::finish() { tell(true); }

void CUIModelText::setText(const char* text)
{
    // The picture was made from the parameter, so both go together, and before notify(), so that
    // callbacks get no conversion for the old binding.
    mParameter.reset();
    UIF::dropReference(mPicture);
    assign(text, kMaxSetText);
    notify();
}

void CUIModelText::setParameter(const PARI::CParameterPtr& parameter)
{
    mParameter = parameter;
    UIF::dropReference(mPicture);
    mText[0] = '\0';
    const PARI::CVariant* value = mParameter ? mParameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // A missing or empty value, or a type without a case below, leaves the text empty but the
    // parameter bound, so convertText() still goes by its type.
    if (value != nullptr && !value->isEmpty()) {
        char number[64] = {};
        switch (value->getType()) {
        case PARI::BOOL:
            assign(value->getBool() ? "true" : "false", kMaxSetText);
            break;
        case PARI::LONG:
            std::snprintf(number, sizeof number, "%d", static_cast<int>(value->getInt()));
            assign(number, kMaxSetText);
            break;
        case PARI::FLOAT:
            // Five decimals, so 1.5 becomes 1.50000. Even the largest float takes 39 digits, a
            // point and five decimals, 46 characters with a sign, which fits the buffer.
            std::snprintf(number, sizeof number, "%.5f", static_cast<double>(value->getFloat()));
            assign(number, kMaxSetText);
            break;
        case PARI::STRING:
            // A thumbnail's text is its picture.
            if (mParameter->getId() != PARI::ZEL_THUMBNAIL)
                assign(value->getString().c_str(), kMaxSetText);
            break;
        default:
            break;
        }
    }
    notify();
}

void CUIModelText::addTextCB(ITextCB* callback)
{
    if (callback != nullptr && std::find(mCallbacks.begin(), mCallbacks.end(), callback) == mCallbacks.end())
        mCallbacks.push_back(callback);
}

void CUIModelText::removeTextCB(ITextCB* callback) { std::erase(mCallbacks, callback); }

PARI::CParameterPtr CUIModelText::convertText() const
{
    if (!mParameter)
        return {};
    const char* text = mText.data();
    std::int32_t whole = 0;
    // BOOL, LONG and VECT_LONG share this reading. The text 7 gives true, 7 or a vector holding 7;
    // a text without a leading number gives false, 0 or a vector holding 0.
    const bool readable = readInt(text, whole);
    PARI::CVariant* value = nullptr;
    switch (mParameter->getValueType()) {
    case PARI::BOOL:
        value = new PARI::CVariant(readable && whole > 0);
        break;
    case PARI::LONG:
        value = new PARI::CVariant(readable ? whole : 0);
        break;
    case PARI::FLOAT: {
        float x = 0.0F;
        value = new PARI::CVariant(readFloat(text, x) ? x : 0.0F);
        break;
    }
    case PARI::STRING:
        value = new PARI::CVariant(std::string(text));
        break;
    case PARI::VECT_LONG:
        value = new PARI::CVariant(std::vector<std::int32_t> { readable ? whole : 0 });
        break;
    default:
        return {};
    }
    return PARI::CParameterPtr(new PARI::CParameter(mParameter->getId(), value));
}

UIF::IUIFBitmapProvider* CUIModelText::getBitmapProvider()
{
    if (mPicture != nullptr || !mParameter || mParameter->getId() != PARI::ZEL_THUMBNAIL)
        return mPicture;
    const PARI::CVariant* value = mParameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || value->isEmpty())
        return nullptr;
    if (value->isByteArray()) {
        auto* picture = new UIF::CUIFStreamedBitmapProvider();
        picture->setTransparentColorValue(UIF::CUIFColor(kWhite));
        const BTI::CByteArray& bytes = value->getByteArray();
        if (bytes.getData() != nullptr)
            picture->initFromStream(bytes.getData(), bytes.getLength());
        UIF::assignReference(mPicture, static_cast<UIF::IUIFBitmapProvider*>(picture));
    } else if (value->isString()) {
        UIF::CUIFLoadableBitmapProvider* picture
            = UIF::CUIFLoadableBitmapProvider::getByName(value->getString().c_str());
        if (picture != nullptr)
            picture->setTransparentColor(0xFF, 0xFF, 0xFF);
        UIF::assignReference(mPicture, static_cast<UIF::IUIFBitmapProvider*>(picture));
    }
    return mPicture;
}

void CUIModelText::beforeDraw(UIF::CUIFWidget* widget)
{
    constexpr std::size_t kPrefixLength = std::char_traits<char>::length(kPagePrefix);
    // Only a widget with tag 0 and no value model of its own is turned into a page; the tag set
    // below makes its later draws stop here, even if a new page text arrives.
    if (widget == nullptr || hasOwnValueModel(widget) || std::strncmp(mText.data(), kPagePrefix, kPrefixLength) != 0
        || widget->getTag() != 0.0F)
        return;
    widget->setTagFromInt(1);
    widget->showHTML(mText.data() + kPrefixLength);
    mText[0] = '\0';
    UIF::CUIFDefaultValueModel* scroll = nullptr;
    if (auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget))
        scroll = panel->getContentScrollModel();
    UIF::assignReference(mScroll, scroll);
    subscribe(1);
    subscribe(2);
    if (UIF::CUIFVisualAspect* aspect = widget->getCurrentVisualAspect()) {
        aspect->getFillColor().setRGB(255, 255, 255);
        aspect->getFillColor().setAlpha(0);
    }
}

void CUIModelText::onMessage(const MIEI::CMsgMIEEncoderValueChanged& message)
{
    // The turn may come from a PC: a rotation of no ticks says nothing.
    if (mScroll == nullptr || message.mTicksPerRotation == 0)
        return;
    // Done in 64 bits because a delta near the int32 limit times 200 overflows 32. A delta of 24
    // at 96 ticks gives 24 * 200 / 96 = 50; negative ticks reverse the direction.
    const std::int64_t turned = static_cast<std::int64_t>(message.mDelta) * kScrollPerRotation
        / static_cast<std::int64_t>(message.mTicksPerRotation);
    double position = static_cast<double>(wholeOf(mScroll->getValue()) + turned);
    const double max = mScroll->getMax();
    if (position > max)
        position = max;
    if (position < 0.0)
        position = 0.0;
    mScroll->setValue(static_cast<float>(position));
}

bool CUIModelText::create()
{
    if (!mCreated) {
        mCreated = true;
        addRef();
    }
    return true;
}

void CUIModelText::terminate()
{
    if (mCreated) {
        // Cleared before release(), which may destroy the model; no member may be touched after
        // that call.
        mCreated = false;
        release();
    }
}

void CUIModelText::tell(bool finished)
{
    float value = 0.0F;
    const bool numeric = readFloat(mText.data(), value);
    const PARI::CParameterPtr parameter = convertText();
    // Iterates over a copy, so callbacks may add or remove themselves; one removed during the
    // round is still called in it and has to live that long.
    for (ITextCB* callback : std::vector<ITextCB*>(mCallbacks)) {
        if (finished) {
            callback->onTextFinished(parameter);
            if (numeric)
                callback->onTextFinished(value);
        } else {
            callback->onTextChanged(parameter);
            if (numeric)
                callback->onTextChanged(value);
        }
    }
}

void CUIModelText::setMasked(bool masked)
{
    mMasked = masked;
    UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(masked ? mShown.data() : mText.data(), false));
    // mShown is refreshed only while masked, so it has to be rebuilt before listeners redraw. The
    // text itself is unchanged, so text callbacks are not told.
    refreshShown();
    notifyListeners();
}

void CUIModelText::refreshShown()
{
    if (mMasked) {
        std::size_t shown = 0;
        for (const char* c = mText.data(); *c != '\0'; ++c) {
            // "&#" digits ";" is one character.
            if (c[0] == '&' && c[1] == '#') {
                const char* end = c + 2;
                while (*end >= '0' && *end <= '9')
                    ++end;
                // At least one digit is required. The text a&#228; gives two mask characters; the
                // result cannot be longer than the text, so it fits mShown.
                if (*end == ';' && end > c + 2)
                    c = end;
            }
            mShown[shown++] = kMask;
        }
        mShown[shown] = '\0';
    }
}

void CUIModelText::notify()
{
    refreshShown();
    tell(false);
    notifyListeners();
}

void CUIModelText::notifyCleared()
{
    for (ITextCB* callback : std::vector<ITextCB*>(mCallbacks))
        callback->onTextCleared();
}

// --- the key actions

CUIModelText::CActionOnModel::CActionOnModel(CUIModelText* model)
{
    // The report does not end the construction, so each doAction() checks mModel again.
    if (model == nullptr)
        TCSI::assertFailed(kSource, kNoModelLine);
    UIF::assignReference(mModel, model);
}

CUIModelText::CActionOnModel::~CActionOnModel() { UIF::dropReference(mModel); }

CUIModelText::CActionAddText::CActionAddText(CUIModelText* model, const char* text)
    : CActionOnModel(model)
    , mText(text)
{
}

void CUIModelText::CActionAddText::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mModel != nullptr)
        mModel->addText(mText);
}

void CUIModelText::CActionBackSpace::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mModel != nullptr)
        mModel->backSpace();
}

void CUIModelText::CActionClear::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mModel != nullptr)
        mModel->clear();
}

void CUIModelText::CActionFinished::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mModel != nullptr)
        mModel->finish();
}

} // namespace UICUtil
