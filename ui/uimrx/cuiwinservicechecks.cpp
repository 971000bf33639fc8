// The bindings of the signal, interface, sensor and motor checks: the key
// lamps, the test sound, the foot control, the start/step and test-state
// models, the script status and the stitch-regulator direction, and the
// access code that guards the thread-tension adjustment.

#include "ui/uicutil/cuiactioncheckpassword.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // The service screens only read it: never a parameter, never traced,
    // published or written.
    constexpr const char* kAccessCode = "729358";
    // Entered only after the access code: "AdjustThreadTension3".
    constexpr std::int32_t kProtectedSubMode = 124;

} // namespace

UIF::CUIFPresentationModel* CUIWinService::bindCheckModel(std::int32_t binding)
{
    switch (binding) {
    case service::eFootKickBack:
        return getFootControlKickBackModel();
    case service::eScriptStatus:
        return getScriptStatusModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinService::bindCheckValue(std::int32_t binding)
{
    switch (binding) {
    case service::eFootPosition:
        return getFootControlPositionModel();
    case service::eStartStep:
        return getTestStartStepModel();
    case service::eTestState:
        return getTestStateModel();
    case service::eVsrDirection:
        return getVSRDirectionModel(false);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinService::bindCheckAction(std::int32_t binding)
{
    if (binding != service::ePinEntry)
        return nullptr;
    // A wrong or cancelled entry does nothing: no mismatch action.
    return new UICUtil::CUIActionCheckPassword(kAccessCode, createServiceModeAction(kProtectedSubMode), nullptr);
}

UIF::CUIFPresentationModel* CUIWinService::getBoundKeyStateModel(std::int32_t keyFunction)
{
    return createKeyStateModel(static_cast<std::uint16_t>(keyFunction));
}

UIF::IUIFActionCB* CUIWinService::getBoundSoundAction(std::int32_t sound)
{
    return UICUtil::createPlaySoundAction(sound);
}

} // namespace UIMRX
