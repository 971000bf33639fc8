/*
 * Registration is by explicit calls, so a new message or command class needs its own
 * registerCreator line here before the factories can make it by name.
 */
#include "ui/uici/uiciregistration.h"

#include "ui/uici/ccmduicinput.h"
#include "ui/uici/ccmduicmessagebox.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxresult.h"
#include "ui/uici/cmsguicmessageboxshow.h"

namespace UICI {

void registerMessages()
{
    CMsgUICMessageBoxShow::registerCreator();
    CMsgUICMessageBoxResult::registerCreator();
    CMsgUICMessageBoxClose::registerCreator();
    CMsgUICInput::registerCreator();
}

void registerCommands()
{
    CCmdUICMessageBox::registerCreator();
    CCmdUICInput::registerCreator();
}

} // namespace UICI
