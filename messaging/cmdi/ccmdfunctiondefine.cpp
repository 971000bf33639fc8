#include "messaging/cmdi/ccmdfunctiondefine.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "trace/tcsi/tracetypes.h"

#include <map>

namespace CMDI {

namespace {

    using TFunctionTable = std::map<std::string, CCmdFunctionDefine*>;

    // Function tables by session id. Sessions on different threads bind and
    // cancel their trees at the same time, so every access takes the lock.
    struct CFunctionRegistry {
        BTI::CMutex lock;
        std::map<std::int32_t, TFunctionTable> tables;
    };

    CFunctionRegistry& registry()
    {
        // Never destroyed: commands may be deleted until the very end.
        static auto* instance = new CFunctionRegistry();
        return *instance;
    }

} // namespace

// ---- CCmdFunctionDefine -------------------------------------------------------------

ICmd* CCmdFunctionDefine::findFunction(std::int32_t sessionId, const std::string& name)
{
    CFunctionRegistry& functions = registry();
    BTI::CScopedLock lock(functions.lock);
    const auto table = functions.tables.find(sessionId);
    if (table == functions.tables.end())
        return nullptr;
    const auto found = table->second.find(name);
    return found != table->second.end() ? found->second->mCommands.get() : nullptr;
}

std::size_t CCmdFunctionDefine::getTableCount()
{
    CFunctionRegistry& functions = registry();
    BTI::CScopedLock lock(functions.lock);
    return functions.tables.size();
}

CCmdFunctionDefine::~CCmdFunctionDefine()
{
    // A tree deleted without being cancelled leaves no entry behind.
    unregister();
}

void CCmdFunctionDefine::onSessionSet()
{
    // A definition without a body defines nothing; its calls fail.
    if (!mRegistered && mCommands) {
        CFunctionRegistry& functions = registry();
        BTI::CScopedLock lock(functions.lock);
        TFunctionTable& table = functions.tables[getSession()->getId()];
        mRegistered = table.emplace(mFunctionName, this).second;
        if (mRegistered)
            mRegisteredSession = getSession()->getId();
    }
    if (mCommands)
        mCommands->setSession(getSession());
}

void CCmdFunctionDefine::doExecute()
{
    if (mRegistered)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdFunctionDefine::prepare()
{
    if (mCommands)
        mCommands->prepare();
}

void CCmdFunctionDefine::onCancel()
{
    if (mCommands)
        mCommands->cancel();
    unregister();
}

void CCmdFunctionDefine::unregister()
{
    if (!mRegistered)
        return;
    mRegistered = false;
    CFunctionRegistry& functions = registry();
    BTI::CScopedLock lock(functions.lock);
    const auto table = functions.tables.find(mRegisteredSession);
    if (table == functions.tables.end())
        return;
    // Only the entry this definition made: a later definition of the same
    // name never owned it.
    const auto found = table->second.find(mFunctionName);
    if (found != table->second.end() && found->second == this)
        table->second.erase(found);
    if (table->second.empty())
        functions.tables.erase(table);
}

// ---- CCmdFunctionExecute ----------------------------------------------------------------

void CCmdFunctionExecute::prepare()
{
    CCmdSession* session = getSession();
    mBody = session != nullptr ? CCmdFunctionDefine::findFunction(session->getId(), mFunctionName) : nullptr;
}

void CCmdFunctionExecute::doExecute()
{
    if (mBody == nullptr) {
        trace("No Function!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    // All calls share the one body: starting it again while it runs would
    // take its report from the call that started it (and a function calling
    // itself would start over for ever).
    if (mBody->isRunning()) {
        trace("Function: " + mFunctionName + " is running already!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    mBody->execute(this);
}

void CCmdFunctionExecute::onSuccessful()
{
    if (isRunning())
        notifySuccessful();
}

void CCmdFunctionExecute::onFailed()
{
    if (isRunning())
        notifyFailed();
}

} // namespace CMDI
