/*
 * Builds, indexes and destroys the setup's widget tree, and answers its requests for models and
 * actions. buildLayout() hands the window itself to buildSetup() as the binder; the getBound
 * functions then look up what a binding number stands for, and keepBuilt() fills the index that
 * findBuilt() reads. close() empties the root and the index before the tree goes to the kit's
 * destroy queue, and the destructor deletes a tree still waiting there. A page's mode request is
 * wrapped so that it runs again after a deck move but not after a box over the window closes.
 */
#include "ui/uimrx/cuiwinsetup.h"

#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiactioncalibratetouch.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <string>
#include <utility>

namespace UIMRX {

namespace {

    // Passed as createModeAction(mode, sub mode): kSewing with kDefault is the request the tests
    // see as "mode 0,0", kEmbroidery with kDefault is "mode 1,0".
    constexpr std::int32_t kSewing = 0;
    constexpr std::int32_t kEmbroidery = 1;
    constexpr std::int32_t kDefault = 0;

    UICUtil::CUIActionInvokeSYMModeFactory* modes(const CUIWinSetup& window) { return window.getModeActionFactory(); }

    // Notes, as its page hides, whether the screens moved on while the
    // window stayed (a deck changed its card) rather than the window going
    // (a box opened over it, or its root left the screen).
    class CPageMoved : public UIF::IUIFActionCB {
    public:
        explicit CPageMoved(const CUIWinSetup& window)
            : mWindow(window)
        {
        }
        void execute(UIF::CUIFWidget* /*widget*/) override
        {
            // Read afresh at each hide. close() clears the root before it destroys the tree, so a
            // hide during the destruction finds null here and notes no move.
            const UIF::CUIFWidget* root = mWindow.getRoot();
            if (root != nullptr && root->isShown())
                moved = true;
        }
        // The first showing counts as a move.
        bool moved = true;

    private:
        const CUIWinSetup& mWindow;
    };

    // A page's mode request on its showing after a move. A box over the
    // window hides the page, whose hide action leaves the mode; the box's
    // going shows the page again and asks nothing, so a box that a refused
    // request opens does not come back with each Close.
    class CActionPageMode : public UIF::IUIFActionCB {
    public:
        CActionPageMode(UIF::IUIFActionCB* request, const CUIWinSetup& window)
            : mWindow(window)
        {
            UIF::assignReference(mRequest, request);
        }
        ~CActionPageMode() override
        {
            UIF::dropReference(mRequest);
            UIF::dropReference(mMoved);
        }
        void execute(UIF::CUIFWidget* widget) override
        {
            if (widget == nullptr || mRequest == nullptr)
                return;
            // The page is first known here, so the hide callback is added at the first show;
            // mMoved is set from then on, which keeps later shows from adding another.
            if (mMoved == nullptr) {
                UIF::assignReference(mMoved, new CPageMoved(mWindow));
                widget->addHideCB(mMoved);
            }
            // Reading the flag also clears it. First show: true, the request runs. A box opens and
            // closes: still false, nothing runs. The deck turns to another card and back: the hide
            // has set it, so the request runs again.
            if (std::exchange(mMoved->moved, false))
                mRequest->execute(widget);
        }

    private:
        const CUIWinSetup& mWindow;
        UIF::IUIFActionCB* mRequest = nullptr;
        CPageMoved* mMoved = nullptr;
    };

} // namespace

CUIWinSetup::CUIWinSetup(CUISubAppSetup& owner)
    : TWindowBinder<UICStp::CUICStpWinSetup>(owner)
    , mOwner(owner)
{
}

CUIWinSetup::~CUIWinSetup()
{
    // Run first because it may set mClosed: the test below then covers a tree that was still up as
    // well as one closed earlier.
    close();
    // A closed tree still waiting in the kit's queue goes now, before the
    // models it watches.
    PegPresentationManager* kit = PegThing::presentationManager();
    if (mClosed != nullptr && kit != nullptr && kit->isDestroyPending(mClosed))
        delete mClosed;
}

void CUIWinSetup::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr)
        return;
    // Must be empty before buildSetup(), during which keepBuilt() enters the new widgets by name.
    mBuilt.clear();
    mRoot = buildSetup(*this);
    // Without a parent the tree is still built and owned through mRoot, but attached to nothing.
    // Adding it below the dialogs keeps open boxes on top.
    if (parent != nullptr && mRoot != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
    UICUtil::traceText(
        TCSI::eTraceInfo, ("UIWinSetup: tree built, " + std::to_string(mBuilt.size()) + " widgets").c_str());
}

void CUIWinSetup::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // Root and index are emptied before the tree is destroyed, so a callback from a dying widget
    // gets null from getRoot() and findBuilt() instead of a pointer into the tree.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    mBuilt.clear();
    if (PegThing::presentationManager() != nullptr) {
        root->destroy(root);
        // Kept so that the destructor can ask whether the queue still holds this tree.
        mClosed = root;
    } else {
        // With no kit there is no queue to free the tree later, so it is deleted at once and
        // mClosed stays as it was.
        delete root;
    }
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinSetup: tree closed");
}

UICI::IUIAction* CUIWinSetup::getCalibrateTouchAction() const { return mOwner.getCalibrateTouchAction(); }

UIF::CUIFWidget* CUIWinSetup::findBuilt(const std::string& name) const
{
    // find() and not operator[], which would enter a null widget under each name asked for and is
    // not available on a const map.
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

// A second widget of the same name replaces the first, so the count traced by buildLayout() is one
// of names.
void CUIWinSetup::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

// Asks the binders in turn; the first non-null answer wins. Each must return null for a binding
// that is not its own, or it would hide the binders after it. The last answer goes back as it is,
// null included.
UIF::CUIFPresentationModel* CUIWinSetup::getBoundModel(std::int32_t binding)
{
    if (binding == setup::eBackground)
        return backgroundImageModel();
    if (UIF::CUIFPresentationModel* sewing = bindSewingModel(binding))
        return sewing;
    if (UIF::CUIFPresentationModel* machine = bindMachineModel(binding))
        return machine;
    if (UIF::CUIFPresentationModel* model = bindEmbroideryModel(binding))
        return model;
    return bindInformationModel(binding);
}

UIF::CUIFValueModel* CUIWinSetup::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case setup::eScreenSelector:
        return getScreenSelectorModel();
    default:
        // Null can also mean that a source is absent: eThemes without a bitmap stream factory
        // gives null here, and the search simply goes on through the other binders.
        if (UIF::CUIFValueModel* customization = bindCustomizationValue(binding))
            return customization;
        if (UIF::CUIFValueModel* machine = bindMachineValue(binding))
            return machine;
        if (UIF::CUIFValueModel* model = bindEmbroideryValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindServiceValue(binding))
            return model;
        return bindInformationValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinSetup::getBoundAction(std::int32_t binding)
{
    // May be null; the three mode bindings below then yield no action.
    UICUtil::CUIActionInvokeSYMModeFactory* factory = modes(*this);
    switch (binding) {
    case setup::eApplyAndSave:
        return getApplyAndSaveAction();
    case setup::ePreviousRunMode:
        return factory != nullptr ? factory->createPreviousRunModeAction() : nullptr;
    case setup::eToSewing:
        return factory != nullptr ? factory->createModeAction(kSewing, kDefault) : nullptr;
    case setup::eToEmbroidery:
        return factory != nullptr ? factory->createModeAction(kEmbroidery, kDefault) : nullptr;
    default:
        if (UIF::IUIFActionCB* customization = bindCustomizationAction(binding))
            return customization;
        if (UIF::IUIFActionCB* machine = bindMachineAction(binding))
            return machine;
        if (UIF::IUIFActionCB* action = bindEmbroideryAction(binding))
            return action;
        if (UIF::IUIFActionCB* action = bindInformationAction(binding))
            return action;
        return bindServiceAction(binding);
    }
}

// Returned bare, so it asks each time it is executed, unlike the wrapped action of
// getBoundPageModeAction().
UIF::IUIFActionCB* CUIWinSetup::getBoundServiceModeAction(std::int32_t subMode)
{
    // The setup's pages ask for (Setup, sub mode).
    return createSetupModeAction(subMode);
}

UIF::IUIFActionCB* CUIWinSetup::getBoundPageModeAction(std::int32_t subMode)
{
    UIF::IUIFActionCB* request = createSetupModeAction(subMode);
    // The wrapper refers to this window, so it must not outlive it; the destructor's removal of a
    // queued tree serves that too. Without a request there is nothing to wrap.
    return request != nullptr ? new CActionPageMode(request, *this) : nullptr;
}

UIF::CUIFPresentationModel* CUIWinSetup::getBoundRegisteredModel(const char* name)
{
    // Asked once, when the tree is built.
    return new UICUtil::CUIModelIsSubSystemRegistered(name);
}

UIF::IUIFActionCB* CUIWinSetup::getBoundSaveAction(std::int32_t first, std::int32_t second)
{
    UICUtil::CUIActionSaveRestoreParams* params = getSaveRestoreParams();
    return params != nullptr ? params->createSaveAction(first, second) : nullptr;
}

UIF::IUIFActionCB* CUIWinSetup::getBoundRestoreAction()
{
    UICUtil::CUIActionSaveRestoreParams* params = getSaveRestoreParams();
    return params != nullptr ? params->createRestoreAction() : nullptr;
}

UIF::IUIFActionCB* CUIWinSetup::getBoundIncrementAction(
    std::int32_t first, float firstStep, std::int32_t second, float secondStep)
{
    UICUtil::CUIActionAlterParameterFactory* factory = getAlterParameterFactory();
    // The arguments are two pairs, each a parameter and its own step.
    return factory != nullptr ? factory->createIncrementParameter(first, firstStep, second, secondStep) : nullptr;
}

UIF::IUIFActionCB* CUIWinSetup::getBoundChangeAction(std::int32_t id, float value)
{
    UICUtil::CUIActionAlterParameterFactory* factory = getAlterParameterFactory();
    return factory != nullptr ? factory->createChangeParameter(id, value) : nullptr;
}

void CUIWinSetup::registerWindow()
{
    IUISubAppWindow::registerCreator(IUISubAppWindow::eSetup, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        // The cast gives null for any other kind of sub-application, so the window's mOwner is
        // bound to a real setup owner.
        auto* setupApp = dynamic_cast<CUISubAppSetup*>(&owner);
        // The setup window belongs to a setup sub-application only.
        if (setupApp == nullptr) {
            // The tests compare this pair as "cuiwinsetup:230", so both have to change together.
            TCSI::assertFailed("cuiwinsetup", 230);
            return nullptr;
        }
        return new CUIWinSetup(*setupApp);
    });
}

} // namespace UIMRX
