/*
 * Sends the clear, reset and save requests for the parameter settings, and ties the actions to the
 * life of the thing tree. Each create that has an effect is undone by one terminate, with a flag
 * to keep the two in step. The revert action does no sending of its own: it builds child actions
 * and leaves the work to them.
 */
#include "ui/uicutil/cuiactionparamsettings.h"

#include "parameters/pari/paramid.h"

namespace UICUtil {

bool CUIActionParamSettings::create()
{
    if (!mCreated) {
        // The flag keeps a second create from taking a second reference, which the single release
        // in terminate would not give back.
        mCreated = true;
        addRef();
    }
    return true;
}

void CUIActionParamSettings::terminate()
{
    IUIThing::terminate();
    if (mCreated) {
        mCreated = false;
        release(); // may be the last reference: nothing after it
    }
}

void CUIActionParamClearSettings::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender::send(mLayer);
}

void CUIActionParamResetAllToFactory::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender::send(mScope);
    // The parameter reset goes out first in either case. Scope 8 sends both messages, scope 4 only
    // the first.
    if (mScope == 8 || mScope == 12)
        SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender::send(kStitchLayer, kStitchArgument);
}

void CUIActionParamApplyAndSave::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
}

bool CUIActionParamApplyAndSave::create()
{
    // Only the container part is guarded by the flag; the thing part runs on every call.
    if (!mCreated) {
        mCreated = true;
        CUIActionContainer::create();
    }
    return IUIThing::create();
}

void CUIActionParamApplyAndSave::terminate()
{
    IUIThing::terminate();
    if (mCreated) {
        mCreated = false;
        CUIActionContainer::terminate();
    }
}

CUIActionParamRevertAndSave::~CUIActionParamRevertAndSave()
{
    // Released with the action list at the last release of this action.
    if (mSave != nullptr && mSave->getRefCount() == 0)
        delete mSave;
}

bool CUIActionParamRevertAndSave::create()
{
    if (!mCreated) {
        mCreated = true;
        CUIActionContainer::create();
    }
    // Unlike mCreated, this flag is not cleared by terminate, so a create after a terminate does
    // not add the three children twice.
    if (!mBuilt) {
        mBuilt = true;
        mSave = new CUIActionParamApplyAndSave();
        for (UICI::IUIAction* child :
            { static_cast<UICI::IUIAction*>(new CUIActionParamClearSettings(PARI::LAYER_TEMP)),
                static_cast<UICI::IUIAction*>(new CUIActionParamClearSettings(PARI::LAYER_USER)),
                static_cast<UICI::IUIAction*>(mSave) }) {
            // Each child goes into the thing container and also into the action list; the order of
            // addAction is the order of the run.
            getContainer().addThing(dynamic_cast<UICI::IUIThing*>(child));
            addAction(child);
        }
    }
    return IUIThing::create();
}

void CUIActionParamRevertAndSave::terminate()
{
    IUIThing::terminate();
    if (mCreated) {
        mCreated = false;
        CUIActionContainer::terminate();
    }
}

} // namespace UICUtil
