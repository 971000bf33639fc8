// The bindings of the signal, interface, sensor and motor checks: the key
// lamps, the test sound, the foot control, the start/step and test-state
// models, the script status and the stitch-regulator direction, and the
// access code that guards the thread-tension adjustment.

#include "platform/os/Registry.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cuiactioncheckpassword.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace UIMRX {

namespace {

    namespace reg = platform::os::reg;

    // The access code is a setting the service screens only read: never a
    // parameter, never traced, published or written by them. The factory
    // code holds while none is stored.
    constexpr const char* kSettingsKey = "Software\\Velmora\\Zel\\UIMRX\\Service";
    constexpr const char* kAccessCodeValue = "AccessCode";
    constexpr const char* kFactoryAccessCode = "729358";
    constexpr std::size_t kAccessCodeDigits = 6;
    // Entered only after the access code: "AdjustThreadTension3".
    constexpr std::int32_t kProtectedSubMode = 124;

    bool isAccessCode(const std::string& text)
    {
        return text.size() == kAccessCodeDigits
            && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    }

    // The stored code, the factory code while none is stored; none when the
    // stored value is no text of six digits.
    std::optional<std::string> accessCode()
    {
        const std::optional<reg::Key> key = reg::Key::openForReading(kSettingsKey);
        if (!key)
            return kFactoryAccessCode;
        reg::Type type = reg::Type::None;
        std::uint32_t size = 0;
        const reg::Status status = key->query(kAccessCodeValue, type, nullptr, size);
        if (status == reg::Status::NotFound)
            return kFactoryAccessCode;
        std::string text;
        if (status == reg::Status::Ok && type == reg::Type::Sz && size <= 2 * kAccessCodeDigits) {
            std::vector<char> bytes(size);
            if (size == 0 || key->query(kAccessCodeValue, type, bytes.data(), size) == reg::Status::Ok)
                text.assign(bytes.data(), std::find(bytes.data(), bytes.data() + size, '\0'));
        }
        if (isAccessCode(text))
            return text;
        // Not the factory code in its place: the protected mode stays shut.
        UICUtil::traceText(TCSI::eTraceError,
            std::string("UIWinService: the stored ") + kAccessCodeValue + " is no text of six digits");
        return std::nullopt;
    }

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
    // A wrong or cancelled entry does nothing: no mismatch action. A stored
    // code that is no code lets no entry in.
    const std::optional<std::string> code = accessCode();
    return new UICUtil::CUIActionCheckPassword(code ? code->c_str() : "",
        code ? createServiceModeAction(kProtectedSubMode) : nullptr, nullptr, mPinTries);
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
