/*
 * Makes the message and command classes known by name by calling registerCreator on each one. The
 * two functions are independent: neither calls the other, and both run through a fixed list
 * without conditions.
 */
#include "machine/maci/maciregistration.h"

#include "machine/maci/ccmdmacchangesystemmode.h"
#include "machine/maci/ccmdmacchangetoprevioussystemmode.h"
#include "machine/maci/ccmdmaccheckmode.h"
#include "machine/maci/ccmdmacdelaymodechange.h"
#include "machine/maci/ccmdmaclocksystemmode.h"
#include "machine/maci/ccmdmacwaitsystemdocalibrate.h"
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacpreparemodechange.h"
#include "machine/maci/cmsgmacrequestedsystemmodenotset.h"
#include "machine/maci/cmsgmacsystemdocalibrate.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"

namespace MACI {

// A message that scripts or the service port are to make by name needs its line here.
void registerMessages()
{
    CMsgMACChangeSystemMode::registerCreator();
    CMsgMACChangeToPreviousRunMode::registerCreator();
    CMsgMACChangeToPreviousSystemMode::registerCreator();
    CMsgMACLockSystemMode::registerCreator();
    // The token is not among the attributes, so a message made by name has none and holds no step
    // open. The same goes for CMsgMACSystemDoCalibrate below.
    CMsgMACPrepareModeChange::registerCreator();
    CMsgMACRequestedSystemModeNotSet::registerCreator();
    CMsgMACSystemDoCalibrate::registerCreator();
    CMsgMACSystemModeChanged::registerCreator();
    CMsgMACUnlockAndChangeToPreviousSystemMode::registerCreator();
}

// A new script command needs its line here as well as its class; including its header does not
// register it.
void registerCommands()
{
    CCmdMACChangeSystemMode::registerCreator();
    CCmdMACChangeToPreviousSystemMode::registerCreator();
    CCmdMACUnlockAndChangeToPreviousSystemMode::registerCreator();
    CCmdMACCheckSystemMode::registerCreator();
    CCmdMACCheckNotSystemMode::registerCreator();
    CCmdMACCheckSystemModeToVariable::registerCreator();
    CCmdMACCheckSubSystemRegistered::registerCreator();
    CCmdMACLockSystemMode::registerCreator();
    CCmdMACDelayModeChange::registerCreator();
    CCmdMACPrepareModeChange::registerCreator();
    // It also succeeds on a calibrate message without a token: the session's context then stores
    // an empty one, and onScriptFailed finds nothing to fail.
    CCmdMACWaitSystemDoCalibrate::registerCreator();
}

} // namespace MACI
