#pragma once

#include "parameters/pari/cparameter.h"

#include <string>
#include <vector>

namespace UIF {
class CUIFLoadableBitmapProvider;
}

namespace UICUtil {

// The effective value (Temp, falling through), or none when the parameter
// is missing or its value is empty.
const PARI::CVariant* currentValue(const PARI::CParameterPtr& parameter);

// A string value as it is, any other value in its text form (integers end
// in a blank).
std::string valueText(const PARI::CVariant& value);

// Without leading and trailing blanks.
std::string trimmed(const std::string& text);

// The pieces between the commas (the whole text when there is none), each
// trimmed; with keepEmpty false the pieces that are then empty are left out.
std::vector<std::string> splitList(const std::string& text, bool keepEmpty);

// The picture of that name with white transparent, when the bitmap stream
// factory has one; none otherwise. The provider is the shared one of the
// name; no reference is added.
UIF::CUIFLoadableBitmapProvider* findPicture(const std::string& name);

} // namespace UICUtil
