#include "ui/uicsrc/cuicsrcwinservice.h"

#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"
#include "ui/uicsrc/cuicsrcptuserconfirmationfactory.h"
#include "ui/uicsrc/cuicsrcscriptrunner.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uicutil/cuimodelkeystate.h"
#include "ui/uicutil/cuitracelog.h"

namespace UICSrc {

namespace {

    // What a window without a sub-application serves: parts never made.
    CUICSrcAppParts& noParts()
    {
        static CUICSrcAppParts none;
        return none;
    }

} // namespace

CUICSrcWinService::CUICSrcWinService(UICI::IUISubApp* subApp, CUICSrcAppParts* parts)
    : mSubApp(subApp)
    , mParts(parts != nullptr ? *parts : noParts())
    , mTraceLog(new UICUtil::CUITraceLog())
{
    mTraceLog->create();
}

CUICSrcWinService::~CUICSrcWinService()
{
    // The last reference goes with terminate.
    mTraceLog->terminate();
    if (mScripts != nullptr)
        mScripts->release();
}

UICI::CUIParamAdapter* CUICSrcWinService::getParamAdapter(std::int32_t id)
{
    return mSubApp != nullptr ? mSubApp->getParameters().getParamAdapter(id) : nullptr;
}

UICI::IUIAction* CUICSrcWinService::getUserOkAction() const
{
    CUICSrcPTUserConfirmationFactory* factory = mParts.getConfirmationFactory();
    return factory != nullptr ? factory->getOKAction() : nullptr;
}

UICI::IUIAction* CUICSrcWinService::getUserCancelAction() const
{
    CUICSrcPTUserConfirmationFactory* factory = mParts.getConfirmationFactory();
    return factory != nullptr ? factory->getCancelAction() : nullptr;
}

UIF::CUIFPresentationModel* CUICSrcWinService::getUserOkModel() const
{
    CUICSrcPTUserConfirmationFactory* factory = mParts.getConfirmationFactory();
    return factory != nullptr ? factory->getOKModel() : nullptr;
}

UIF::CUIFPresentationModel* CUICSrcWinService::getUserCancelModel() const
{
    CUICSrcPTUserConfirmationFactory* factory = mParts.getConfirmationFactory();
    return factory != nullptr ? factory->getCancelModel() : nullptr;
}


UICI::IUIAction* CUICSrcWinService::createSrcCommandAction(std::int32_t command) const
{
    return new CUIActionSrcCommand(command);
}

UICI::IUIAction* CUICSrcWinService::createServiceModeAction(std::int32_t subMode) const
{
    UICUtil::CUIActionInvokeSYMModeFactory* modes = mParts.getModeFactory();
    return modes != nullptr ? modes->createModeAction(CUICSrcAppParts::kService, subMode) : nullptr;
}

UIF::CUIFValueModel* CUICSrcWinService::getVSRDirectionModel(bool second) const
{
    return mParts.getVSRDirectionModel(second);
}

UIF::CUIFValueModel* CUICSrcWinService::getFootControlPositionModel() const
{
    return mParts.getFootControlPositionModel();
}

UIF::CUIFPresentationModel* CUICSrcWinService::getFootControlKickBackModel() const
{
    return mParts.getFootControlKickBackModel();
}

UICEby::CUICEbyModelHoop* CUICSrcWinService::getHoopModel() const { return UICEby::CUICEbyModelHoop::getInstance(); }

UIF::CUIFPresentationModel* CUICSrcWinService::createKeyStateModel(std::uint16_t keyFunction) const
{
    return mParts.createKeyStateModel(keyFunction);
}

UIF::CUIFPresentationModel* CUICSrcWinService::getScriptStatusModel() const { return mParts.getScriptRunner(); }

UICUtil::CUIModelFileContainer* CUICSrcWinService::createScriptContainer(const std::string& archive) const
{
    auto* container = new UICUtil::CUIModelFileContainer(archive, kScriptFilter);
    container->enableRunOnSelect();
    return container;
}

UICUtil::CUIModelFileContainer* CUICSrcWinService::getServiceScriptContainer()
{
    if (mScripts == nullptr) {
        mScripts = new UICUtil::CUIModelFileContainer(kScriptArchive, kScriptFilter);
        mScripts->addRef();
    }
    return mScripts;
}

UIF::CUIFValueModel* CUICSrcWinService::getTestStartStepModel() const { return mParts.getStartStepModel(); }

UIF::CUIFValueModel* CUICSrcWinService::getTestStartStopModel() const { return mParts.getStartStopModel(); }

UIF::CUIFValueModel* CUICSrcWinService::getTestStateModel() const { return mParts.getTestStateModel(); }

UIF::CUIFValueModel* CUICSrcWinService::getTTACalibrationModel() const { return mParts.getTTACalibrationModel(); }

UIF::CUIFValueModel* CUICSrcWinService::getSubModeModel() const { return mParts.getSubModeModel(); }

UICUtil::CUIStorageDeviceCatalog* CUICSrcWinService::getSewingCatalog() const
{
    UICSew::CUICSewControl* control = mParts.getSewControl();
    return control != nullptr ? control->getMainCatalog() : nullptr;
}

} // namespace UICSrc
