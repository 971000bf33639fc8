/*
 * Keeps a command's arguments in a map keyed by their own names.
 */
#include "usp/usp/cargumentlist.h"

namespace USP {

void CArgumentList::addArgument(const RcArgumentPtr& argument)
{
    if (!argument)
        return;
    // Erasing first is what makes this a replacement: emplace leaves an entry that already exists
    // untouched.
    mArguments.erase(argument->getName());
    mArguments.emplace(argument->getName(), argument);
}

RcArgumentPtr CArgumentList::getArgument(const std::string& name) const
{
    const auto found = mArguments.find(name);
    return found != mArguments.end() ? found->second : RcArgumentPtr();
}

void CArgumentList::takeValuesFrom(const CArgumentList& other)
{
    for (auto& [name, argument] : mArguments)
        argument = other.getArgument(name);
}

} // namespace USP
