#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace CMDI {

// Defines the function FunctionName of its session with the body Commands.
// It registers when the tree is bound, so calls may stand before or after
// it; the first definition of a name stays, a later one fails when it runs.
class CCmdFunctionDefine : public CTypedCmd<CCmdFunctionDefine> {
public:
    ZEL_COMMAND(CCmdFunctionDefine)

    static auto attributes()
    {
        return std::make_tuple(attribute("FunctionName", &CCmdFunctionDefine::mFunctionName),
            attribute("Commands", &CCmdFunctionDefine::mCommands));
    }

    // The body of the session's function of that name, or none.
    static ICmd* findFunction(std::int32_t sessionId, const std::string& name);
    // Number of sessions with function tables (tests).
    static std::size_t getTableCount();

    ~CCmdFunctionDefine() override;

    void doExecute() override;
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;

    bool isRegistered() const { return mRegistered; }

    std::string mFunctionName;
    COwned<ICmd> mCommands;

private:
    void unregister();

    bool mRegistered = false;
    std::int32_t mRegisteredSession = 0;
};

// Runs the body of the function FunctionName of its session.
class CCmdFunctionExecute : public CTypedCmdHolder<CCmdFunctionExecute> {
public:
    ZEL_COMMAND(CCmdFunctionExecute)

    static auto attributes() { return std::make_tuple(attribute("FunctionName", &CCmdFunctionExecute::mFunctionName)); }

    void doExecute() override;
    // Looks the body up once the whole tree is bound.
    void prepare() override;

    void onFailed() override;
    void onSuccessful() override;

    std::string mFunctionName;

private:
    ICmd* mBody = nullptr;
};

} // namespace CMDI
