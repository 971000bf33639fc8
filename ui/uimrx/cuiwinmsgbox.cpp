#include "ui/uimrx/cuiwinmsgbox.h"

#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiactionsendmsg.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <memory>

namespace UIMRX {

namespace {

    constexpr std::int32_t kTypeDigitPad = 6;
    constexpr std::size_t kTracedText = 60;

    // A model of the installed bitmap stream factory, none without one.
    UIF::CUIFValueModel* factoryModel(UIF::CUIFValueModel* (UIF::IUIFBitmapStreamFactory::*make)())
    {
        UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
        return factory != nullptr ? (factory->*make)() : nullptr;
    }

} // namespace

std::int32_t CUIWinMsgBox::CFactory::createAndShow(std::int32_t type, const std::string& text,
    const PARI::CParameterPtr& value, UICUtil::IUIWinMsgBox** slot, const std::string& allowedButtons)
{
    auto window = std::make_unique<CUIWinMsgBox>(type, text, value, allowedButtons);
    if (slot != nullptr)
        *slot = window.get();
    // What the box was asked to say, so that a machine without a screen
    // shows it too; the typed text is never traced.
    UICUtil::traceText(TCSI::eTraceInfo,
        "CUIWinMsgBox: shows type " + std::to_string(type) + " \"" + window->getText().substr(0, kTracedText) + "\"");
    const std::int32_t result = window->show();
    UICUtil::traceText(
        TCSI::eTraceInfo, "CUIWinMsgBox: type " + std::to_string(type) + " answers " + std::to_string(result));
    // A caller that kept the slot would reach a deleted window.
    if (slot != nullptr && *slot == window.get())
        *slot = nullptr;
    return result;
}

CUIWinMsgBox::CUIWinMsgBox(
    std::int32_t type, const std::string& text, const PARI::CParameterPtr& value, const std::string& allowedButtons)
    : TWindowBinder(type, text, value, allowedButtons)
{
    // The digit pad replaces the number it shows with the first key.
    if (type == kTypeDigitPad)
        getValueTextModel()->setReplaceOnNextInput();
}

CUIWinMsgBox::~CUIWinMsgBox() = default;

UIF::CUIFWidget* CUIWinMsgBox::buildLayout()
{
    mBuilt.clear();
    return buildMsgbox(*this);
}

UIF::CUIFPresentationModel* CUIWinMsgBox::getBoundModel(std::int32_t binding)
{
    switch (binding) {
    case msgbox::eMessage:
        return getMessageModel();
    case msgbox::eText:
        return getValueTextModel();
    case msgbox::eBackground:
        return backgroundImageModel();
    case msgbox::eSerial0:
        return getSerialNumberHandler()->getSerialNumberModel(0);
    case msgbox::eSerial1:
        return getSerialNumberHandler()->getSerialNumberModel(1);
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinMsgBox::getBoundValueModel(std::int32_t binding)
{
    switch (binding) {
    case msgbox::eBoxType:
        return getTypeModel();
    case msgbox::eLanguages:
        return factoryModel(&UIF::IUIFBitmapStreamFactory::createLanguagesModel);
    case msgbox::eThemes:
        return factoryModel(&UIF::IUIFBitmapStreamFactory::createThemesModel);
    case msgbox::eTextures:
        return factoryModel(&UIF::IUIFBitmapStreamFactory::createTexturesModel);
    case msgbox::eHoops:
        return getHoopsModel();
    case msgbox::eSerialError:
        return getSerialNumberHandler()->getErrorModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinMsgBox::getBoundAction(std::int32_t binding)
{
    switch (binding) {
    case msgbox::eConfirm0:
        return createConfirmationAction(kResultConfirmed);
    case msgbox::eConfirm1:
        return createConfirmationAction(kResultCancelled);
    case msgbox::eBackspace:
        return new UICUtil::CUIModelText::CActionBackSpace(getValueTextModel());
    case msgbox::eClear:
        return new UICUtil::CUIModelText::CActionClear(getValueTextModel());
    case msgbox::eEnterSerial0:
        return getSerialNumberHandler()->createEnterSerialNumberAction(0);
    case msgbox::eEnterSerial1:
        return getSerialNumberHandler()->createEnterSerialNumberAction(1);
    case msgbox::eSaveSettings:
        return new UICUtil::CUIActionSendMsg("CMsgPARSaveParameterSettings", "");
    default:
        return nullptr;
    }
}

UIF::CUIFPresentationModel* CUIWinMsgBox::getBoundKeyModel(const char* label) { return createButtonModel(label); }

UIF::IUIFActionCB* CUIWinMsgBox::getBoundTextAction(const char* text)
{
    return new UICUtil::CUIModelText::CActionAddText(getValueTextModel(), text);
}

void CUIWinMsgBox::keepBuilt(const char* name, UIF::CUIFWidget* widget) { mBuilt[name] = widget; }

UIF::CUIFWidget* CUIWinMsgBox::findBuilt(const std::string& name) const
{
    auto found = mBuilt.find(name);
    return found != mBuilt.end() ? found->second : nullptr;
}

} // namespace UIMRX
