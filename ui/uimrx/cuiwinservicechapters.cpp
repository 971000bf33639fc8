// The bindings of the embroidery, display, sensor, script, customer-settings
// and firmware-update screens: the hoop list and whether a hoop is attached,
// the module's axis sensors, the step script's status,
// the script lists with the selected script and its start/stop model, the
// test's state and its start/step model, the touch calibration, the store of
// the settings and the parameter changes of the window's factory.

#include "ui/uiceby/cmodelsensordetected.h"
#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodelcomparison.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // A sensor no module reports, while no embroidery application holds a
    // hoop model: not OK, and hidden unless shown as "OFF".
    UIF::CUIFPresentationModel* notReported(bool shown)
    {
        auto* model = new UIF::CUIFDefaultPresentationModel();
        model->setVisible(shown);
        model->setSelected(false);
        return model;
    }

} // namespace

UIF::CUIFValueModel* CUIWinService::bindChapterValue(std::int32_t binding)
{
    // The test state, start/step and script status are the checks' bindings.
    switch (binding) {
    case service::eRunScripts:
        // Made anew with each tree, held by its list.
        return createScriptContainer("servicescripts.zip");
    case service::eScripts:
        return getServiceScriptContainer();
    case service::eScriptStartStop:
        return getServiceScriptContainer()->getStartStopModel();
    case service::eHoops:
        // None while no embroidery application holds a hoop model: the
        // list stays empty.
        return getHoopModel();
    case service::eHoopMissing: {
        // 1 while no valid hoop is attached. Read from the attached-hoop
        // flag alone: the hoop model's selected state would count too.
        UICEby::CUICEbyModelHoop* hoop = getHoopModel();
        return hoop != nullptr ? new UIF::CUIFValueModelComparison(hoop->getAttachedHoopIsValidModel(), 1, 0.0F, 3)
                               : nullptr;
    }
    case service::eRefPhase:
        return getReferencePointCalibration();
    case service::eDetectedHoop:
        // Without a hoop model the hoop picture decks show no card.
        return getHoopModel() != nullptr ? getHoopModel()->getDetectedHoopModel() : nullptr;
    case service::eDetectedHoopType:
        return getHoopModel() != nullptr ? getHoopModel()->getDetectedHoopTypeModel() : nullptr;
    default:
        return nullptr;
    }
}

UIF::CUIFPresentationModel* CUIWinService::bindChapterModel(std::int32_t binding)
{
    UICEby::CUICEbyModelHoop* hoop = getHoopModel();
    switch (binding) {
    case service::eSelectedScript:
        return getServiceScriptContainer()->getFileModel(true);
    case service::eXSensor:
        return hoop != nullptr ? static_cast<UIF::CUIFPresentationModel*>(hoop->getXSensorModel()) : notReported(false);
    case service::eYSensor:
        return hoop != nullptr ? static_cast<UIF::CUIFPresentationModel*>(hoop->getYSensorModel()) : notReported(true);
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinService::bindChapterAction(std::int32_t binding)
{
    switch (binding) {
    case service::eCalibrateTouch:
        return getCalibrateTouchAction();
    case service::eApplySave:
        return getApplyAndSaveAction();
    case service::ePreviousMode:
        return getPreviousModeAction();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinService::getBoundIncrementAction(
    std::int32_t first, float firstStep, std::int32_t second, float secondStep)
{
    UICUtil::CUIActionAlterParameterFactory* factory = getAlterParameterFactory();
    return factory != nullptr ? factory->createIncrementParameter(first, firstStep, second, secondStep) : nullptr;
}

UIF::IUIFActionCB* CUIWinService::getBoundSaveAction(std::int32_t first, std::int32_t second)
{
    UICUtil::CUIActionSaveRestoreParams* params = getSaveRestoreParams();
    return params != nullptr ? params->createSaveAction(first, second) : nullptr;
}

UIF::IUIFActionCB* CUIWinService::getBoundRestoreAction()
{
    UICUtil::CUIActionSaveRestoreParams* params = getSaveRestoreParams();
    return params != nullptr ? params->createRestoreAction() : nullptr;
}

} // namespace UIMRX
