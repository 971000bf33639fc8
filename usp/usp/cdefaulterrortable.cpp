#include "usp/usp/cdefaulterrortable.h"

namespace USP {

CDefaultErrorTable::CDefaultErrorTable()
{
    for (const USPI::CErrorTextRow& row : USPI::generated::kErrorTexts)
        m_errors.emplace(row.code, row.text);
    for (const USPI::CErrorTextRow& row : USPI::generated::kWarningTexts)
        m_warnings.emplace(row.code, row.text);
}

const std::string& CDefaultErrorTable::getErrorText(USPI::EError code) const
{
    const auto found = m_errors.find(code);
    return found != m_errors.end() ? found->second : m_unknownError;
}

const std::string& CDefaultErrorTable::getWarningText(USPI::EWarning code) const
{
    const auto found = m_warnings.find(code);
    return found != m_warnings.end() ? found->second : m_unknownWarning;
}

} // namespace USP
