#include "io/pfewin32/cregistry.h"

#include "io/pfe/pfetrace.h"
#include "platform/os/Registry.h"
#include "trace/tcsi/tcsiassert.h"

#include <cstring>

namespace PFEWin32 {

namespace reg = platform::os::reg;

CRegistry::CRegistry(const std::string& programName)
    : mBaseKey("Software\\Velmora\\Zel\\" + programName)
{
}

std::optional<reg::Key> CRegistry::openKey(const std::string& subkey) const
{
    const std::string path = mBaseKey + "\\" + subkey;
    if (path.size() > kMaxKeyLength)
        return std::nullopt;
    return reg::Key::createOrOpen(path);
}

void CRegistry::readValue(const std::string& subkey, const std::string& name, double& value)
{
    auto key = openKey(subkey);
    if (!key)
        return;
    unsigned char bytes[sizeof(double)] = {};
    std::uint32_t size = sizeof(bytes);
    reg::Type type = reg::Type::None;
    if (key->query(name, type, bytes, size) != reg::Status::Ok)
        return;
    if (type != reg::Type::Binary) {
        TCSI::assertFailed("pfewin32/cregistry", 38);
        return;
    }
    // Only a whole double replaces the value.
    if (size == sizeof(double))
        std::memcpy(&value, bytes, sizeof(double));
}

void CRegistry::writeValue(const std::string& subkey, const std::string& name, double value)
{
    // The name comes from the network file, the store from the user's
    // folder: a value that cannot be kept is said, not asserted.
    auto key = openKey(subkey);
    if (!key) {
        PFE::traceText(TCSI::eTraceError, "the value of " + subkey + " cannot be saved: no such key can be kept");
        return;
    }
    if (key->set(name, reg::Type::Binary, &value, sizeof(value)) != reg::Status::Ok)
        PFE::traceText(TCSI::eTraceError, "the value of " + subkey + " cannot be saved");
}

bool CRegistry::readEeprom(std::uint32_t address, std::uint8_t* buffer, std::int32_t length)
{
    if (buffer == nullptr || length <= 0)
        return false;
    auto key = openKey("EEPROM");
    if (!key)
        return false;
    reg::Type type = reg::Type::None;
    auto size = static_cast<std::uint32_t>(length);
    return key->query(std::to_string(address), type, buffer, size) == reg::Status::Ok;
}

void CRegistry::writeEeprom(std::uint32_t address, const std::uint8_t* data, std::int32_t length)
{
    if (data == nullptr || length <= 0)
        return;
    if (auto key = openKey("EEPROM"))
        key->set(std::to_string(address), reg::Type::Dword, data, static_cast<std::uint32_t>(length));
}

} // namespace PFEWin32
