/*
 * Connects the bobbin-winder popup to messages and to the speed parameter. The buttons send their
 * commands as text in input messages, and the speed dial puts one parameter on both encoders while
 * it is active. Bindings that are not known here are answered with null.
 */
#include "ui/uimrx/cuiwinbobbinwinderspeed.h"

#include "ui/uici/imiemapaction.h"
#include "ui/uicutil/cuiactionsendmsg.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {
    constexpr float kSpeedDegrees = 400.0F;
    constexpr float kSpeedStep = 1.0F;

    // Builds a new action that sends the given text, whose inner quotation marks are part of the
    // message.
    UICI::IUIAction* input(const char* text) { return new UICUtil::CUIActionSendMsg("CMsgUICInput", text); }
} // namespace

CUIWinBobbinWinderSpeed::CUIWinBobbinWinderSpeed(UICUtil::CUIModelBobbinWinderSpeed* model, UICI::IMIEMapAction* map)
    : TWindowBinder(model)
    , mMap(map)
{
}

UIF::CUIFWidget* CUIWinBobbinWinderSpeed::buildLayout() { return buildBobbinWinderPopup(*this); }

UIF::CUIFPresentationModel* CUIWinBobbinWinderSpeed::getBoundModel(std::int32_t binding)
{
    return binding == bobbinWinderPopup::eBackground ? backgroundImageModel() : nullptr;
}

UIF::IUIFActionCB* CUIWinBobbinWinderSpeed::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case bobbinWinderPopup::eSaveSettings:
        return new UICUtil::CUIActionSendMsg("CMsgPARSaveParameterSettings", "");
    case bobbinWinderPopup::eStartStop:
        return input("<Text>\"StartStopBobbinWinder\"</Text>");
    case bobbinWinderPopup::eStartAuto:
        return input("<Text>\"StartAutoBobbinWinder\"</Text>");
    case bobbinWinderPopup::eStopAuto:
        return input("<Text>\"StopAutoBobbinWinder\"</Text>");
    case bobbinWinderPopup::ePushSpeed:
        if (mMap == nullptr)
            return nullptr;
        // Both encoders get the same parameter, range and step, so either knob changes the speed.
        // ePopSpeed removes both mappings together; a push extended to another encoder would need
        // a matching pop.
        return bothActions(mMap->pushParamAction(1, getParamAdapter(kSpeed), kSpeedDegrees, kSpeedStep),
            mMap->pushParamAction(2, getParamAdapter(kSpeed), kSpeedDegrees, kSpeedStep));
    case bobbinWinderPopup::ePopSpeed:
        return popBothEncoders(mMap);
    default:
        return nullptr;
    }
}

} // namespace UIMRX
