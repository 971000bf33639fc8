/*
 * Copies the built-in rows into two maps at construction and answers from them; the returned
 * references point into the table and live no longer than it does.
 */
#include "usp/usp/cdefaulterrortable.h"

namespace USP {

CDefaultErrorTable::CDefaultErrorTable()
{
    // If a code came twice, emplace would keep the first row.
    for (const USPI::CErrorTextRow& row : USPI::generated::kErrorTexts)
        mErrors.emplace(row.code, row.text);
    for (const USPI::CErrorTextRow& row : USPI::generated::kWarningTexts)
        mWarnings.emplace(row.code, row.text);
}

const std::string& CDefaultErrorTable::getErrorText(USPI::EError code) const
{
    const auto found = mErrors.find(code);
    return found != mErrors.end() ? found->second : mUnknownError;
}

const std::string& CDefaultErrorTable::getWarningText(USPI::EWarning code) const
{
    const auto found = mWarnings.find(code);
    return found != mWarnings.end() ? found->second : mUnknownWarning;
}

} // namespace USP
