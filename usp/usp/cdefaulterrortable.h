#pragma once

#include "usp/usp/ierrortable.h"

#include <cstdint>
#include <map>
#include <string>

namespace USP {

// The processor's error table: the built-in texts, fixed at construction.
class CDefaultErrorTable : public IErrorTable {
public:
    static constexpr const char* kUnknownError = "unknown error";
    static constexpr const char* kUnknownWarning = "unknown warning";

    CDefaultErrorTable();

    // The text of the code, or "unknown error" / "unknown warning" for a
    // code without a row.
    const std::string& getErrorText(USPI::EError code) const override;
    const std::string& getWarningText(USPI::EWarning code) const override;

private:
    std::map<std::int32_t, std::string> mErrors;
    std::map<std::int32_t, std::string> mWarnings;
    const std::string mUnknownError { kUnknownError };
    const std::string mUnknownWarning { kUnknownWarning };
};

} // namespace USP
