#pragma once

#include <string>

namespace UIF {

// A converter's error: traced in the area "UIF", and shown in the kit's
// message window "Error", opened modally once the kit takes its next
// message (never inside a drawing pass), one window at a time.
void reportImageError(const std::string& text);

} // namespace UIF
