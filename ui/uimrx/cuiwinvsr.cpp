/*
 * Binds the stitch-regulator screen to its models and actions and manages the life of its widget
 * tree. buildLayout clears leftovers, creates the screen model and lets buildVsr make the tree;
 * close gives up the tree and the references to shared models, after which the window can be built
 * again. The getBound methods answer a few ids themselves and pass the others through the
 * functions, main, centre and screens groups, where the first non-null answer wins.
 */
#include "ui/uimrx/cuiwinvsr.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewmodelvsrbackkicktogglestart.h"
#include "ui/uicsew/cuicsewmodelvsrmode.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uicutil/cuimodelmaindriverunning.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <utility>

namespace UIMRX {

namespace {

    constexpr float kKnob1Step = 20.0F;
    constexpr float kKnob2Step = 40.0F;

} // namespace

CUIWinVSR::CUIWinVSR(CUISubAppVSR& owner)
    : TWindowBinder<UICSew::CUICSewWin>(owner)
    , mOwner(owner)
{
}

// close() may only queue the tree for destruction, so a second step is needed here. The kit may
// also have destroyed that tree already without mClosed being cleared, which is why the pointer is
// only compared until the kit confirms that it is still pending.
CUIWinVSR::~CUIWinVSR()
{
    close();
    // A closed tree still waiting in the kit's queue goes now, before the
    // models it watches.
    PegPresentationManager* kit = PegThing::presentationManager();
    if (mClosed != nullptr && kit != nullptr && kit->isDestroyPending(mClosed))
        delete mClosed;
}

// A map set for this window goes before the main one.
UICI::IMIEMapAction* CUIWinVSR::encoderMap() const { return mEncoderMap != nullptr ? mEncoderMap : mainEncoderMap(); }

void CUIWinVSR::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr) {
        // Built already: the whole screen is only drawn again.
        if (PegMessageQueue* queue = PegThing::messageQueue())
            queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
        return;
    }
    // Names and tutorial pages of an earlier build refer to widgets of the closed tree, so they go
    // before buildVsr enters new ones.
    mBuilt.clear();
    for (auto& pages : mTutorialPages)
        pages.reset();
    // The screen deck's model: a fader-aware model over its own default
    // model; choosing the shown screen again opens screen 0.
    auto* screenModel = new UIF::CUIFFader::CModel();
    screenModel->setExitValue(0.0F);
    // Stored before buildVsr runs, because a request for eScreen during the build returns this
    // member.
    mScreenModel = screenModel;
    mRoot = buildVsr(*this);
    // Without a parent the tree is built but attached nowhere. With one it goes below open
    // dialogs, so that it does not cover them.
    if (parent != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinVSR: tree built");
}

void CUIWinVSR::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // mRoot is null from here on, so a further close() returns at once and buildLayout would build
    // a new tree.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    mBuilt.clear();
    mScreenModel = nullptr;
    mHelpKnobs = nullptr;
    // Pairs with assignReference in onSharedModel; the list is cleared only after each reference
    // has been dropped.
    for (auto& [binding, model] : mShared)
        UIF::dropReference(model);
    mShared.clear();
    // With the kit running, the tree is handed over for destruction and remembered for the
    // destructor. Without it no queue would work it off, so it is deleted directly.
    if (PegThing::presentationManager() != nullptr) {
        root->destroy(root);
        mClosed = root;
    } else {
        delete root;
    }
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinVSR: tree closed");
}

UIF::CUIFWidget* CUIWinVSR::findBuilt(const std::string& name) const
{
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

void CUIWinVSR::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

void CUIWinVSR::onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model)
{
    // The slot starts at null and is then filled in place. A binding entered twice gets two
    // entries, and getBoundValueModel returns the earlier one.
    mShared.emplace_back(binding, nullptr);
    UIF::assignReference(mShared.back().second, model);
}

// The pointers come without a reference of their own: the window's references behind them last
// only until close().
std::vector<UIF::CUIFValueModel*> CUIWinVSR::getSharedModels() const
{
    std::vector<UIF::CUIFValueModel*> out;
    for (const auto& [binding, model] : mShared)
        out.push_back(model);
    return out;
}

UICSew::CUICSewStitchSnapshot* CUIWinVSR::getBoundStitchSource()
{
    // Null when the combination snapshot is missing or of another type.
    return dynamic_cast<UICSew::CUICSewStitchSnapshot*>(getCombinationSnapshot());
}

UIF::CUIFPresentationModel* CUIWinVSR::getBoundModel(std::int32_t binding)
{
    if (binding == vsr::eBackground)
        return backgroundImageModel();
    if (UIF::CUIFPresentationModel* model = bindFunctionsModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindMainModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindCentreModel(binding))
        return model;
    // The last group's answer is returned as it is, so null here means that no group knows the
    // binding.
    return bindScreensModel(binding);
}

UIF::CUIFValueModel* CUIWinVSR::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case vsr::eScreenBlank:
        return getSubAppStateModel();
    case vsr::eTutorialActive:
        return getSewControl() != nullptr ? getSewControl()->getTutorialActiveModel() : nullptr;
    case vsr::eBackKick:
        return UICSew::CUICSewModelVSRBackKickToggleStart::getInstance();
    case vsr::eScreen:
        return mScreenModel;
    case vsr::eDriveRunning:
        return UICUtil::CUIModelMaindriveRunning::getInstance();
    case vsr::eVsrMode:
        return UICSew::CUICSewModelVSRMode::getInstance();
    default:
        // Shared models come before the groups, so an id entered during the build gets that same
        // model and not one from a group.
        for (const auto& [shared, model] : mShared)
            if (shared == binding)
                return model;
        if (UIF::CUIFValueModel* model = bindFunctionsValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindMainValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindCentreValue(binding))
            return model;
        return bindScreensValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinVSR::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case vsr::eHelpKnobs:
        // The help page's knobs; the page's hide pops take these mappings.
        mHelpKnobs = new CActionPushScroll(encoderMap(), 0.0F, kKnob1Step, 0.0F, kKnob2Step);
        return mHelpKnobs;
    case vsr::eHelpKnobsOff:
        return popHelpKnobs(mHelpKnobs, encoderMap());
    default:
        if (UIF::IUIFActionCB* action = bindFunctionsAction(binding))
            return action;
        if (UIF::IUIFActionCB* action = bindMainAction(binding))
            return action;
        if (UIF::IUIFActionCB* action = bindCentreAction(binding))
            return action;
        return bindScreensAction(binding);
    }
}

void CUIWinVSR::registerWindow()
{
    // The creator receives a general sub-application, hence the cast before the window can take it
    // as its owner.
    IUISubAppWindow::registerCreator(IUISubAppWindow::eVSR, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* vsr = dynamic_cast<CUISubAppVSR*>(&owner);
        // The stitch-regulator window belongs to a stitch-regulator
        // sub-application only.
        if (vsr == nullptr) {
            TCSI::assertFailed("cuiwinvsr", 268);
            return nullptr;
        }
        return new CUIWinVSR(*vsr);
    });
}

} // namespace UIMRX
