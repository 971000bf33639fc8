#pragma once

#include "usp/usp/ierrormanager.h"

namespace USP {

// The processor's error manager. Each report becomes one text: the code's
// text, then
// - (code, text): three blanks and the text;
// - (code, id, text): "  ParameterName: ", the parameter's name ("UNDEF"
//   for an unknown id) and the text;
// - (code, id): "  ParameterName: " and the name;
// - (code, parameter) and (code): nothing (the parameter is not used);
// handed with the unchanged code to the handler's (code, text) overload.
class CErrorManager : public IErrorManager {
public:
    // The table is not owned; no handler is registered yet.
    explicit CErrorManager(IErrorTable* table);

    void doError(USPI::EError code, const char* text) override;
    void doError(USPI::EError code, PARI::PARAM_ID paramId, const char* text) override;
    void doError(USPI::EError code, PARI::PARAM_ID paramId) override;
    void doError(USPI::EError code, const PARI::RcParamPtrConst& param) override;
    void doError(USPI::EError code) override;
    void doWarning(USPI::EWarning code, const char* text) override;
    void doWarning(USPI::EWarning code, PARI::PARAM_ID paramId, const char* text) override;
    void doWarning(USPI::EWarning code, PARI::PARAM_ID paramId) override;
    void doWarning(USPI::EWarning code, const PARI::RcParamPtrConst& param) override;
    void doWarning(USPI::EWarning code) override;

    // "unknown error" / "unknown warning" without a table.
    std::string getErrorText(USPI::EError code) const override;
    IErrorTable* getErrorTable() const override { return mTable; }
    std::string getWarningText(USPI::EWarning code) const override;
    void setErrorHandler(USPI::IErrorHandler* handler) override { mHandler = handler; }
    void setErrorTable(IErrorTable* table) override { mTable = table; }

private:
    void reportError(USPI::EError code, const std::string& text);
    void reportWarning(USPI::EWarning code, const std::string& text);

    USPI::IErrorHandler* mHandler = nullptr;
    IErrorTable* mTable;
};

} // namespace USP
