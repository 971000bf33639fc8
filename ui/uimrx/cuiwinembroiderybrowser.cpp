// The design browser, stitch-out and skip-stitches screens' bindings: the
// embroidery catalogue's models and device actions, the control's remaining
// stitches, times and skip count, the drawer's stitch pick, and the actions
// of their side bars. None without the catalogue, the document or the
// action they wrap.
#include "ui/uiceby/cuiactionebyeditdesign.h"
#include "ui/uiceby/cuiactionebyescape.h"
#include "ui/uiceby/cuiactionebygotouserstitch.h"
#include "ui/uiceby/cuiactionebysavedesign.h"
#include "ui/uiceby/cuiactionebyselectdesignbynumber.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuiactionebystitchout.h"
#include "ui/uiceby/cuiactionebyundoskipstitches.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cview.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifselectedvaluemodel.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {

namespace {

    using UICUtil::CUIStorageDeviceCatalog;

    // The control's own name texts: a button is selected by their identity.
    using UICEby::kMyDesignDevice;
    using UICEby::kUsbDevice;
    using UICEby::kUserDesignsDevice;
    // A name's position in this list is the value the folder crumb deck chooses its card by: 0 for
    // Motifs, 1 for EbyAlphabets, 2 for SewingStitch, 3 for MyDesign. Changing the order here
    // changes which icon each folder gets.
    constexpr const char* kTopLevelFolders = "Motifs,EbyAlphabets,SewingStitch,MyDesign";
    constexpr std::int32_t kModeColours = 30;
    constexpr std::int32_t kModeDesignFiles = 31;

    // The catalogue's own models come with a reference for the caller; the
    // catalogue keeps its hold and the widget takes its own, so that one goes back.
    template <typename Model> Model* handedOver(Model* model)
    {
        // After this release the pointer stays good only through another holder's reference. An
        // object made for the caller alone must not pass through here, which is why
        // bindBrowserValue returns its folder name lookup directly.
        if (model != nullptr)
            model->release();
        return model;
    }

    // Takes the open or closed state of one device from the catalogue and passes on a borrowed
    // pointer. Without a catalogue it gives null, which the callers hand on as "nothing bound".
    UICUtil::CModelDeviceState* deviceState(CUIStorageDeviceCatalog* catalog, const char* device)
    {
        return catalog != nullptr ? handedOver(catalog->createDeviceStateModel(device)) : nullptr;
    }

    // Unlike deviceState this makes a new object on each call, so two buttons for the same device
    // get separate actions. No reference is taken here; the one who binds the action has to take
    // it.
    UIF::IUIFActionCB* openDevice(CUIStorageDeviceCatalog* catalog, const char* device)
    {
        return catalog != nullptr ? new CUIStorageDeviceCatalog::CActionOpenDevice(catalog, device, {}, true)
                                  : nullptr;
    }

} // namespace

// Answers with null both for a binding it does not know and for a known one whose catalogue or
// control does not exist, so a caller cannot tell the two apart.
UIF::CUIFPresentationModel* CUIWinEmbroidery::bindBrowserModel(std::int32_t binding)
{
    CUIStorageDeviceCatalog* catalog = getStorageDeviceCatalog();
    UICEby::CUICEbyControl* control = getControl();
    switch (binding) {
    case embroidery::eBrowserDesignsState:
        return deviceState(catalog, kUserDesignsDevice);
    case embroidery::eBrowserMyDesignState:
        return deviceState(catalog, kMyDesignDevice);
    case embroidery::eBrowserUsbState:
        return deviceState(catalog, kUsbDevice);
    case embroidery::eEbyDrawer:
        // The drawer is itself the presentation model, so it goes out as it is and a null drawer
        // simply becomes a null binding.
        return getDrawer();
    case embroidery::eBrowserHasEntries:
        return catalog != nullptr ? catalog->getHasEntriesModel() : nullptr;
    case embroidery::eEbyDesignNumber:
        return getDesignNumberText();
    case embroidery::eEbyTotalTime:
        return control != nullptr ? control->getTotalRemainingTimeModel() : nullptr;
    case embroidery::eEbyLayerTime:
        return control != nullptr ? control->getLayerRemainingTimeModel() : nullptr;
    case embroidery::eEbySkipCount:
        return control != nullptr ? control->getSkipStitchesModel() : nullptr;
    default:
        return nullptr;
    }
}

// Gives numbers to grids, bars and decks, where bindBrowserModel gives what a widget presents. The
// remaining stitches are therefore bound here and the remaining times there.
UIF::CUIFValueModel* CUIWinEmbroidery::bindBrowserValue(std::int32_t binding)
{
    CUIStorageDeviceCatalog* catalog = getStorageDeviceCatalog();
    UICEby::CUICEbyControl* control = getControl();
    switch (binding) {
    case embroidery::eBrowserCatalog:
        // The catalogue is its own value model: the design grids scroll through its entries by it.
        return catalog;
    case embroidery::eBrowserDepth:
        return catalog != nullptr ? catalog->getGoToParentModel() : nullptr;
    case embroidery::eBrowserFolderName:
        // Made here, not by the catalogue, which keeps no hold: the deck's is the only one.
        return catalog != nullptr ? new UICUtil::CModelFolderNameLookup(catalog, kTopLevelFolders, true) : nullptr;
    case embroidery::eBrowserDesignsOpen: {
        UICUtil::CModelDeviceState* state = deviceState(catalog, kUserDesignsDevice);
        // The device state is a presentation model, while the root deck chooses its card by a
        // value. The wrapper turns selected into that value: 1 puts up the designs card, 0 the USB
        // card.
        return state != nullptr ? new UIF::CUIFSelectedValueModel(state, false) : nullptr;
    }
    case embroidery::eBrowserFreeSpace:
        return catalog != nullptr ? handedOver(catalog->createFreeSpaceModel(std::string())) : nullptr;
    case embroidery::eEbyTotalStitches:
        return control != nullptr ? control->getTotalRemainingStitchesModel() : nullptr;
    case embroidery::eEbyLayerStitches:
        return control != nullptr ? control->getLayerRemainingStitchesModel() : nullptr;
    case embroidery::eBrowserLayerMode: {
        // Both the document and its view models may be null, so each is checked before the shared
        // layer mode is read.
        UICEby::CUICEbyCombinedDesign* document = getDocument();
        return document != nullptr && document->getViewModels() != nullptr
            ? document->getViewModels()->stopLayerMode
            : nullptr;
    }
    default:
        return nullptr;
    }
}

// The three device cases build their action through openDevice; the others pass on what the
// window's own getters and createActionSetMode return, unchecked, so null goes through as null.
UIF::IUIFActionCB* CUIWinEmbroidery::bindBrowserAction(std::int32_t binding)
{
    switch (binding) {
    case embroidery::eBrowserOpenDesigns:
        return openDevice(getStorageDeviceCatalog(), kUserDesignsDevice);
    case embroidery::eBrowserOpenMyDesign:
        return openDevice(getStorageDeviceCatalog(), kMyDesignDevice);
    case embroidery::eBrowserOpenUsb:
        return openDevice(getStorageDeviceCatalog(), kUsbDevice);
    case embroidery::eEbyEscape:
        return getActionEscape();
    case embroidery::eEbyEditDesign:
        return getActionEditDesign();
    case embroidery::eEbyStitchOut:
        return getActionStitchOut();
    case embroidery::eEbySaveDesign:
        return getActionSaveDesign();
    case embroidery::eEbySearchByNumber:
        return getActionSelectDesignByNumber();
    case embroidery::eEbySkipStitches:
        return getActionSkipStitches();
    case embroidery::eEbyUndoSkipStitches:
        return getActionUndoSkipStitches();
    case embroidery::eEbyGoToStitch:
        return getActionGoToUserStitch();
    case embroidery::eEbyMode30:
        return createActionSetMode(kModeColours);
    case embroidery::eEbyMode31:
        return createActionSetMode(kModeDesignFiles);
    default:
        return nullptr;
    }
}

// Position actions get the place of a touch as well as the widget, which the stitch pick needs.
// The drawer makes the action, so there is none without it.
UIF::IUIFActionPosCB* CUIWinEmbroidery::bindBrowserPosition(std::int32_t binding)
{
    UICEby::CUICEbyDrawer* drawer = getDrawer();
    switch (binding) {
    case embroidery::eEbySelectStitch:
        return drawer != nullptr ? drawer->createActionSelectStitch() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace UIMRX
