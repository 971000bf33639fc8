/*
 * Opens the context help as a dialog on the screen root and connects the generated layout to the
 * page, mode and background models and to the knobs. Each press makes a new window and dialog, and
 * the dialog's show decides whether it stays or closes the open one.
 */
#include "ui/uimrx/cuiactioncontexthelp.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uif/cuifcontexthelpdialog.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {
    // Knob 2 scrolls twice as far per step as knob 1.
    constexpr float kKnob1Step = 20.0F;
    constexpr float kKnob2Step = 40.0F;
} // namespace

CUIActionContextHelp::CWinContextHelp::CWinContextHelp(UICI::IMIEMapAction* map)
    : mMap(map)
{
    // Comes after mMap is set, since building the tree can ask this window for actions that take
    // the map.
    mRoot = buildContextHelp(*this);
}

CUIActionContextHelp::CWinContextHelp::~CWinContextHelp() = default;

void CUIActionContextHelp::CWinContextHelp::close()
{
    if (mRoot != nullptr)
        mRoot->destroyLater();
}

UIF::CUIFPresentationModel* CUIActionContextHelp::CWinContextHelp::getBoundModel(std::int32_t binding)
{
    switch (binding) {
    case contextHelp::eHelp:
        return getPageModel();
    case contextHelp::eBackground:
        return backgroundImageModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIActionContextHelp::CWinContextHelp::getBoundValueModel(std::int32_t binding)
{
    return binding == contextHelp::eMode ? getModeModel() : nullptr;
}

UIF::IUIFActionCB* CUIActionContextHelp::CWinContextHelp::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case contextHelp::ePushScroll:
        // The numbers go in pairs, one for each knob: degrees, then step. Here the degrees are 0
        // and the step counts.
        return new CActionPushScroll(mMap, 0.0F, kKnob1Step, 0.0F, kKnob2Step);
    case contextHelp::ePopScroll:
        return popBothEncoders(mMap);
    default:
        return nullptr;
    }
}

CUIActionContextHelp::CUIActionContextHelp(UICI::IMIEMapAction* map)
    : mMap(map)
{
    // Each window made by doAction is given this pointer.
    ZEL_ASSERT(mMap != nullptr);
}

void CUIActionContextHelp::doAction(UICI::CUIConfirmationTokenPtr)
{
    // With one open, show closes that one and deletes this one.
    auto* dialog = new UIF::CUIFContextHelpDialog(new CWinContextHelp(mMap));
    dialog->show(UICUtil::getScreenRoot());
}

void CUIActionCloseContextHelp::doAction(UICI::CUIConfirmationTokenPtr) { UIF::CUIFContextHelpDialog::closeActive(); }

} // namespace UIMRX
