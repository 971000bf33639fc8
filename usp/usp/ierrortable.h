#pragma once

#include "usp/uspi/usperrors.h"

#include <string>

namespace USP {

// The texts of the error and warning codes. Each text lives as long as the
// table.
class IErrorTable {
public:
    virtual const std::string& getErrorText(USPI::EError code) const = 0;
    virtual const std::string& getWarningText(USPI::EWarning code) const = 0;
    virtual ~IErrorTable() = default;
};

} // namespace USP
