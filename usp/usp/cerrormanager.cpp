#include "usp/usp/cerrormanager.h"

#include "parameters/pari/cparaminfo.h"
#include "usp/usp/cdefaulterrortable.h"

namespace USP {

namespace {

constexpr const char* kTextSeparator = "   ";
constexpr const char* kParameterName = "  ParameterName: ";

// A missing text reads as an empty one.
const char* orEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

CErrorManager::CErrorManager(IErrorTable* table) : m_table(table) {}

void CErrorManager::doError(USPI::EError code, const char* text)
{
    if (m_handler != nullptr)
        reportError(code, getErrorText(code) + kTextSeparator + orEmpty(text));
}

void CErrorManager::doError(USPI::EError code, PARI::PARAM_ID paramId, const char* text)
{
    if (m_handler != nullptr)
        reportError(code, getErrorText(code) + kParameterName + PARI::getParameterName(paramId) + orEmpty(text));
}

void CErrorManager::doError(USPI::EError code, PARI::PARAM_ID paramId)
{
    if (m_handler != nullptr)
        reportError(code, getErrorText(code) + kParameterName + PARI::getParameterName(paramId));
}

void CErrorManager::doError(USPI::EError code, const PARI::RcParamPtrConst&)
{
    if (m_handler != nullptr)
        reportError(code, getErrorText(code));
}

void CErrorManager::doError(USPI::EError code)
{
    if (m_handler != nullptr)
        reportError(code, getErrorText(code));
}

void CErrorManager::doWarning(USPI::EWarning code, const char* text)
{
    if (m_handler != nullptr)
        reportWarning(code, getWarningText(code) + kTextSeparator + orEmpty(text));
}

void CErrorManager::doWarning(USPI::EWarning code, PARI::PARAM_ID paramId, const char* text)
{
    if (m_handler != nullptr)
        reportWarning(code, getWarningText(code) + kParameterName + PARI::getParameterName(paramId) + orEmpty(text));
}

void CErrorManager::doWarning(USPI::EWarning code, PARI::PARAM_ID paramId)
{
    if (m_handler != nullptr)
        reportWarning(code, getWarningText(code) + kParameterName + PARI::getParameterName(paramId));
}

void CErrorManager::doWarning(USPI::EWarning code, const PARI::RcParamPtrConst&)
{
    if (m_handler != nullptr)
        reportWarning(code, getWarningText(code));
}

void CErrorManager::doWarning(USPI::EWarning code)
{
    if (m_handler != nullptr)
        reportWarning(code, getWarningText(code));
}

std::string CErrorManager::getErrorText(USPI::EError code) const
{
    return m_table != nullptr ? m_table->getErrorText(code) : std::string(CDefaultErrorTable::kUnknownError);
}

std::string CErrorManager::getWarningText(USPI::EWarning code) const
{
    return m_table != nullptr ? m_table->getWarningText(code) : std::string(CDefaultErrorTable::kUnknownWarning);
}

void CErrorManager::reportError(USPI::EError code, const std::string& text)
{
    m_handler->doError(code, text.c_str());
}

void CErrorManager::reportWarning(USPI::EWarning code, const std::string& text)
{
    m_handler->doWarning(code, text.c_str());
}

} // namespace USP
