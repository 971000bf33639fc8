/*
 * Checks the welcome text afresh for each exception message and hands the message's first argument
 * to the box sender.
 */
#include "ui/uicsew/cuicsewerrorhandler.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

namespace UICSew {

void CUICSewErrorHandler::onMessage(const SWCI::CMsgSWCException& message)
{
    const PARI::CParameterPtr welcome = PARI::getParameter(PARI::ZEL_WELCOME_TEXT);
    const PARI::CVariant* value = welcome ? welcome->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // A missing parameter, a missing value and a non-string value stay silent like any other text.
    if (value == nullptr || !value->isString() || value->getString() != kDebugWelcome)
        return;
    mBoxSender.send(kInformationBox, std::string(message.getArgument1()));
}

} // namespace UICSew
