// The sewing window's bindings of the Pirelform screen: the stitch editor's
// drawing area, preview, knobs, tools, modes and texts. Without an editor
// (its module makes it through the window's parts factory) every editor
// binding is none, and the screen only navigates.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/cuifmultipliedvaluemodel.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr const char* kEditorView = "EditorView";
    constexpr const char* kEditorPreviewView = "EditorPreviewView";
    // The position mode: the info deck shows the current point's position.
    constexpr std::int32_t kPositionMode = 10;

    // A distance in millimetres with one decimal (1234 -> "1.2").
    UIF::CUIFPresentationModel* millimetres(UIF::CUIFValueModel* distance)
    {
        return new UIF::CUIFNumericTextPresentationModel(
            new UIF::CUIFMultipliedValueModel(distance, 0.001F), "%.1f", 0.1F);
    }

} // namespace

UIF::CUIFValueModel* CUIWinSewing::getBoundEditorAction(std::int32_t action)
{
    UICSew::CUIStitchEditor* editor = getStitchEditor();
    return editor != nullptr ? new UICSew::CUIStitchEditor::CModelAction(editor, action) : nullptr;
}

UIF::CUIFValueModel* CUIWinSewing::bindPirelformValue(std::int32_t binding)
{
    using Editor = UICSew::CUIStitchEditor;
    if (binding == sewing::ePirelZoom) {
        UICSew::CUICSewStitchView::getOrCreateView(kEditorView);
        return UICSew::CUICSewStitchView::getZoomModel(kEditorView);
    }
    Editor* editor = getStitchEditor();
    if (editor == nullptr)
        return nullptr;
    switch (binding) {
    case sewing::ePirelEditor:
        return editor;
    case sewing::ePirelLastPoint:
        return new UIF::CUIFMaxValueModel(editor, 0.0F);
    case sewing::ePirelXDistance:
        return editor->getXDistanceModel();
    case sewing::ePirelYDistance:
        return editor->getYDistanceModel();
    case sewing::ePirelTouchMode:
        return editor->getTouchModeModel();
    case sewing::ePirelWidthLock:
        return editor->getWidthLockModel();
    case sewing::ePirelInfoMode:
        return new UIF::CUIFSelectedValueModel(new Editor::CModelAction(editor, kPositionMode), false);
    default:
        return nullptr;
    }
}

UIF::CUIFPresentationModel* CUIWinSewing::bindPirelformModel(std::int32_t binding)
{
    using Editor = UICSew::CUIStitchEditor;
    Editor* editor = getStitchEditor();
    if (editor == nullptr)
        return nullptr;
    switch (binding) {
    case sewing::ePirelSizeText:
        return editor->getSizeTextModel();
    case sewing::ePirelXText:
        return millimetres(editor->getXDistanceModel());
    case sewing::ePirelYText:
        return millimetres(editor->getYDistanceModel());
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSewing::bindPirelformAction(std::int32_t binding)
{
    switch (binding) {
    case sewing::ePirelFocus:
        return new UICSew::CUICSewStitchView::CActionCaptureFocus(
            UICSew::CUICSewStitchView::getOrCreateView(kEditorView));
    case sewing::ePirelPreviewFocus:
        return new UICSew::CUICSewStitchView::CActionCaptureFocus(
            UICSew::CUICSewStitchView::getOrCreateView(kEditorPreviewView));
    default:
        return nullptr;
    }
}

UIF::IUIFActionPosCB* CUIWinSewing::bindPirelformPosition(std::int32_t binding)
{
    // One touch input takes the finger down, its moves and its lifting.
    UICSew::CUIStitchEditor* editor = getStitchEditor();
    return binding == sewing::ePirelTouch && editor != nullptr ? editor->getTouchInput() : nullptr;
}

} // namespace UIMRX
