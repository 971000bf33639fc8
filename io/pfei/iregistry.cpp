/*
 * Holds the installed registry in one atomic pointer and gives the interface default methods that
 * store nothing.
 */
#include "io/pfei/iregistry.h"

#include <atomic>

namespace PFEI {

namespace {
    constinit std::atomic<IRegistry*> gInstance { nullptr };
} // namespace

// Leaves value untouched, so a default the caller put there survives the call.
void IRegistry::readValue(const std::string&, const std::string&, double&) {}

bool IRegistry::readEeprom(std::uint32_t, std::uint8_t*, std::int32_t) { return false; }

void IRegistry::writeValue(const std::string&, const std::string&, double) {}

void IRegistry::writeEeprom(std::uint32_t, const std::uint8_t*, std::int32_t) {}

IRegistry* IRegistry::getInstance() { return gInstance.load(); }

// Takes no ownership: a registry replaced here is not deleted.
void IRegistry::setInstance(IRegistry* registry) { gInstance.store(registry); }

} // namespace PFEI
