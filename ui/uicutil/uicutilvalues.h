#pragma once

#include "parameters/pari/cparameter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFStreamedBitmapProvider;
class CUIFWidget;
} // namespace UIF

namespace UICUtil {

// The effective value (Temp, falling through), or none when the parameter
// is missing or its value is empty.
const PARI::CVariant* currentValue(const PARI::CParameterPtr& parameter);

// The entries of the latest published value of a vector parameter, of
// doubles or of integers; empty without such a value.
std::vector<double> numberVector(std::int32_t parameterId);

// A string value as it is, any other value in its text form (integers end
// in a blank).
std::string valueText(const PARI::CVariant& value);

// The text a list row shows of a value: a string cut to maxLength, "true"
// or "false", "%d", "%.2f", any other value's text form cut to maxLength.
std::string displayText(const PARI::CVariant& value, std::size_t maxLength);

// A list value as an index, truncated toward zero: -1 for NaN, the 32-bit
// limits beyond them.
std::int32_t truncatedIndex(float value);

// An angle as whole degrees, 0 to 359: truncated toward zero, then folded;
// 0 for NaN and the infinities.
int foldedDegrees(double angle);

// Without leading and trailing blanks.
std::string trimmed(const std::string& text);

// The pieces between the commas (the whole text when there is none), each
// trimmed; with keepEmpty false the pieces that are then empty are left out.
std::vector<std::string> splitList(const std::string& text, bool keepEmpty);

// The picture of that name with white transparent, when the bitmap stream
// factory has one; none otherwise. The provider is the shared one of the
// name; no reference is added.
UIF::CUIFLoadableBitmapProvider* findPicture(const std::string& name);

// The PNG of a container entry ("archive|entry") with white transparent,
// holding one reference for the caller; none when the entry cannot be
// opened.
UIF::CUIFStreamedBitmapProvider* openPngEntry(const std::string& path);

// Widgets whose value model is their own: card deck, bar graph, value
// button and list.
bool hasOwnValueModel(UIF::CUIFWidget* widget);

} // namespace UICUtil
