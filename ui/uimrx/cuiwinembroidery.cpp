/*
 * Builds the embroidery screen's widget tree, answers its bindings and takes the tree down again.
 * Each getBound method asks the binders of the screen's areas in turn, and the first one that
 * returns something wins. Built widgets are kept by name and shared models by binding number for
 * as long as the tree is up. close() ends that state and leaves the object ready for another
 * buildLayout(), while the destructor closes a tree that is still up.
 */
#include "ui/uimrx/cuiwinembroidery.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifreferencecounted.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace UIMRX {

CUIWinEmbroidery::CUIWinEmbroidery(CUISubAppEmbroidery& owner)
    : TWindowBinder<UICEby::CUICEbyWinMain>(owner)
    , mOwner(owner)
{
}

CUIWinEmbroidery::~CUIWinEmbroidery()
{
    // A window deleted with its tree still up takes the tree down too: the
    // widgets hold the application's models, which go with it.
    close();
    PegPresentationManager* kit = PegThing::presentationManager();
    // The kit may already have deleted the closed root, so the pointer is used only if the kit
    // still lists it as pending. Deleting it here takes the widgets down before the models they
    // hold.
    if (mClosed != nullptr && kit != nullptr && kit->isDestroyPending(mClosed))
        delete mClosed;
}

void CUIWinEmbroidery::buildLayout(PegThing* parent)
{
    if (mRoot != nullptr) {
        // Built already: the whole screen is only drawn again.
        if (PegMessageQueue* queue = PegThing::messageQueue())
            queue->push(PegMessage(PegMessage::draw, PegThing::presentationManager()));
        return;
    }
    // Starts the name index afresh, so the counts below describe this tree alone.
    mBuilt.clear();
    mRoot = buildEmbroidery(*this);
    if (parent != nullptr && mRoot != nullptr)
        UIF::CUIFDialog::addBelowDialogs(parent, mRoot);
    // The count per class shows in the log what the widget pools must hold.
    static constexpr const char* kClasses[] = { "panels", "decks", "bar graphs", "value buttons", "action buttons",
        "lists" };
    // The widget type is the index into kClasses, so the order of the names must match the type
    // numbers: type 2 counts as a bar graph. Types outside the list appear only in the total.
    std::size_t perClass[std::size(kClasses)] = {};
    for (const auto& [name, widget] : mBuilt) {
        const std::int32_t kind = widget->getWidgetType();
        if (kind >= 0 && static_cast<std::size_t>(kind) < std::size(kClasses))
            ++perClass[kind];
    }
    std::string counts;
    for (std::size_t i = 0; i < std::size(kClasses); ++i)
        counts += (i == 0 ? " (" : ", ") + std::string(kClasses[i]) + " " + std::to_string(perClass[i]);
    UICUtil::traceText(
        TCSI::eTraceInfo, "UIWinEmbroidery: tree built, " + std::to_string(mBuilt.size()) + " widgets" + counts + ")");
}

void CUIWinEmbroidery::close()
{
    if (mRoot == nullptr)
        return;
    // Redrawn with the next paint, not at once.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(mRoot->outerRect());
    // The member is cleared before the teardown starts, so a further close() returns at once and
    // findBuilt() no longer finds widgets of a tree that is going away.
    UIF::CUIFWidget* root = std::exchange(mRoot, nullptr);
    mBuilt.clear();
    // Gives back the reference that onSharedModel() took for each entry; clearing the list alone
    // would not release the models.
    for (auto& [binding, model] : mShared)
        UIF::dropReference(model);
    mShared.clear();
    dropEditModels();
    dropPanelModels();
    dropPositionModels();
    if (PegThing::presentationManager() != nullptr) {
        // With a presentation manager the deletion is left to it, and mClosed remembers the root
        // in case this window is destroyed first. Without one nobody would carry out the deletion,
        // so the tree is deleted directly.
        root->destroy(root);
        mClosed = root;
    } else {
        delete root;
    }
    UICUtil::traceText(TCSI::eTraceInfo, "UIWinEmbroidery: tree closed");
}

UIF::CUIFWidget* CUIWinEmbroidery::findBuilt(const std::string& name) const
{
    auto found = mBuilt.find(name);
    return found == mBuilt.end() ? nullptr : found->second;
}

// A widget registered under a name already in use replaces the earlier one in the index, so names
// must be unique for findBuilt() and the traced counts to cover each widget.
void CUIWinEmbroidery::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

void CUIWinEmbroidery::onSharedModel(std::int32_t binding, UIF::CUIFValueModel* model)
{
    // The entry is stored as null first and filled through assignReference(), so the list holds a
    // counted reference of its own.
    mShared.emplace_back(binding, nullptr);
    UIF::assignReference(mShared.back().second, model);
}

UIF::CUIFPresentationModel* CUIWinEmbroidery::getBoundModel(std::int32_t binding)
{
    // The order matters only if two areas answer the same number, in which case the earlier one
    // hides the later. The status area comes last, and its null means that no area knows the
    // binding.
    if (UIF::CUIFPresentationModel* model = bindBrowserModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindPanelModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindEditModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindStitchOutModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindColourModel(binding))
        return model;
    if (UIF::CUIFPresentationModel* model = bindPositionModel(binding))
        return model;
    return bindStatusModel(binding);
}

UIF::CUIFValueModel* CUIWinEmbroidery::getBoundValueModel(std::int32_t binding)
{
    // Shared models come before the area binders, so widgets with the same binding get the same
    // model instead of a new one for each request. The first entry with the number decides.
    for (const auto& [shared, model] : mShared)
        if (shared == binding)
            return model;
    if (UIF::CUIFValueModel* model = bindBrowserValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindPanelValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindEditValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindAdviceValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindStitchOutValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindColourValue(binding))
        return model;
    if (UIF::CUIFValueModel* model = bindPositionValue(binding))
        return model;
    return bindStatusValue(binding);
}

UIF::IUIFActionCB* CUIWinEmbroidery::getBoundAction(std::int32_t binding)
{
    if (UIF::IUIFActionCB* action = bindBrowserAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindPanelAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindEditAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindAdviceAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindStitchOutAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindColourAction(binding))
        return action;
    if (UIF::IUIFActionCB* action = bindPositionAction(binding))
        return action;
    return bindStatusAction(binding);
}

UIF::IUIFActionPosCB* CUIWinEmbroidery::getBoundPositionAction(std::int32_t binding)
{
    // Only the browser, edit, colour and position areas are asked for pointer actions; another
    // area with such a binding must be added to this chain.
    if (UIF::IUIFActionPosCB* action = bindBrowserPosition(binding))
        return action;
    if (UIF::IUIFActionPosCB* action = bindEditPosition(binding))
        return action;
    if (UIF::IUIFActionPosCB* action = bindColourPosition(binding))
        return action;
    return bindPositionPointer(binding);
}

UIF::IUIFActionGestureCB* CUIWinEmbroidery::getBoundGestureAction(std::int32_t binding)
{
    if (UIF::IUIFActionGestureCB* action = bindEditGesture(binding))
        return action;
    return bindPositionGesture(binding);
}

void CUIWinEmbroidery::registerWindow()
{
    // Registration has to happen before an embroidery frame asks for its window, as without a
    // creator none is built.
    IUISubAppWindow::registerCreator(IUISubAppWindow::eEmbroidery, [](UICI::IUISubApp& owner) -> IUISubAppWindow* {
        auto* embroidery = dynamic_cast<CUISubAppEmbroidery*>(&owner);
        // The embroidery window belongs to an embroidery sub-application only.
        if (embroidery == nullptr) {
            TCSI::assertFailed("cuiwinembroidery", 294);
            return nullptr;
        }
        return new CUIWinEmbroidery(*embroidery);
    });
}

} // namespace UIMRX
