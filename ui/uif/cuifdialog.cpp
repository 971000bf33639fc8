#include "ui/uif/cuifdialog.h"

#include <vector>

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "trace/tcsi/tcsiassert.h"

namespace UIF {

namespace {
    constexpr const char* kSource = "cuifdialog";
    constexpr std::int32_t kNoContentLine = 28;
    constexpr std::int32_t kNoRootLine = 133;
} // namespace

CUIFDialog::CUIFDialog(PegThing* content)
    : PegDialog(nullptr, styleRaisedFrame)
{
    if (content == nullptr)
        TCSI::assertFailed(kSource, kNoContentLine);
    init(content);
}

CUIFDialog::CUIFDialog(PegThing* content, CUnchecked)
    : PegDialog(nullptr, styleRaisedFrame)
{
    init(content);
}

void CUIFDialog::init(PegThing* content)
{
    addStatus(kDialogLayer);
    setStyle(1);
    mContent = content;
    if (content == nullptr)
        return;
    setOuterRect(content->outerRect());
    setClientRect(content->outerRect());
    initClient();
    addChild(content, false);
}

CUIFDialog::~CUIFDialog() = default;

void CUIFDialog::open(PegThing* root, bool hideBelow)
{
    mModal = false;
    mHidBelow = hideBelow && (root->first() == nullptr || !root->first()->hasStatus(kKeepBelowShown));
    if (mHidBelow && root->first() != nullptr) {
        std::vector<PegThing*> visible;
        for (PegThing* child = root->first(); child != nullptr; child = child->next()) {
            if (child->isShown())
                visible.push_back(child);
        }
        for (PegThing* child : visible)
            child->message(PegMessage(PegMessage::hide, child));
    }
    root->centerChild(this);
    root->addChild(this, true);
}

void CUIFDialog::showModal(PegThing* root)
{
    if (root == nullptr) {
        TCSI::assertFailed(kSource, kNoRootLine);
        return;
    }
    open(root, true);
    mModal = true;
    setOuterRect(root->outerRect());
    execute();
}

void CUIFDialog::show(PegThing* root)
{
    if (root == nullptr) {
        TCSI::assertFailed(kSource, kNoRootLine);
        return;
    }
    open(root, true);
}

void CUIFDialog::addBelowDialogs(PegThing* root, PegThing* tree)
{
    if (root == nullptr || tree == nullptr)
        return;
    PegThing* front = nullptr;
    for (PegThing* child = root->first(); child != nullptr && child->hasStatus(kDialogLayer); child = child->next()) {
        if (child != tree)
            front = child;
    }
    if (front == nullptr) {
        root->addChild(tree, true);
        return;
    }
    // Not drawn: the dialogs in front cover it, and a tree drawn alone
    // would paint over them.
    root->addChildAfter(tree, front, false);
    const auto* dialog = dynamic_cast<const CUIFDialog*>(front);
    if ((dialog == nullptr || dialog->mHidBelow) && tree->isShown())
        tree->message(PegMessage(PegMessage::hide, tree));
}

void CUIFDialog::onContentRemoved()
{
    if (mModal) {
        if (PegMessageQueue* queue = messageQueue())
            queue->push(PegMessage(PegMessage::close, this));
        return;
    }
    destroy(this);
}

void CUIFDialog::removeChild(PegThing* child, bool draw)
{
    if (child != nullptr && child == mContent) {
        PegDialog::removeChild(child, false);
        mContent = nullptr;
        onContentRemoved();
        return;
    }
    PegThing* from = child == this ? parent() : nullptr;
    const bool wasTop = from != nullptr && from->first() == this;
    PegDialog::removeChild(child, draw);
    if (!wasTop)
        return;
    // What this dialog hid shows again, down to the next dialog layer.
    for (PegThing* below = from->first(); below != nullptr; below = below->next()) {
        if (below->isShown())
            continue;
        below->message(PegMessage(PegMessage::show, below));
        if (below->hasStatus(kDialogLayer))
            break;
    }
    if (PegMessageQueue* queue = messageQueue())
        queue->push(PegMessage(PegMessage::draw, presentationManager()));
}

} // namespace UIF
