#pragma once

#include <string>
#include <typeinfo>

namespace MSGI {

// The run-time class name as the system shows it: namespace-qualified and
// demangled ("MSGI::CMsgValue"), never in the compiler's mangled form.
std::string runTimeClassName(const std::type_info& type);

} // namespace MSGI
