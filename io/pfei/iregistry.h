#pragma once

#include <cstdint>
#include <string>

namespace PFEI {

// The simulator's registry store: saved values of the emulator's input
// expressions and the emulated EEPROM's mirror. The interface itself stores
// nothing (reads find nothing); the platform emulator's set-up installs the
// real store.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    virtual void readValue(const std::string& subkey, const std::string& name, double& value);
    virtual bool readEeprom(std::uint32_t address, std::uint8_t* buffer, std::int32_t length);
    virtual void writeValue(const std::string& subkey, const std::string& name, double value);
    virtual void writeEeprom(std::uint32_t address, const std::uint8_t* data, std::int32_t length);

    // The installed store, or null.
    static IRegistry* getInstance();
    static void setInstance(IRegistry* registry);
};

} // namespace PFEI
