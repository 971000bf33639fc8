// The setup window's bindings of the customization page: a new themes and
// a new textures model at each build and the welcome-text editor.

#include "ui/uicstp/cuicstpwinsetup.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

UIF::CUIFValueModel* CUIWinSetup::bindCustomizationValue(std::int32_t binding)
{
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    switch (binding) {
    case setup::eThemes:
        return factory != nullptr ? factory->createThemesModel() : nullptr;
    case setup::eTextures:
        return factory != nullptr ? factory->createTexturesModel() : nullptr;
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSetup::bindCustomizationAction(std::int32_t binding)
{
    return binding == setup::eWelcomeText ? UICStp::createWelcomeTextAction() : nullptr;
}

} // namespace UIMRX
