/*
 * Funnels the error and warning overloads into sendText(), which puts a level prefix before the
 * text, traces it and then either sends it or counts it as dropped. Codes and parameters do not
 * enter the message; overloads that take a parameter or only a code send their own signature as
 * text. The count in mDropped lasts until a later report finds room or the handler is destroyed.
 */
#include "swc/swc/cswcerrorhandler.h"

#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

#include <string>

namespace SWC {

namespace {
    constexpr const char* kError = "ErrorLevel\r\n Info: ";
    constexpr const char* kWarning = "WarningLevel\r\n Info: ";

    // The channel drops an exception message that takes its pool's last
    // block: so does a report sent while at most one is free.
    bool wouldBeDropped() { return SWCI::CMsgSWCException::getPool()->getFreeCount() <= 1; }
} // namespace

// A burst that no successful report followed would otherwise end without its number in the trace.
CSwcErrorHandler::~CSwcErrorHandler() { reportDropped(); }

void CSwcErrorHandler::sendText(const char* level, const char* text)
{
    const std::string message = std::string(level) + (text != nullptr ? text : "");
    // Traced before the pool is checked, so the text of a dropped report is still found in the
    // trace.
    traceText(TCSI::eTraceInfo, "CSwcErrorHandler: " + message);
    if (wouldBeDropped()) {
        // fetch_add() returns the count before the addition, so only the report that finds 0
        // traces the full pool.
        if (mDropped.fetch_add(1) == 0)
            traceText(TCSI::eTraceError,
                "CSwcErrorHandler: the pool of CMsgSWCException is full, reports are counted until it has room");
        return;
    }
    reportDropped();
    send(message);
}

void CSwcErrorHandler::reportDropped()
{
    // Reading and clearing in one step keeps a report counted by another thread meanwhile for the
    // next call.
    const std::int32_t dropped = mDropped.exchange(0);
    if (dropped > 0)
        traceText(TCSI::eTraceError,
            "CSwcErrorHandler: " + std::to_string(dropped)
                + " reports not sent while the pool of CMsgSWCException was full");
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
