/*
 * Turns error and warning reports into finished texts and passes them to the registered handler.
 * Each overload checks the handler, fetches the code's text through getErrorText or
 * getWarningText, appends what it was given and ends in reportError or reportWarning. Handler and
 * table are plain pointers read anew on each report, so a change to either takes effect with the
 * next one.
 */
#include "usp/usp/cerrormanager.h"

#include "parameters/pari/cparaminfo.h"
#include "usp/usp/cdefaulterrortable.h"

namespace USP {

namespace {

    // Used only where a text follows the code directly; after a parameter name nothing is
    // inserted.
    constexpr const char* kTextSeparator = "   ";
    constexpr const char* kParameterName = "  ParameterName: ";

    // A missing text reads as an empty one.
    const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

} // namespace

CErrorManager::CErrorManager(IErrorTable* table)
    : mTable(table)
{
}

void CErrorManager::doError(USPI::EError code, const char* text)
{
    // The check must come first, because reportError dereferences mHandler without testing it. It
    // also spares building a text nobody receives.
    if (mHandler != nullptr)
        reportError(code, getErrorText(code) + kTextSeparator + orEmpty(text));
}

// Name and text are joined without a gap: id 1 with "!" ends in "SEW_MAX_SPEED!", so a caller who
// wants a blank puts it into the text.
void CErrorManager::doError(USPI::EError code, PARI::PARAM_ID paramId, const char* text)
{
    if (mHandler != nullptr)
        reportError(code, getErrorText(code) + kParameterName + PARI::getParameterName(paramId) + orEmpty(text));
}

void CErrorManager::doError(USPI::EError code, PARI::PARAM_ID paramId)
{
    if (mHandler != nullptr)
        reportError(code, getErrorText(code) + kParameterName + PARI::getParameterName(paramId));
}

void CErrorManager::doError(USPI::EError code, const PARI::RcParamPtrConst&)
{
    if (mHandler != nullptr)
        reportError(code, getErrorText(code));
}

void CErrorManager::doError(USPI::EError code)
{
    if (mHandler != nullptr)
        reportError(code, getErrorText(code));
}

void CErrorManager::doWarning(USPI::EWarning code, const char* text)
{
    if (mHandler != nullptr)
        reportWarning(code, getWarningText(code) + kTextSeparator + orEmpty(text));
}

void CErrorManager::doWarning(USPI::EWarning code, PARI::PARAM_ID paramId, const char* text)
{
    if (mHandler != nullptr)
        reportWarning(code, getWarningText(code) + kParameterName + PARI::getParameterName(paramId) + orEmpty(text));
}

void CErrorManager::doWarning(USPI::EWarning code, PARI::PARAM_ID paramId)
{
    if (mHandler != nullptr)
        reportWarning(code, getWarningText(code) + kParameterName + PARI::getParameterName(paramId));
}

void CErrorManager::doWarning(USPI::EWarning code, const PARI::RcParamPtrConst&)
{
    if (mHandler != nullptr)
        reportWarning(code, getWarningText(code));
}

void CErrorManager::doWarning(USPI::EWarning code)
{
    if (mHandler != nullptr)
        reportWarning(code, getWarningText(code));
}

std::string CErrorManager::getErrorText(USPI::EError code) const
{
    // The fallback keeps reports working without a table; the code still reaches the handler
    // unchanged.
    return mTable != nullptr ? mTable->getErrorText(code) : std::string(CDefaultErrorTable::kUnknownError);
}

std::string CErrorManager::getWarningText(USPI::EWarning code) const
{
    return mTable != nullptr ? mTable->getWarningText(code) : std::string(CDefaultErrorTable::kUnknownWarning);
}

// Requires a registered handler. The pointer is valid only during the call, as the string is a
// temporary of the calling overload; a handler that keeps the text must copy it.
void CErrorManager::reportError(USPI::EError code, const std::string& text) { mHandler->doError(code, text.c_str()); }

void CErrorManager::reportWarning(USPI::EWarning code, const std::string& text)
{
    mHandler->doWarning(code, text.c_str());
}

} // namespace USP
