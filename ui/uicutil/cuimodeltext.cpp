#include "ui/uicutil/cuimodeltext.h"

#include "parameters/pari/cvariant.h"
#include "ui/uici/uiciparamreads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace UICUtil {

namespace {

    bool readFloat(const char* text, float& value) { return std::sscanf(text, "%f", &value) == 1; }

    std::int32_t readInt(const char* text)
    {
        int value = 0;
        if (std::sscanf(text, "%d", &value) != 1)
            return 0;
        return value;
    }

    std::string textOf(const PARI::CVariant* value)
    {
        if (value == nullptr)
            return {};
        switch (value->getType()) {
        case PARI::BOOL:
            return value->getBool() ? "1" : "0";
        case PARI::LONG:
            return std::to_string(value->getInt());
        case PARI::FLOAT:
            return UICI::ParamReads::wholeOrHundredths(value->getFloat());
        case PARI::STRING:
            return value->getString();
        case PARI::VECT_LONG:
            return value->getIntVector().empty() ? std::string() : std::to_string(value->getIntVector().front());
        default:
            return {};
        }
    }

} // namespace

CUIModelText::CUIModelText(int mode)
    : UIF::CUIFSimpleTextPresentationModel(nullptr, false)
{
    UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText.data(), false));
    if (mode == 1) {
        assign("0");
        mReplaceOnNextInput = true;
    }
}

CUIModelText::~CUIModelText() { UIF::dropReference(mProvider); }

bool CUIModelText::isPage() const { return std::strncmp(mText.data(), kPagePrefix, std::strlen(kPagePrefix)) == 0; }

void CUIModelText::assign(const std::string& text)
{
    const std::size_t n = std::min(text.size(), kCapacity);
    std::memcpy(mText.data(), text.data(), n);
    mText[n] = '\0';
}

void CUIModelText::addText(const char* text)
{
    if (mReplaceOnNextInput) {
        mText[0] = '\0';
        mReplaceOnNextInput = false;
        notify();
        notifyCleared();
    }
    assign(std::string(mText.data()) + (text != nullptr ? text : ""));
    notify();
}

void CUIModelText::backSpace()
{
    std::string text = mText.data();
    if (text.empty())
        return;
    mReplaceOnNextInput = false;
    std::size_t cut = text.size() - 1;
    // A numeric character reference goes as one character.
    if (text.back() == ';') {
        std::size_t i = cut;
        while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9')
            --i;
        if (i >= 2 && text[i - 1] == '#' && text[i - 2] == '&')
            cut = i - 2;
    }
    text.resize(cut);
    assign(text);
    notify();
    if (text.empty())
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
    mParameter.reset();
    std::string given = text != nullptr ? text : "";
    if (given.size() > kMaxSetText)
        given.resize(kMaxSetText);
    assign(given);
    notify();
}

void CUIModelText::setParameter(const PARI::CParameterPtr& parameter)
{
    mParameter = parameter;
    refresh();
}

void CUIModelText::refresh()
{
    assign(textOf(UICI::ParamReads::value(mParameter)));
    notify();
}

void CUIModelText::commit() { finish(); }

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
    PARI::CVariant* value = nullptr;
    switch (mParameter->getValueType()) {
    case PARI::BOOL:
        value = new PARI::CVariant(readInt(text) > 0);
        break;
    case PARI::LONG:
        value = new PARI::CVariant(readInt(text));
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
        value = new PARI::CVariant(std::vector<std::int32_t> { readInt(text) });
        break;
    default:
        return {};
    }
    return PARI::CParameterPtr(new PARI::CParameter(mParameter->getId(), value));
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
        mCreated = false;
        release();
    }
}

void CUIModelText::tell(bool finished)
{
    float value = 0.0F;
    const bool numeric = readFloat(mText.data(), value);
    const PARI::CParameterPtr parameter = convertText();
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

void CUIModelText::notify()
{
    tell(false);
    notifyListeners();
}

void CUIModelText::notifyCleared()
{
    for (ITextCB* callback : std::vector<ITextCB*>(mCallbacks))
        callback->onTextCleared();
}

} // namespace UICUtil
