#include "swc/swc/cswcerrorhandler.h"

#include <string>

namespace SWC {

namespace {
    constexpr const char* kError = "ErrorLevel\r\n Info: ";
    constexpr const char* kWarning = "WarningLevel\r\n Info: ";
} // namespace

void CSwcErrorHandler::sendText(const char* level, const char* text)
{
    send(std::string(level) + (text != nullptr ? text : ""));
}

void CSwcErrorHandler::doError(USPI::EError, const char* text) { sendText(kError, text); }

void CSwcErrorHandler::doError(USPI::EError, PARI::PARAM_ID, const char*)
{
    sendText(kError, "CSwcErrorHandler::doError(USPI::EError Code, PARI::PARAM_ID aParamId, const char* aText)");
}

void CSwcErrorHandler::doError(USPI::EError, PARI::PARAM_ID)
{
    sendText(kError, "CSwcErrorHandler::doError(USPI::EError Code, PARI::PARAM_ID aParamId)");
}

void CSwcErrorHandler::doError(USPI::EError, const PARI::RcParamPtrConst&)
{
    sendText(kError, "CSwcErrorHandler::doError(USPI::EError Code, const PARI::RcParamPtrConst& aParam)");
}

void CSwcErrorHandler::doError(USPI::EError) { sendText(kError, "CSwcErrorHandler::doError(USPI::EError Code)"); }

void CSwcErrorHandler::doWarning(USPI::EWarning, const char* text) { sendText(kWarning, text); }

void CSwcErrorHandler::doWarning(USPI::EWarning, PARI::PARAM_ID, const char*)
{
    sendText(kWarning, "CSwcErrorHandler::doWarning(USPI::EWarning Code, PARI::PARAM_ID aParamId, const char* aText)");
}

void CSwcErrorHandler::doWarning(USPI::EWarning, PARI::PARAM_ID)
{
    sendText(kWarning, "CSwcErrorHandler::doWarning(USPI::EWarning Code, PARI::PARAM_ID aParamId)");
}

void CSwcErrorHandler::doWarning(USPI::EWarning, const PARI::RcParamPtrConst&)
{
    sendText(kWarning, "CSwcErrorHandler::doWarning(USPI::EWarning Code, const PARI::RcParamPtrConst& aParam)");
}

void CSwcErrorHandler::doWarning(USPI::EWarning)
{
    sendText(kWarning, "CSwcErrorHandler::doWarning(USPI::EWarning Code)");
}

} // namespace SWC
