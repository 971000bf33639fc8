#include "ui/uicutil/uicutilvalues.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifbitmapstreamfactory.h"

#include <cmath>
#include <cstdio>
#include <limits>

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

std::string displayText(const PARI::CVariant& value, std::size_t maxLength)
{
    char buffer[64];
    if (value.isBool())
        return value.getBool() ? "true" : "false";
    if (value.isInt()) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value.getInt()));
        return buffer;
    }
    if (value.isFloat()) {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value.getFloat()));
        return buffer;
    }
    std::string text = valueText(value);
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

std::vector<double> numberVector(std::int32_t parameterId)
{
    const PARI::CParameterPtr latest = PARI::getParameter(parameterId);
    const PARI::CVariant* value = currentValue(latest);
    if (value == nullptr)
        return {};
    if (value->isDoubleVector())
        return value->getDoubleVector();
    if (value->isIntVector()) {
        const std::vector<std::int32_t>& whole = value->getIntVector();
        return std::vector<double>(whole.begin(), whole.end());
    }
    return {};
}

int foldedDegrees(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    const int whole = static_cast<int>(std::fmod(std::trunc(angle), 360.0));
    return whole < 0 ? whole + 360 : whole;
}

std::int32_t truncatedIndex(float value)
{
    if (std::isnan(value))
        return -1;
    if (value >= 2147483520.0F)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483520.0F)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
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

UIF::CUIFStreamedBitmapProvider* openPngEntry(const std::string& path)
{
    SERI::IFileContainer::TReaderPtr reader = SERI::IFileContainer::CFactory::getInstance().openFile(path);
    if (reader.isEmpty())
        return nullptr;
    auto* provider = new UIF::CUIFStreamedBitmapProvider("");
    provider->setTransparentColorValue(UIF::CUIFColor(0xFFFFFFu));
    provider->addRef();
    // An undecodable picture leaves the provider without one.
    provider->initFromReader(new CUIBitmapStreamFactory::CStreamReader(reader, "png"));
    return provider;
}

bool hasOwnValueModel(UIF::CUIFWidget* widget)
{
    const std::int32_t type = widget->getWidgetType();
    return type == 1 || type == 2 || type == 3 || type == 5;
}

} // namespace UICUtil
