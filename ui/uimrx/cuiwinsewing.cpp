/*
 * Builds, serves and tears down the widget tree of the sewing window. buildLayout hands this
 * object to buildSewing as the binder, and numeric binding ids are resolved to models, values and
 * actions by the getBound methods, which try a few ids themselves and pass the rest along a chain
 * of bind helpers. The named widgets and the shared models are recorded per tree and forgotten
 * again in close. One tree exists at a time, and mRoot being null means that none is built.
 */
#include "ui/uimrx/cuiwinsewing.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uici/iuithing.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {

namespace {

    // Step sizes of the two knobs while a help page has them, passed to CActionPushScroll.
    constexpr float kKnob1Step = 20.0F;
    constexpr float kKnob2Step = 40.0F;

} // namespace

CUIWinSewing::CUIWinSewing(CUISubAppSewing& owner)
    : TWindowBinder<UICSew::CUICSewWin>(owner)
    , mOwner(owner)
{
}

CUIWinSewing::~CUIWinSewing()
{
    // close leaves mRoot null and may hand the tree to the kit for later destruction, so the check
    // on mClosed has to come after it.
    close();
    // The window goes with its sub-application's parts: a closed tree still
    // waiting in the kit's queue goes now, before the models it watches.
    PegPresentationManager* kit = PegThing::presentationManager();
    // The kit may have destroyed the tree long ago, so the pointer is only looked up in the queue,
    // and deleted only if it is still pending there.
    if (mClosed != nullptr && kit != nullptr && kit->isDestroyPending(mClosed))
        delete mClosed;
}

UICI::IMIEMapAction* CUIWinSewing::encoderMap() const
{
    // Pushing and popping the help knobs both come through here, so the two reach the same map
    // only while mEncoderMap stays unchanged between them.
    return mEncoderMap != nullptr ? mEncoderMap : mainEncoderMap();
}

// Builds the tree at most once until the next close. With a null parent the tree is built but not
// attached here.
void CUIWinSewing::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr) {
        // Built already: the whole screen is only drawn again.
        if (PegMessageQueue* queue = PegThing::messageQueue())
            queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
        return;
    }
    // The index and the tutorial history belong to one tree, so a new build starts with both
    // empty.
    mBuilt.clear();
    mTutorialPages.reset();
    // The screen deck's model: a fader-aware model over its own default
    // model; pressing the shown screen's button opens screen 0.
    auto* screenModel = new UIF::CUIFFader::CModel();
    screenModel->setExitValue(0.0F);
    // Set before buildSewing runs, so that eScreen already resolves to this model during the
    // build.
    mScreenModel = screenModel;
    mRoot = buildSewing(*this);
    if (parent != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
    // What a run of the whole process shows of the tree.
    UICUtil::traceText(TCSI::eTraceInfo,
        "UIWinSewing: tree built, " + std::to_string(mBuilt.size()) + " widgets, shared models "
            + std::to_string(mShared.size()));
}

// Does nothing without a tree, so it can be called repeatedly, as the destructor does after an
// earlier close.
void CUIWinSewing::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // mRoot is cleared first, so a nested call to close returns at once. The index goes too, as it
    // holds plain pointers into the tree.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    mBuilt.clear();
    mScreenModel = nullptr;
    // Gives back the references that onSharedModel took, one per entry, before the list is
    // emptied.
    for (auto& [binding, model] : mShared)
        UIF::dropReference(model);
    mShared.clear();
    // The list is swapped for an empty one before the loop, so no thing is terminated twice and
    // changes to the member cannot disturb the iteration.
    for (UICI::IUIThing* thing : std::exchange(mTreeThings, {}))
        thing->terminate();
    if (PegThing::presentationManager() != nullptr) {
        root->destroy(root);
        // Remembered because the kit destroys the tree later, and the window may be gone by then.
        mClosed = root;
    } else {
        // Without a presentation manager there is no queue to wait in, so the tree is deleted
        // directly.
        delete root;
    }
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinSewing: tree closed");
}

UIF::CUIFWidget* CUIWinSewing::findBuilt(const std::string& name) const
{
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

void CUIWinSewing::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

void CUIWinSewing::onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model)
{
    // The entry starts as null and assignReference then fills it, so the list holds its own
    // reference until close drops it.
    mShared.emplace_back(binding, nullptr);
    UIF::assignReference(mShared.back().second, model);
}

// Lists the models in the order they were registered, without taking references for the caller.
std::vector<UIF::CUIFValueModel*> CUIWinSewing::getSharedModels() const
{
    std::vector<UIF::CUIFValueModel*> out;
    for (const auto& [binding, model] : mShared)
        out.push_back(model);
    return out;
}

UICSew::CUICSewStitchSnapshot* CUIWinSewing::getBoundStitchSource()
{
    // The combination preview is a stitch preview with the control's face.
    return dynamic_cast<UICSew::CUICSewStitchSnapshot*>(getCombinationSnapshot());
}

// The first helper with a non-null answer wins, so the order matters if two know the same id. Null
// comes back when none does.
UIF::CUIFPresentationModel* CUIWinSewing::getBoundModel(std::int32_t binding)
{
    if (UIF::CUIFPresentationModel* m = bindMainModel(binding))
        return m;
    if (UIF::CUIFPresentationModel* m = bindEditModel(binding))
        return m;
    if (UIF::CUIFPresentationModel* m = bindHomeBigModel(binding))
        return m;
    if (UIF::CUIFPresentationModel* m = bindSettingsModel(binding))
        return m;
    if (binding == sewing::eBackground)
        return backgroundImageModel();
    if (UIF::CUIFPresentationModel* m = bindPirelformModel(binding))
        return m;
    return bindStatusModel(binding);
}

UIF::CUIFValueModel* CUIWinSewing::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case sewing::eHidden:
        return getSubAppStateModel();
    case sewing::eTutorialActive:
        return getSewControl() != nullptr ? getSewControl()->getTutorialActiveModel() : nullptr;
    case sewing::eScreen:
        return mScreenModel;
    default:
        // Shared models are searched before the helpers, and the first entry with the id wins.
        for (const auto& [shared, model] : mShared)
            if (shared == binding)
                return model;
        if (UIF::CUIFValueModel* m = bindMainValue(binding))
            return m;
        if (UIF::CUIFValueModel* m = bindEditValue(binding))
            return m;
        if (UIF::CUIFValueModel* m = bindHomeBigValue(binding))
            return m;
        if (UIF::CUIFValueModel* m = bindStatusValue(binding))
            return m;
        if (UIF::CUIFValueModel* m = bindSettingsValue(binding))
            return m;
        return bindPirelformValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinSewing::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    // The mapping is remembered so that eTutorialKnobsOff can hand the same one to popHelpKnobs.
    case sewing::eTutorialKnobs:
        // A help page's knobs; the page's hide pops take these mappings.
        mHelpKnobs = new CActionPushScroll(encoderMap(), 0.0F, kKnob1Step, 0.0F, kKnob2Step);
        return mHelpKnobs;
    case sewing::eTutorialKnobsOff:
        return popHelpKnobs(mHelpKnobs, encoderMap());
    case sewing::eTutorialPagesKept:
    // Whichever of the two ids is asked for first creates the history, and the other then joins
    // it. Each action holds a shared pointer, so the history outlives a reset of the member. The
    // flag is false for eTutorialPagesKept and true for eTutorialPagesBack.
    case sewing::eTutorialPagesBack: {
        // One history for the pair, per tree.
        if (mTutorialPages == nullptr)
            mTutorialPages = std::make_shared<CActionKeptHistory::SPages>();
        return new CActionKeptHistory(std::static_pointer_cast<CActionKeptHistory::SPages>(mTutorialPages),
            binding == sewing::eTutorialPagesBack);
    }
    default:
        if (UIF::IUIFActionCB* a = bindMainAction(binding))
            return a;
        if (UIF::IUIFActionCB* a = bindEditAction(binding))
            return a;
        if (UIF::IUIFActionCB* a = bindHomeBigAction(binding))
            return a;
        if (UIF::IUIFActionCB* a = bindStatusAction(binding))
            return a;
        if (UIF::IUIFActionCB* a = bindSettingsAction(binding))
            return a;
        return bindPirelformAction(binding);
    }
}

UIF::IUIFActionPosCB* CUIWinSewing::getBoundPositionAction(std::int32_t binding)
{
    if (UIF::IUIFActionPosCB* a = bindMainPosition(binding))
        return a;
    if (UIF::IUIFActionPosCB* a = bindPirelformPosition(binding))
        return a;
    return bindEditPosition(binding);
}

void CUIWinSewing::registerWindow()
{
    IUISubAppWindow::registerCreator(IUISubAppWindow::eSewing, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        // The cast gives null for any other kind of owner, and then no window is created.
        auto* sewing = dynamic_cast<CUISubAppSewing*>(&owner);
        // The sewing window belongs to a sewing sub-application only.
        ZEL_ASSERT(sewing != nullptr);
        return sewing != nullptr ? new CUIWinSewing(*sewing) : nullptr;
    });
}

} // namespace UIMRX
