#pragma once

// The script commands that impose limits while their nested command runs
// and read them into session variables.

#include "machine/ccvi/cmsgccvlimit.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"

#include <memory>
#include <string>

namespace CCVI {

// Imposes Value as a maximum (Max) or minimum of Name exactly while
// CommandLimit runs, and ends as it ends. Without CommandLimit it succeeds
// and imposes nothing.
class CCmdCCVLimit : public CMDI::CTypedSingleCmdHolder<CCmdCCVLimit>, public CMsgCCVLimit::CMsgCCVLimitSender {
public:
    ZEL_COMMAND(CCmdCCVLimit)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdCCVLimit::mName),
            CMDI::attribute("Value", &CCmdCCVLimit::mValue, false), CMDI::attribute("Max", &CCmdCCVLimit::mMax),
            CMDI::attribute("CommandLimit", &CCmdCCVLimit::mCommandLimit));
    }

    ~CCmdCCVLimit() override;

    void doExecute() override;
    void onCancel() override;

    CMDI::COwned<ICmd>& held() { return mCommandLimit; }

    std::string mName;
    double mValue = 1.0;
    bool mMax = false;
    CMDI::COwned<ICmd> mCommandLimit;

private:
    void onNestedEnd(bool successful) override;
    void withdraw();

    bool mImposed = false;
};

// Imposes the value of the session variable Variable as a maximum or
// minimum of Name while CommandLimit runs, following each change of the
// variable. A missing variable imposes nothing until it gets a value.
class CCmdCCVLimitVariable : public CMDI::CTypedSingleCmdHolder<CCmdCCVLimitVariable>,
                             public CMsgCCVLimit::CMsgCCVLimitSender,
                             public CMDI::CVariableObserver {
public:
    ZEL_COMMAND(CCmdCCVLimitVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdCCVLimitVariable::mName),
            CMDI::attribute("Variable", &CCmdCCVLimitVariable::mVariable),
            CMDI::attribute("Max", &CCmdCCVLimitVariable::mMax),
            CMDI::attribute("CommandLimit", &CCmdCCVLimitVariable::mCommandLimit));
    }

    ~CCmdCCVLimitVariable() override;

    void doExecute() override;
    void onCancel() override;
    void onVariableChanged(const std::string& name, double value) override;

    CMDI::COwned<ICmd>& held() { return mCommandLimit; }

    std::string mName;
    std::string mVariable;
    bool mMax = false;
    CMDI::COwned<ICmd> mCommandLimit;

private:
    void onNestedEnd(bool successful) override;
    // Whether a value was imposed.
    bool apply();
    void withdraw();

    bool mImposed = false;
};

// Writes the effective maximum (Max) or minimum of Name into the session
// variable Variable; Permanent keeps it current until it is cancelled.
class CCmdCCVLimitToVariable : public CMDI::CTypedCmd<CCmdCCVLimitToVariable> {
public:
    ZEL_COMMAND(CCmdCCVLimitToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdCCVLimitToVariable::mName),
            CMDI::attribute("Variable", &CCmdCCVLimitToVariable::mVariable),
            CMDI::attribute("Max", &CCmdCCVLimitToVariable::mMax),
            CMDI::attribute("Permanent", &CCmdCCVLimitToVariable::mPermanent));
    }

    CCmdCCVLimitToVariable();
    ~CCmdCCVLimitToVariable() override;

    void doExecute() override;
    void onCancel() override;

    std::string mName;
    std::string mVariable;
    bool mMax = false;
    bool mPermanent = false;

private:
    // Built on the session's thread, which it writes the variable on.
    class CLimitReceiver : public CMsgCCVLimit::CMsgCCVLimitReceiver {
    public:
        explicit CLimitReceiver(CCmdCCVLimitToVariable& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgCCVLimit& message) override;

    private:
        CCmdCCVLimitToVariable& mCommand;
    };

    bool store(double value);

    std::unique_ptr<CLimitReceiver> mReceiver;
};

} // namespace CCVI
