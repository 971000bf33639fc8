#pragma once

#include "io/pfei/iregistry.h"

#include <optional>
#include <string>

namespace platform::os::reg {
class Key;
}

namespace PFEWin32 {

// The simulator's registry store below "Software\Velmora\Zel\" and the
// program name. The program name is the simulator's fixed file name, so the
// simulator and every tool and test built with it find one store.
class CRegistry : public PFEI::IRegistry {
public:
    static constexpr const char* kProgramName = "zelsim";
    // Longest key path, base key included.
    static constexpr std::size_t kMaxKeyLength = 511;

    explicit CRegistry(const std::string& programName = kProgramName);

    // Binary values of 8 bytes; another type tag is a program error.
    void readValue(const std::string& subkey, const std::string& name, double& value) override;
    // The value named by the decimal address, with room for length bytes.
    bool readEeprom(std::uint32_t address, std::uint8_t* buffer, std::int32_t length) override;
    void writeValue(const std::string& subkey, const std::string& name, double value) override;
    // Under the decimal address with the DWORD tag, whatever the length;
    // the store keeps the bytes as they are.
    void writeEeprom(std::uint32_t address, const std::uint8_t* data, std::int32_t length) override;

    const std::string& getBaseKey() const { return mBaseKey; }

private:
    // Base key, backslash, subkey; nothing when longer than the limit or
    // when the store cannot be had.
    std::optional<platform::os::reg::Key> openKey(const std::string& subkey) const;

    std::string mBaseKey;
};

} // namespace PFEWin32
