/*
 * Takes the panel behaviour and its window through the subsystem's life, from creation over
 * relations, initialising and start to termination. doCreateSubSystem() has to come first, since
 * the later steps work on the objects it makes. One manager is published through an atomic
 * pointer, and entering embroidery or sewing mode becomes an item message.
 */
#include "ui/uicsimkorvinplus/cuicsimmgr.h"

#include "frame/sym/csystemmgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uicsim/cuisimulation.h"
#include "ui/uicsimkorvinplus/cuiwinsimulation.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuii/iuuimgr.h"

#include <atomic>

namespace UICSimKorvinPlus {

namespace {
    std::atomic<CUICSimMGR*> gInstance { nullptr };
} // namespace

CUICSimMGR::CUICSimMGR() = default;

CUICSimMGR::~CUICSimMGR()
{
    // The window keeps a reference to the simulation, so it has to go first.
    mWindow.reset();
    mSimulation.reset();
    clearInstance(this);
}

void CUICSimMGR::doCreateSubSystem()
{
    mSimulation = std::make_unique<UICSim::CUISimulation>();
    mSimulation->create();
    mWindow = std::make_unique<CUIWinSimulation>(*mSimulation);
}

void CUICSimMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    UUII::IUUIMGR* window = UUII::IUUIMGR::getInstance();
    // Tested left to right: the window thread is asked for only when both objects exist.
    if (window == nullptr || mSimulation == nullptr || !mSimulation->startBehavior(window->getWinThread())) {
        if (token)
            token->fail();
        return;
    }
    // The UI token carries the system's token, which is confirmed once the behaviour lets the UI
    // token go.
    mSimulation->initialize(new UICI::CUIConfirmationToken(token, nullptr));
}

void CUICSimMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    if (mSimulation != nullptr)
        mSimulation->deinitialize(new UICI::CUIConfirmationToken(token, nullptr));
}

bool CUICSimMGR::doResolveRelations()
{
    // The chain stops at the first failure, so the window registers only after the simulation has
    // resolved its relations.
    return UUII::IUUIMGR::getInstance() != nullptr && mSimulation != nullptr && mSimulation->resolveRelations()
        && mWindow != nullptr && mWindow->registerAsWindowManager();
}

UICSim::CSimFabricObserver* CUICSimMGR::getFabricObserver()
{
    return mSimulation != nullptr ? mSimulation->getFabricObserver() : nullptr;
}

void CUICSimMGR::doStart()
{
    if (mSimulation != nullptr)
        mSimulation->start();
}

void CUICSimMGR::doTerminate()
{
    if (mSimulation != nullptr)
        mSimulation->terminate();
}

// Sent before the token goes, so the module is on its way when the system
// manager moves on.
void CUICSimMGR::doEnterEmbroideryMode(SYMI::CConfirmationTokenPtr token)
{
    send(std::string(kEmbroideryModuleItem), 1.0);
    token.reset();
}

void CUICSimMGR::doEnterSewingMode(SYMI::CConfirmationTokenPtr token)
{
    send(std::string(kEmbroideryModuleItem), 0.0);
    token.reset();
}

void CUICSimMGR::setInstance(CUICSimMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    // The swap succeeds only from null: a second manager asserts, is not registered and leaves the
    // first in place.
    CUICSimMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

CUICSimMGR* CUICSimMGR::getInstance() { return gInstance.load(); }

void CUICSimMGR::clearInstance(CUICSimMGR* manager)
{
    // Only a matching pointer is cleared, so destroying a manager that was not stored leaves the
    // published one alone.
    CUICSimMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

} // namespace UICSimKorvinPlus
