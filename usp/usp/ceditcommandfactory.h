#pragma once

#include "usp/usp/ieditcommandfactory.h"

#include <map>
#include <string>

namespace USP {

class IUspManager;

// One prototype per command name; a created command is the prototype's
// clone, so it carries the class's default arguments.
class CEditCommandFactory : public IEditCommandFactory {
public:
    // Registers one prototype of every command class.
    explicit CEditCommandFactory(IUspManager* manager);
    ~CEditCommandFactory() override = default;
    CEditCommandFactory(const CEditCommandFactory&) = delete;
    CEditCommandFactory& operator=(const CEditCommandFactory&) = delete;

    RcEditCommandPtr createEditCommand(const std::string& name) override;
    // False when the name is taken (the first prototype stays) and for null.
    bool registerPrototype(const RcEditCommandPtr& command);
    RcEditCommandPtr findPrototype(const std::string& name) const;

private:
    std::map<std::string, RcEditCommandPtr> mPrototypes;
    IUspManager* mManager;
};

} // namespace USP
