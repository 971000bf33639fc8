#pragma once

#include "trace/seri/icomplextypefactory.h"

#include <map>
#include <string>
#include <vector>

namespace CMDI {

class ICmd;

// A new command on the heap, owned by the caller.
using TCmdCreator = ICmd* (*)();

// Creation of commands by class name: the item factory of command
// collections and the factory of every attribute that holds a command.
class ICmdFactory : public SERI::IComplexTypeFactory {
public:
    static ICmdFactory& getInstance();

    // A name already present gets the new creator.
    void registerCreator(const std::string& className, TCmdCreator creator);
    // Unknown name (or an empty creator): an Error line and an assertion;
    // none.
    virtual ICmd* createCommand(const char* className);
    // The readers' entry: a script names the class, so an unknown name is
    // only traced and the reader reports a format error.
    SERI::IComplexType* create(const char* className) override;
    // A plain look-up: no trace, no assertion.
    TCmdCreator findCreator(const std::string& className) const;
    // Every class with a creator, in name order.
    std::vector<std::string> getClassNames() const;

private:
    ICmdFactory() = default;
    ICmd* createByName(const char* className, bool assertUnknown);

    // Written by the start-up registrations before any script is loaded,
    // only read afterwards.
    std::map<std::string, TCmdCreator> mCreators;
};

} // namespace CMDI
