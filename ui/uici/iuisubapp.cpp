/*
 * Adds run modes, parameter stores and setup notices to a message-handling thing. suspend() and
 * resume() only post; the hooks run when the chart handles the event.
 */
#include "ui/uici/iuisubapp.h"

#include "ui/uici/uicievents.h"

namespace UICI {

IUISubApp::IUISubApp(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread)
    , mGenericParameters(new CUIGenericParameters())
    , mParameters(new CUIParameters())
{
}

IUISubApp::~IUISubApp()
{
    delete mParameters;
    delete mGenericParameters;
}

void IUISubApp::prepareModeChange(CUIConfirmationTokenPtr) {}

void IUISubApp::onStartRunMode(std::int32_t, std::int32_t) {}

void IUISubApp::suspend() { post(new evUICIEnterSetup()); }

void IUISubApp::resume() { post(new evUICIExitSetup()); }

void IUISubApp::setModes(std::int32_t runMode, std::int32_t subMode)
{
    mRunMode = runMode;
    mSubMode = subMode;
}

// Being the outer hook, it serves uninitialized as well as started, and it causes no transition.
// Events it does not know go on to the base.
bool IUISubApp::handleOuterEvent(OMEvent& event)
{
    if (event.getId() == evUICIEnterSetup::kId) {
        onEnterSetup();
        return true;
    }
    if (event.getId() == evUICIExitSetup::kId) {
        onExitSetup();
        return true;
    }
    return IUIReactiveAndMsgHandler::handleOuterEvent(event);
}

} // namespace UICI
