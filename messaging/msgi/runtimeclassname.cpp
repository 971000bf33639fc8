/*
 * Demangles type.name() through the C++ ABI, whose malloc'ed result is freed after the copy, and
 * falls back to the raw name on failure.
 */
#include "messaging/msgi/runtimeclassname.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace MSGI {

std::string runTimeClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled != nullptr)
        return demangled.get();
    return type.name();
}

} // namespace MSGI
