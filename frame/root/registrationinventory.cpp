/*
 * Answers questions about the generated table of class names and compares it with what the
 * message, command and class factories hold. The counts and the name lookup read the table alone,
 * while isRegistered and createsItsClass ask the factory that the entry's kind selects, so their
 * answers depend on the registrations made before the call. findMissingRegistrations brings both
 * sides together for a chosen set of modules.
 */
#include "frame/root/registrationinventory.h"

#include <cstring>
#include <memory>

#include "frame/root/registrationinventory_gen.h"
#include "messaging/cmdi/icmd.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/icomplextype.h"

namespace ROOT {

std::span<const CInventoryEntry> getRegistrationInventory() { return generated::kInventory; }

std::size_t countInventory(EFactory factory, const char* module)
{
    std::size_t count = 0;
    // The null test must come first, as strcmp may not be given a null pointer. Names are compared
    // as text because equal literals need not share an address.
    for (const CInventoryEntry& entry : generated::kInventory)
        if (entry.factory == factory && (module == nullptr || std::strcmp(entry.module, module) == 0))
            ++count;
    return count;
}

bool isInInventory(EFactory factory, const std::string& name)
{
    for (const CInventoryEntry& entry : generated::kInventory)
        if (entry.factory == factory && name == entry.name)
            return true;
    return false;
}

bool isRegistered(const CInventoryEntry& entry)
{
    switch (entry.factory) {
    case EFactory::eMessage:
        return MSGI::IMsgFactory::getInstance().findCreator(entry.name) != nullptr;
    case EFactory::eCommand:
        return CMDI::ICmdFactory::getInstance().findCreator(entry.name) != nullptr;
    case EFactory::eClass:
        return SERI::CGlobalFactory::getInstance().isRegistered(entry.name);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return false;
}

bool createsItsClass(const CInventoryEntry& entry)
{
    switch (entry.factory) {
    case EFactory::eMessage: {
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(entry.name);
        if (creator == nullptr)
            return false;
        MSGI::IMessage* message = creator(false);
        if (message == nullptr)
            return false;
        const bool same = std::strcmp(message->getClassName(), entry.name) == 0;
        // The class name is compared while the object is alive. A message ends through destroy(),
        // whereas commands and class objects are deleted by their unique_ptr.
        message->destroy();
        return same;
    }
    case EFactory::eCommand: {
        const CMDI::TCmdCreator creator = CMDI::ICmdFactory::getInstance().findCreator(entry.name);
        if (creator == nullptr)
            return false;
        std::unique_ptr<CMDI::ICmd> command(creator());
        return command && std::strcmp(command->getClassName(), entry.name) == 0;
    }
    case EFactory::eClass: {
        // Asked first, so create() is not called for a name the factory does not hold.
        if (!SERI::CGlobalFactory::getInstance().isRegistered(entry.name))
            return false;
        std::unique_ptr<SERI::IComplexType> object(SERI::CGlobalFactory::getInstance().create(entry.name));
        return object && std::strcmp(object->getClassName(), entry.name) == 0;
    }
    }
    return false;
}

std::vector<std::string> findMissingRegistrations(std::span<const CBuiltRegistrations> modules)
{
    std::vector<std::string> missing;
    for (const CInventoryEntry& entry : generated::kInventory) {
        bool listed = false;
        // One fitting element is enough, so a module may appear twice with different kinds. An
        // element { "UMS", eCommand } asks for the commands of "UMS" and leaves its messages out.
        for (const CBuiltRegistrations& built : modules)
            listed = listed
                || (std::strcmp(built.module, entry.module) == 0
                    && (!built.only.has_value() || *built.only == entry.factory));
        if (listed && !isRegistered(entry))
            missing.emplace_back(entry.name);
    }
    return missing;
}

} // namespace ROOT
