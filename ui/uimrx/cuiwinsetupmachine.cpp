// The setup window's bindings of the machine settings: the touch
// calibration, the languages of the installed archives and the reset
// pages' catalogue, personal-entries, free-space and reset-to-factory
// models with their actions.

#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodelresettofactory.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifmaxvaluemodel.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    // A catalogue's button counts its entries from 1, so that an empty
    // catalogue disables it.
    constexpr float kEntriesOffset = 1.0F;

    UIF::CUIFPresentationModel* entries(UICUtil::CUIStorageDeviceCatalog* catalog)
    {
        return catalog != nullptr ? new UIF::CUIFMaxValueModel(catalog, kEntriesOffset) : nullptr;
    }

    UIF::IUIFActionCB* deleteAll(UICUtil::CUIStorageDeviceCatalog* catalog)
    {
        // Unreferenced: the button takes the one reference.
        return catalog != nullptr ? new UICUtil::CUIStorageDeviceCatalog::CActionDeleteAllEntries(catalog) : nullptr;
    }

} // namespace

UIF::CUIFPresentationModel* CUIWinSetup::bindMachineModel(std::int32_t binding)
{
    switch (binding) {
    case setup::eMyDesignEntries:
        return entries(getMyDesignCatalog());
    case setup::ePcCardEntries:
        return entries(getEbyPCCardCatalog());
    case setup::ePersonalEntries:
        return getNrOfPersonalSewingEntriesModel();
    case setup::ePagingState:
        return new UIF::CUIFDefaultPresentationModel();
    default:
        return nullptr;
    }
}

UIF::CUIFValueModel* CUIWinSetup::bindMachineValue(std::int32_t binding)
{
    switch (binding) {
    case setup::eLanguages: {
        // A new model at each build: it reads the archives present then.
        UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
        return factory != nullptr ? factory->createLanguagesModel() : nullptr;
    }
    case setup::eFreeSpace: {
        // Without a device name it is the catalogue's own model, which the
        // catalogue keeps: the reference made for the caller goes back, and
        // the bar takes its own.
        UICUtil::CUIStorageDeviceCatalog* designs = getMyDesignCatalog();
        UICUtil::CModelDeviceFreeSpacePercentage* space
            = designs != nullptr ? designs->createFreeSpaceModel(std::string()) : nullptr;
        if (space != nullptr)
            space->release();
        return space;
    }
    case setup::eResetToFactory:
        return getResetToFactoryModel();
    default:
        return nullptr;
    }
}

UIF::IUIFActionCB* CUIWinSetup::bindMachineAction(std::int32_t binding)
{
    switch (binding) {
    case setup::eCalibrateTouch:
        return getCalibrateTouchAction();
    case setup::eDeletePersonal:
        return getDeletePersonalSewingProgramAction();
    case setup::eDeleteAllMyDesign:
        return deleteAll(getMyDesignCatalog());
    case setup::eDeleteAllPcCard:
        return deleteAll(getEbyPCCardCatalog());
    case setup::eResetToFactoryAction: {
        UICUtil::CUIModelResetToFactory* reset = getResetToFactoryModel();
        return reset != nullptr ? reset->getAction() : nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace UIMRX
