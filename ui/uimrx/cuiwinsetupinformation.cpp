// The setup window's bindings of the machine information: the size texts
// in whole KB, the embroidery drive logo's switch, the dealer lines' entry
// box, and the trace log with its debug view.

#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuiactioneditparameter.h"
#include "ui/uicutil/cuitracelog.h"
#include "ui/uif/cuifnumerictextpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    constexpr std::int32_t kRamSize = 457;
    constexpr std::int32_t kFlashFree = 513;
    constexpr std::int32_t kFlashSize = 456;
    constexpr std::int32_t kDriveEnabled = 946;
    // The figures are kept in KB already: rounded half away from zero.
    constexpr const char* kSizeFormat = "%.0f KB";
    constexpr float kSizeStep = 1.0F;
    // The logo shows while the feature is above 0: comparison 3 (greater)
    // of quantity 3 (the value).
    constexpr std::int32_t kGreater = 3;
    constexpr std::int32_t kQuantityValue = 3;
    // The entry box that edits the text it is given.
    constexpr std::int32_t kTextEntryBox = 5;
    // The setup's own debug code, compared whole and case by case.
    constexpr const char* kDebugWord = "KARPO";

} // namespace

UIF::CUIFPresentationModel* CUIWinSetup::bindInformationModel(std::int32_t binding)
{
    std::int32_t id = 0;
    switch (binding) {
    case setup::eRamText:
        id = kRamSize;
        break;
    case setup::eFlashFreeText:
        id = kFlashFree;
        break;
    case setup::eFlashTotalText:
        id = kFlashSize;
        break;
    default:
        return nullptr;
    }
    UICI::CUIParamAdapter* adapter = getParamAdapter(id);
    return adapter != nullptr ? new UIF::CUIFNumericTextPresentationModel(adapter, kSizeFormat, kSizeStep) : nullptr;
}

UIF::CUIFValueModel* CUIWinSetup::bindInformationValue(std::int32_t binding)
{
    if (binding == setup::eTraceLog)
        return getTraceLog();
    if (binding != setup::eDriveEnabled)
        return nullptr;
    UICI::CUIParamAdapter* adapter = getParamAdapter(kDriveEnabled);
    return adapter != nullptr ? new UIF::CUIFValueModelComparison(adapter, kGreater, 0.0F, kQuantityValue) : nullptr;
}

UIF::IUIFActionCB* CUIWinSetup::bindInformationAction(std::int32_t binding)
{
    UICUtil::CUITraceLog* log = getTraceLog();
    if (log == nullptr)
        return nullptr;
    switch (binding) {
    case setup::eTraceSnapshot:
        return log->getSnapshotAction();
    case setup::eTraceWrite:
        return log->getWriteToUSBStickAction();
    default:
        return nullptr;
    }
}

UIF::CUIFPresentationModel* CUIWinSetup::getBoundDebugVisibleModel()
{
    return new UICI::IUIWinAdapter::CUIModelCheatVisible(kDebugWord);
}

UIF::IUIFActionCB* CUIWinSetup::getBoundEditParameterAction(std::int32_t id)
{
    return new UICUtil::CUIActionEditParameter(id, kTextEntryBox);
}

} // namespace UIMRX
