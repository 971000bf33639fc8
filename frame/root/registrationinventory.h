#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ROOT {

enum class EFactory : std::uint8_t { eMessage, eCommand, eClass };

// One class name the start-up routine enters into a factory.
struct CInventoryEntry {
    EFactory factory;
    const char* module; // "general" for the command framework, "-" for the class factory
    const char* name;
};

// The whole inventory: 180 messages, 245 commands, 39 classes.
std::span<const CInventoryEntry> getRegistrationInventory();
// Entries of one factory, of one module when given.
std::size_t countInventory(EFactory factory, const char* module = nullptr);
bool isInInventory(EFactory factory, const std::string& name);

// Whether the factory holds a creator for the entry's name.
bool isRegistered(const CInventoryEntry& entry);
// Whether the factory makes an object of that class by the name.
bool createsItsClass(const CInventoryEntry& entry);

// A module whose registrations are built: every entry of it, or, while the
// rest of the module waits, the entries of one factory only.
struct CBuiltRegistrations {
    const char* module;
    std::optional<EFactory> only = std::nullopt;
};

// The inventory names of these modules that their factory does not hold.
std::vector<std::string> findMissingRegistrations(std::span<const CBuiltRegistrations> modules);

} // namespace ROOT
