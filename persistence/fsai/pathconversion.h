#pragma once

#include <algorithm>
#include <string>

namespace FSAI {

// Replaces every backslash of the path by a slash, in place.
inline void toForwardSlashes(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

} // namespace FSAI
