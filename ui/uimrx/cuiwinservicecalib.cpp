// The bindings of the calibration, reset and thread steps of the sub-mode
// deck: saving and dropping the parameter settings, the factory resets, the
// test's stop and state, the script's status, the pattern catalogue, the
// tension chart and the cutter position.

#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuimodelobservables.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // The thread cutter's position, the one observable of that name.
    constexpr const char* kCutterPosition = "CNS-Pos";
    constexpr std::int32_t kTestStop = 2;

} // namespace

UIF::CUIFPresentationModel* CUIWinService::bindCalibModel(std::int32_t binding)
{
    switch (binding) {
    // The script status and the test state are the checks' bindings.
    case service::eTtaChart:
        return getTTACalibrationModel();
    case service::eCnsPosition:
        // A new model for each tree, held by its one panel.
        return new UICUtil::CUIModelObservables(kCutterPosition);
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinService::bindCalibValue(std::int32_t binding)
{
    switch (binding) {
    case service::eSewingCatalog:
        // None without a sewing control: the list then stays empty.
        return getSewingCatalog();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinService::bindCalibAction(std::int32_t binding)
{
    switch (binding) {
    case service::eApplyAndSave:
        return getApplyAndSaveAction();
    case service::eClearTemporary:
        return getClearTemporaryAction();
    case service::eResetScope16:
        return getFactoryResetAction16();
    case service::eResetScope12:
        return getFactoryResetAction12();
    case service::eStopTest:
        return createSrcCommandAction(kTestStop);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinService::getBoundChangeAction(std::int32_t id, float value)
{
    UICUtil::CUIActionAlterParameterFactory* factory = getAlterParameterFactory();
    return factory != nullptr ? factory->createChangeParameter(id, value) : nullptr;
}

} // namespace UIMRX
