#pragma once

#include "usp/uspi/ierrorhandler.h"

#include <string>

namespace USP {

class IErrorTable;

// The one place the parts of the processor report their errors and
// warnings to. It finishes the text of each report and hands it to the
// handler the user registered; while none is registered, reports are lost.
class IErrorManager : public USPI::IErrorHandler {
public:
    // A copy of the code's text: callers on different threads never share
    // a buffer.
    virtual std::string getErrorText(USPI::EError code) const = 0;
    virtual IErrorTable* getErrorTable() const = 0;
    virtual std::string getWarningText(USPI::EWarning code) const = 0;
    // Null unregisters; not owned.
    virtual void setErrorHandler(USPI::IErrorHandler* handler) = 0;
    // Not owned.
    virtual void setErrorTable(IErrorTable* table) = 0;
    virtual ~IErrorManager() = default;
};

} // namespace USP
