#pragma once

#include "usp/usp/aeditcommand.h"

#include <string>

namespace USP {

// The source of the tree editor's commands.
class IEditCommandFactory {
public:
    virtual ~IEditCommandFactory() = default;
    // A fresh command of that name, or null for an unknown name.
    virtual RcEditCommandPtr createEditCommand(const std::string& name) = 0;
};

} // namespace USP
