/*
 * Keeps the process's one manager pointer in an atomic slot and serves the window manager that
 * answers for title, screen size and root things. setInstance fills the slot and registers the
 * manager as a subsystem if a system manager exists; getInstance reads the slot and reports the
 * relation as resolved. The slot does not own the manager, whose destructor empties it again.
 */
#include "ui/uuii/iuuimgr.h"

#include <atomic>

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csystemmgr.h"
#include "peg/PegPresentationManager.h"

namespace UUII {

namespace {
    std::atomic<IUUIMGR*> gInstance { nullptr };
}

const char* IUUIMGR::CDefaultWindowManager::getTitle() { return "UUIWin"; }

void IUUIMGR::CDefaultWindowManager::getScreenSize(std::int32_t& width, std::int32_t& height)
{
    getProcessScreenSize(width, height);
}

PegThing* IUUIMGR::CDefaultWindowManager::getRootThing() { return PegThing::presentationManager(); }

PegThing* IUUIMGR::CDefaultWindowManager::getSecondRootThing() { return PegThing::presentationManager(); }

IUUIMGR::IUUIMGR() = default;

IUUIMGR::~IUUIMGR() { clearInstance(this); }

std::string IUUIMGR::getName() const { return kName; }

bool IUUIMGR::wantsWinThread() const { return true; }

IUUIMGR* IUUIMGR::getInstance()
{
    IUUIMGR* manager = gInstance.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

void IUUIMGR::setInstance(IUUIMGR* manager)
{
    ZEL_ASSERT(manager != nullptr);
    if (manager == nullptr)
        return;
    // The exchange succeeds only while the slot is empty, so a second manager is neither stored
    // nor registered.
    IUUIMGR* expected = nullptr;
    const bool stored = gInstance.compare_exchange_strong(expected, manager);
    ZEL_ASSERT(stored);
    if (stored && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

void IUUIMGR::clearInstance(IUUIMGR* manager)
{
    // The compare keeps a manager that was never installed from emptying another one's slot when
    // it is destroyed.
    IUUIMGR* expected = manager;
    gInstance.compare_exchange_strong(expected, nullptr);
}

IUUIWindowManager* IUUIMGR::getWindowManager()
{
    // A manager that was set wins and stays owned by its setter's side; setting null brings the
    // default back.
    if (mWindowManager != nullptr)
        return mWindowManager;
    if (!mDefaultWindowManager)
        mDefaultWindowManager = std::make_unique<CDefaultWindowManager>();
    return mDefaultWindowManager.get();
}

} // namespace UUII
