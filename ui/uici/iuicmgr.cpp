/*
 * Passes the system's steps to the main application, which is looked up anew for each call. A step
 * with a token answers through it: the token is failed at once, or wrapped in a UI token that
 * travels on with the step. The steps that return a bool report a missing main application as
 * false; start and terminate skip it.
 */
#include "ui/uici/iuicmgr.h"

#include "frame/sym/csystemmgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuii/iuuimgr.h"

#include <atomic>

namespace UICI {

namespace {
    std::atomic<IUICMGR*> gInstance { nullptr };
} // namespace

void IUICMGR::setInstance(IUICMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    // Stored only while the slot is empty: a second manager trips the assertion and is not
    // registered, and the first one stays.
    IUICMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IUICMGR* IUICMGR::getInstance() { return gInstance.load(); }

void IUICMGR::clearInstance(IUICMGR* manager)
{
    IUICMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

// Sets main in both cases, so a caller that gets a token may use main unchecked. Without a system
// token a UI token is still returned and the step goes ahead.
CUIConfirmationTokenPtr IUICMGR::wrap(const SYMI::CConfirmationTokenPtr& token, IUIMainApp*& main)
{
    main = getMainApp();
    if (main == nullptr) {
        if (token)
            token->fail();
        return {};
    }
    return new CUIConfirmationToken(token, nullptr);
}

void IUICMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    IUIMainApp* main = getMainApp();
    UUII::IUUIMGR* window = UUII::IUUIMGR::getInstance();
    OMThread* ui = window != nullptr ? window->getWinThread() : nullptr;
    // Evaluated left to right: startBehavior gets a thread that is not null, and initialize is
    // reached only after it succeeded.
    if (main == nullptr || ui == nullptr || !main->startBehavior(ui)) {
        if (token)
            token->fail();
        return;
    }
    main->initialize(new CUIConfirmationToken(token, nullptr));
}

void IUICMGR::doPrepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    IUIMainApp* main = nullptr;
    if (CUIConfirmationTokenPtr ui = wrap(token, main))
        main->prepareModeChange(ui);
}

void IUICMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    IUIMainApp* main = nullptr;
    if (CUIConfirmationTokenPtr ui = wrap(token, main))
        main->deinitialize(ui);
}

void IUICMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    IUIMainApp* main = nullptr;
    if (CUIConfirmationTokenPtr ui = wrap(token, main))
        main->enterRunMode(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode), ui);
}

bool IUICMGR::doReadConfiguration()
{
    IUIMainApp* main = getMainApp();
    return main != nullptr && main->readConfiguration();
}

bool IUICMGR::doResolveRelations()
{
    IUIMainApp* main = getMainApp();
    return UUII::IUUIMGR::getInstance() != nullptr && main != nullptr && main->resolveRelations();
}

void IUICMGR::doStart()
{
    if (IUIMainApp* main = getMainApp())
        main->start();
}

void IUICMGR::doTerminate()
{
    if (IUIMainApp* main = getMainApp())
        main->terminate();
}

} // namespace UICI
