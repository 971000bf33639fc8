#include "ui/uicutil/uicutilvalues.h"

#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

namespace UICUtil {

namespace {
    constexpr const char* kBlanks = " \t";
}

const PARI::CVariant* currentValue(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return nullptr;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    return value != nullptr && !value->isEmpty() ? value : nullptr;
}

std::string valueText(const PARI::CVariant& value)
{
    if (value.isString())
        return value.getString();
    std::string text;
    value.toText(text);
    return text;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> splitList(const std::string& text, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string piece = trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (keepEmpty || !piece.empty())
            pieces.push_back(std::move(piece));
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

UIF::CUIFLoadableBitmapProvider* findPicture(const std::string& name)
{
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    if (factory == nullptr || !factory->hasBitmap(name.c_str()))
        return nullptr;
    UIF::CUIFLoadableBitmapProvider* picture = UIF::CUIFLoadableBitmapProvider::getByName(name.c_str());
    if (picture != nullptr)
        picture->setTransparentColor(0xFF, 0xFF, 0xFF);
    return picture;
}

} // namespace UICUtil
