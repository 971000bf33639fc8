#include "ui/uicsimkorvinplus/cuiwinsimulation.h"

#include "peg/PegPresentationManager.h"
#include "ui/uuii/iuuimgr.h"

namespace UICSimKorvinPlus {

CUIWinSimulation::CUIWinSimulation(UICSim::CUISimulation& simulation)
    : UICSim::CUISimWin(simulation)
{
}

CUIWinSimulation::~CUIWinSimulation()
{
    UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
    if (manager != nullptr && manager->getWindowManager() == this)
        manager->setWindowManager(nullptr);
}

bool CUIWinSimulation::registerAsWindowManager()
{
    if (UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance())
        manager->setWindowManager(this);
    return true;
}

void CUIWinSimulation::getScreenSize(std::int32_t& width, std::int32_t& height)
{
    width = kWindowWidth;
    height = kWindowHeight;
}

PegThing* CUIWinSimulation::getRootThing()
{
    if (mScreenPanel != nullptr)
        return mScreenPanel;
    return PegThing::presentationManager();
}

void CUIWinSimulation::onWindowCreated() {}

void CUIWinSimulation::onMessage(const CCVI::CMsgCCVConditionItemViolated& /*message*/) {}

} // namespace UICSimKorvinPlus
