#pragma once

// The script commands that impose limits while their nested command runs
// and read them into session variables.

#include "machine/ccvi/cmsgccvlimit.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/cvariableobserver.h"

#include <memory>
#include <string>

namespace CCVI {

// What the two imposing commands share: the contribution they hold while
// their nested command CommandLimit runs, withdrawn however that ends
// (also when the command is cancelled: the nested command then reports
// nothing).
template <class Derived>
class CLimitHolderCmd : public CMDI::CTypedSingleCmdHolder<Derived>, public CMsgCCVLimit::CMsgCCVLimitSender {
public:
    ~CLimitHolderCmd() override { withdraw(); }

    void onCancel() override
    {
        this->cancelNested();
        release();
    }

protected:
    // Replaces the held contribution; withdrawn with withdrawnValue.
    void impose(const std::string& name, double value, bool max, double withdrawnValue)
    {
        send(name, value, true, max);
        mImposed = true;
        mImposedName = name;
        mImposedMax = max;
        mWithdrawnValue = withdrawnValue;
    }
    void withdraw()
    {
        if (!mImposed)
            return;
        mImposed = false;
        send(mImposedName, mWithdrawnValue, false, mImposedMax);
    }
    // Before the command ends or is cancelled.
    virtual void release() { withdraw(); }

private:
    void onNestedEnd(bool successful) override
    {
        release();
        if (!this->isRunning())
            return;
        if (successful)
            this->notifySuccessful();
        else
            this->notifyFailed();
    }

    bool mImposed = false;
    std::string mImposedName;
    bool mImposedMax = false;
    double mWithdrawnValue = 0.0;
};

// Imposes Value as a maximum (Max) or minimum of Name exactly while
// CommandLimit runs, and ends as it ends. Without CommandLimit it succeeds
// and imposes nothing.
class CCmdCCVLimit : public CLimitHolderCmd<CCmdCCVLimit> {
public:
    ZEL_COMMAND(CCmdCCVLimit)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdCCVLimit::mName),
            CMDI::attribute("Value", &CCmdCCVLimit::mValue, false), CMDI::attribute("Max", &CCmdCCVLimit::mMax),
            CMDI::attribute("CommandLimit", &CCmdCCVLimit::mCommandLimit));
    }

    void doExecute() override;

    CMDI::COwned<ICmd>& held() { return mCommandLimit; }

    std::string mName;
    double mValue = 1.0;
    bool mMax = false;
    CMDI::COwned<ICmd> mCommandLimit;
};

// Imposes the value of the session variable Variable as a maximum or
// minimum of Name while CommandLimit runs, following each change of the
// variable. A missing variable imposes nothing until it gets a value.
class CCmdCCVLimitVariable : public CLimitHolderCmd<CCmdCCVLimitVariable>, public CMDI::CVariableObserver {
public:
    ZEL_COMMAND(CCmdCCVLimitVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdCCVLimitVariable::mName),
            CMDI::attribute("Variable", &CCmdCCVLimitVariable::mVariable),
            CMDI::attribute("Max", &CCmdCCVLimitVariable::mMax),
            CMDI::attribute("CommandLimit", &CCmdCCVLimitVariable::mCommandLimit));
    }

    ~CCmdCCVLimitVariable() override { stopObserving(); }

    void doExecute() override;
    void onVariableChanged(const std::string& name, double value) override;

    CMDI::COwned<ICmd>& held() { return mCommandLimit; }

    std::string mName;
    std::string mVariable;
    bool mMax = false;
    CMDI::COwned<ICmd> mCommandLimit;

private:
    // Whether a value was imposed.
    bool apply();
    void release() override
    {
        stopObserving();
        withdraw();
    }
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
