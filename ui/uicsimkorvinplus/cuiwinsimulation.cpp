/*
 * Builds the simulation panel and acts as the window manager that shows it. When the window is
 * created, a binder answers the generated builder's requests for models and actions, and records
 * the named widgets it makes. The screen panel is then looked up among those names and becomes the
 * root for other screens, while the whole panel is attached to the presentation manager.
 * Registration with the window subsystem is undone by the destructor.
 */
#include "ui/uicsimkorvinplus/cuiwinsimulation.h"

#include "peg/PegPresentationManager.h"
#include "ui/uicsim/csimfabricobserver.h"
#include "ui/uicsim/cuisimactions.h"
#include "ui/uicsim/cuisimmodelcontexthelp.h"
#include "ui/uicsim/cuisimpanelactions.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/iscreenbinder.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uuii/iuuimgr.h"

#include <array>
#include <utility>

namespace UICSimKorvinPlus {

namespace {
    namespace Panel = UIMRX::simulationPanel;

    // The emulated item of each item binding.
    constexpr std::array<std::pair<Panel::EBinding, const char*>, 11> kItems { {
        { Panel::eFootControlSensor, "FootControlSensor" },
        { Panel::eVsrPresserFootLight, "VsrPresserFootLight" },
        { Panel::eBobbinWinderSwitch, "BobbinWinderSwitch" },
        { Panel::eAttachedPresserFootType, "AttachedPresserFootType" },
        { Panel::eFeeddogSensor, "FeeddogSensor" },
        { Panel::eUpperFeedYSwitch, "UpperFeedYSwitch" },
        { Panel::eStartStopUnitSensor, "StartStopUnitSensor" },
        { Panel::ePresserFootPosition, "PresserFootPosition" },
        { Panel::eNeedleBar, "NeedleBar" },
        { Panel::eEmbroideryModule, "EmbroideryModule" },
        { Panel::eEmbroideryHoopType, "EmbroideryHoopType" },
    } };
} // namespace

// What the panel's table binds: the window's factories.
class CUIWinSimulation::CBinder : public UIMRX::IScreenBinder {
public:
    explicit CBinder(CUIWinSimulation& window)
        : mWindow(window)
    {
    }

    UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) override
    {
        // Only the help and the two LED models are made here; other bindings fall through to the
        // value models. Panel::eNeedleBar, for example, takes the default branch and ends as an
        // item model for "NeedleBar".
        switch (binding) {
        case Panel::eHelp:
            return mWindow.createContextHelpModel();
        case Panel::eLedRed:
            return mWindow.createKeyLedModel(3);
        case Panel::eLedGreen:
            return mWindow.createKeyLedModel(4);
        default:
            return getBoundValueModel(binding);
        }
    }

    UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) override
    {
        // The fabric model is shared and belongs to the observer, unlike the item models below,
        // which are new at each call.
        if (binding == Panel::eFabric)
            return mWindow.getFabricModel();
        // The array's stated size has to match its entries: a larger size would leave pairs with a
        // null name at the end, and such a name must not become a std::string.
        for (const auto& [item, name] : kItems) {
            if (item == binding)
                return mWindow.createItemModel(name);
        }
        return nullptr;
    }

    UIF::IUIFActionCB* getBoundAction(std::int32_t binding) override
    {
        if (binding == Panel::eTerminate)
            return mWindow.createTerminateAction();
        if (binding == Panel::eOpenFolder)
            return mWindow.createOpenEmbroideryFolderAction();
        return nullptr;
    }

    UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t binding) override
    {
        // The three position actions belong to the observer, so without one there is nothing to
        // bind and the answer is null.
        UICSim::CSimFabricObserver* fabric = mWindow.getFabricObserver();
        if (fabric == nullptr)
            return nullptr;
        switch (binding) {
        case Panel::eFabricPressed:
            return fabric->getPressedAction();
        case Panel::eFabricReleased:
            return fabric->getReleasedAction();
        case Panel::eFabricMoved:
            return fabric->getMovedAction();
        default:
            return nullptr;
        }
    }

    UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t id) override { return mWindow.getParamAdapter(id); }
    UIF::IUIFActionCB* getBoundCloseAction() override { return nullptr; }

    UIF::IUIFActionPosCB* getBoundKeyAction(std::int32_t code, bool pressed) override
    {
        // The builder passes 32-bit codes but the action takes 16 bits, so only codes from 0 to
        // 65535 arrive unchanged.
        return mWindow.createKeyAction(static_cast<std::uint16_t>(code), pressed);
    }

    UIF::IUIFActionCB* getBoundEncoderAction(std::int32_t code, std::int32_t delta) override
    {
        return mWindow.createEncoderAction(static_cast<std::uint16_t>(code), delta);
    }

    // Stores the bare pointer under its name; a second widget of the same name replaces the first
    // in the lookup.
    void keepBuilt(const char* name, UIF::CUIFWidget* widget) override { mWindow.mBuilt[name] = widget; }

private:
    CUIWinSimulation& mWindow;
};

CUIWinSimulation::CUIWinSimulation(UICSim::CUISimulation& simulation)
    : UICSim::CUISimWin(simulation)
{
}

CUIWinSimulation::~CUIWinSimulation()
{
    UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
    // Withdraws only if this window is still the registered one, so a manager set later stays in
    // place. Without this step the subsystem would keep a pointer to a destroyed window.
    if (manager != nullptr && manager->getWindowManager() == this)
        manager->setWindowManager(nullptr);
}

bool CUIWinSimulation::registerAsWindowManager()
{
    // The result is true even when no window subsystem exists, so a caller that depends on one has
    // to check for it separately.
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
    // Before the layout is built there is no screen panel, and things go straight to the
    // presentation manager.
    if (mScreenPanel != nullptr)
        return mScreenPanel;
    return PegThing::presentationManager();
}

void CUIWinSimulation::onWindowCreated()
{
    // A repeated call keeps the existing panel; building again would add a second one to the
    // presentation manager.
    if (mRootPanel != nullptr)
        return;
    // The binder lives only for this call, but the widgets' names stay in the window's own map.
    CBinder binder(*this);
    UIF::CUIFWidget* root = UIMRX::buildSimulationPanel(binder);
    // These flags are static, so values set earlier in the process would otherwise carry over to
    // the new panel.
    UICSim::CSimFabricObserver::fabricLinesDark = false;
    UICSim::CSimFabricObserver::fabricMeasureOverlay = false;
    // Works only after the build, which fills the map; if no widget has this name the result is
    // null and getRootThing() keeps its fallback.
    mScreenPanel = findWidget("screenPanel");
    mRootPanel = root;
    if (PegPresentationManager* manager = PegThing::presentationManager())
        manager->addChild(root);
}

UIF::CUIFWidget* CUIWinSimulation::findWidget(const std::string& name) const
{
    const auto found = mBuilt.find(name);
    return found != mBuilt.end() ? found->second : nullptr;
}

void CUIWinSimulation::onMessage(const CCVI::CMsgCCVConditionItemViolated& /*message*/) {}

} // namespace UICSimKorvinPlus
