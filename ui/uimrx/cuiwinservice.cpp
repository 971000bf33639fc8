/*
 * Builds, serves and tears down the service window's widget tree, and runs a second, simpler
 * window whose tree is set from outside. While a tree is built, the window acts as its binder:
 * numeric bindings are answered with models and actions by trying groups of bind functions in
 * turn, and widgets are indexed by name. Closing a tree empties that index and hands the tree to
 * the presentation manager when there is one, so it may outlive the close. registerWindows() must
 * run before either window can be created through the registered creators.
 */
#include "ui/uimrx/cuiwinservice.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiactioneditparameter.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/cuiactioncalibratetouch.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <string>
#include <utility>

namespace UIMRX {

namespace {

    // The message box that edits a parameter's text.
    constexpr std::int32_t kTextEntryBox = 5;

    // Taken from its parent, its pending messages purged, deleted.
    void destroyTree(PegThing* root)
    {
        if (PegPresentationManager* kit = PegThing::presentationManager())
            kit->destroy(root);
        else
            delete root;
    }

    // Called inside the base class initialisers, so the assertion runs before a base constructor
    // receives the pointer.
    CUISubAppService* checked(CUISubAppService* owner)
    {
        // A service window serves its sub-application only.
        ZEL_ASSERT(owner != nullptr);
        return owner;
    }

} // namespace

CUIWinService::CUIWinService(CUISubAppService* owner)
    : TWindowBinder<UICSrc::CUICSrcWinService>(checked(owner))
    , mOwner(owner)
{
}

CUIWinService::~CUIWinService()
{
    // If a tree is up, this sets mClosed, so the check below has to come after it.
    close();
    // A closed tree still waiting in the kit's queue goes now, before the
    // models it watches.
    PegPresentationManager* kit = PegThing::presentationManager();
    // The queue may already have freed the tree, which leaves mClosed dangling. The pointer is
    // therefore only compared by the kit, and deleted only when still listed as pending.
    if (mClosed != nullptr && kit != nullptr && kit->isDestroyPending(mClosed))
        delete mClosed;
}

void CUIWinService::buildLayout(PegThing* parent)
{
    // Built once per window: the sub mode alone chooses the screen after.
    if (mRoot != nullptr)
        return;
    // Cleared before the build, because entries added through keepBuilt() during it must survive.
    mBuilt.clear();
    mRoot = buildService(*this);
    // Without a parent the tree is still built and held in mRoot, just not attached.
    if (parent != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
    // What a run of the whole process shows of the tree.
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinService: tree built, " + std::to_string(mBuilt.size()) + " widgets");
}

void CUIWinService::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // mRoot is emptied here, after its rectangle was used, so a repeated close() returns early and
    // buildLayout() can build afresh.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    // The index holds plain pointers into the tree, so it must not outlast it.
    mBuilt.clear();
    if (PegThing::presentationManager() != nullptr) {
        root->destroy(root);
        // Remembered only on this branch: the other one frees the tree at once and leaves nothing
        // pending.
        mClosed = root;
    } else {
        delete root;
    }
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinService: tree closed");
}

UICI::IUIAction* CUIWinService::getCalibrateTouchAction() const
{
    return mOwner != nullptr ? mOwner->getCalibrateTouchAction() : nullptr;
}

UIF::CUIFWidget* CUIWinService::findBuilt(const std::string& name) const
{
    // A lookup with find() adds no empty entry for an unknown name, which operator[] would.
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

// A name kept twice in one build refers to the later widget.
void CUIWinService::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

UIF::CUIFPresentationModel* CUIWinService::getBoundModel(std::int32_t binding)
{
    // Each group returns null for a binding it does not handle, so the first non-null answer wins.
    // The last group's result is passed on as it is, null included.
    if (UIF::CUIFPresentationModel* model = bindCheckModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindCalibModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindChapterModel(binding))
        return model;
    return bindStepModel(binding);
}

UIF::CUIFValueModel* CUIWinService::getBoundValueModel(std::int32_t binding)
{
    // The two bindings named here are settled before the groups and never reach them.
    switch (binding) {
    case service::eRootSelect:
        // A new model for each tree, held by the root deck: 1 while a step
        // screen's sub mode (above 1) is current.
        return new UIF::CUIFSelectedValueModel(getSubModeModel(), false);
    case service::eSubMode:
        return getSubModeModel();
    default:
        if (UIF::CUIFValueModel* model = bindInfoValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindCheckValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindCalibValue(binding))
            return model;
        if (UIF::CUIFValueModel* model = bindChapterValue(binding))
            return model;
        return bindStepValue(binding);
    }
}

UIF::IUIFActionCB* CUIWinService::getBoundAction(std::int32_t binding)
{
    if (UIF::IUIFActionCB* action = bindInfoAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindCheckAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindCalibAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindChapterAction(binding))
        return action;
    return bindStepAction(binding);
}

UIF::IUIFActionCB* CUIWinService::getBoundServiceModeAction(std::int32_t subMode)
{
    return createServiceModeAction(subMode);
}

UIF::CUIFPresentationModel* CUIWinService::getBoundRegisteredModel(const char* name)
{
    // Each call makes a new object, and this window keeps no pointer to it.
    return new UICUtil::CUIModelIsSubSystemRegistered(name);
}

UIF::CUIFPresentationModel* CUIWinService::getBoundDebugVisibleModel() { return createDebugVisibleModel(); }

UIF::IUIFActionCB* CUIWinService::getBoundEditParameterAction(std::int32_t id)
{
    return new UICUtil::CUIActionEditParameter(id, kTextEntryBox);
}

void CUIWinService::registerWindows()
{
    IUISubAppWindow::registerCreator(IUISubAppWindow::eService, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        // The creator receives the general interface, so the cast checks the real type. A mismatch
        // yields no window if the assertion lets execution continue.
        auto* service = dynamic_cast<CUISubAppService*>(&owner);
        ZEL_ASSERT(service != nullptr);
        return service != nullptr ? new CUIWinService(service) : nullptr;
    });
    IUISubAppWindow::registerCreator(IUISubAppWindow::ePTPAM, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* service = dynamic_cast<CUISubAppService*>(&owner);
        ZEL_ASSERT(service != nullptr);
        return service != nullptr ? new CUIWinPTPAM(service) : nullptr;
    });
}

CUIWinPTPAM::CUIWinPTPAM(CUISubAppService* owner)
    : CUICSrcWinService(checked(owner))
    , mOwner(owner)
{
}

// A tree given to setRoot() and still held is destroyed along with the window.
CUIWinPTPAM::~CUIWinPTPAM() { close(); }

void CUIWinPTPAM::close()
{
    PegThing* root = std::exchange(mRoot, nullptr);
    if (root == nullptr)
        return;
    destroyTree(root);
    // Queued after the tree is handed over for destruction. The draw is addressed to the
    // presentation manager, whereas CUIWinService::close() invalidates only its tree's rectangle.
    if (PegMessageQueue* queue = PegThing::messageQueue())
        queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
}

} // namespace UIMRX
