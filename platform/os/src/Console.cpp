/*
 * Reads a console flag from the registry and, when the value cannot be read, tries to store a zero
 * in its place.
 */
#include "platform/os/Console.h"

#include "platform/os/Registry.h"

#include <cstdint>
#include <cstring>

namespace platform::os {

bool readConsoleDisplayFlag()
{
    auto key = reg::Key::createOrOpen("Software\\Velmora\\Zel\\PFGWin32");
    if (!key) {
        return false;
    }
    std::uint8_t bytes[4] = {};
    std::uint32_t size = sizeof bytes;
    reg::Type type = reg::Type::None;
    if (key->query("DisplayItems", type, bytes, size) != reg::Status::Ok) {
        const std::uint8_t zero[4] = {};
        key->set("DisplayItems", reg::Type::Dword, zero, sizeof zero);
        return false;
    }
    // The buffer starts zeroed and is copied in native byte order; memcpy avoids reading the byte
    // array through an integer pointer.
    std::uint32_t flag = 0;
    std::memcpy(&flag, bytes, sizeof flag);
    return flag != 0;
}

void hideOwnConsoleWindow() {}

} // namespace platform::os
