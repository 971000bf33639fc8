/*
 * Turns a binding number from the generated sewing screens into the model or action that a widget
 * is attached to. A model request without a case of its own passes on to the value models. An
 * action request goes on to the stick device for the USB numbers, and to the pattern number text
 * when no case matches. The state itself stays in the sewing control, its catalogues and the
 * screen model; nothing is cached here. Null stands both for an unknown number and for a part that
 * does not exist, so a caller cannot tell the two apart.
 */
#include "ui/uimrx/cuiwinsewing.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewusbstickdevice.h"
#include "ui/uicutil/catalogmodels.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <array>

// The bindings of the enlarged home menu and of the personal pattern and
// stored combination screens: the sewing control's category, selection
// type, catalogues, history, pattern number, combination and save progress,
// and the actions on them. None without the control.
namespace UIMRX {

namespace {

    using UICUtil::CUIStorageDeviceCatalog;

    // Each device name belongs to one catalogue: this one goes to the personal catalogue through
    // eBigOpenPersonal, the next one to the USB stick catalogue through eBigUsbOpen.
    constexpr const char* kPersonalDevice = "Personal";
    constexpr const char* kUsbStickDevice = "SEW_PC_CARD";
    // The digits of the keypad, literals that outlive the add-text actions.
    constexpr std::array<const char*, 10> kDigits{ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };

    // Character types of the alphabet filter, parameter 590.
    PARI::CParameterPtr characterType(std::int32_t type)
    {
        // Makes a fresh parameter on each call, held by the returned pointer. The types used below
        // are 1 for upper case, 2 for lower case, 3 for digits and 4 for special characters.
        return PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_ALPHABET_CHARACTER_TYPE, new PARI::CVariant(static_cast<std::int32_t>(type))));
    }

    // The catalogue's filter-result model of a character type; the
    // catalogue keeps its own hold, the widget takes the next one.
    UIF::CUIFPresentationModel* filterFound(CUIStorageDeviceCatalog* catalog, std::int32_t type)
    {
        if (catalog == nullptr)
            return nullptr;
        UICUtil::CModelFilterResult* model = catalog->createFilterResultModel(characterType(type));
        // Gives back the reference that came with the creation; otherwise each binding would leave
        // one count too many. The returned pointer is therefore borrowed and lasts only while
        // someone else holds the model.
        if (model != nullptr)
            model->release();
        return model;
    }

    // An empty filter pointer is a valid argument and is passed on as it is: eBigFilterClear uses
    // it to ask for no filter. Only a missing catalogue yields no action.
    UIF::IUIFActionCB* setFilter(CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& filter)
    {
        return catalog != nullptr ? new CUIStorageDeviceCatalog::CActionSetFilterProperty(catalog, filter) : nullptr;
    }

    UIF::IUIFActionCB* openDevice(CUIStorageDeviceCatalog* catalog, const char* device)
    {
        return catalog != nullptr ? new CUIStorageDeviceCatalog::CActionOpenDevice(catalog, device, {}, false)
                                  : nullptr;
    }

    UIF::IUIFActionCB* onText(UICUtil::CUIModelText* text, std::int32_t binding)
    {
        using UICUtil::CUIModelText;
        if (text == nullptr)
            return nullptr;
        // The digit is the distance from eBigDigit0, so the ten digit bindings must stay
        // consecutive and in ascending order. For example, eBigDigit0 + 7 picks kDigits[7] and
        // adds "7". The range check also keeps the index within the array.
        if (binding >= sewing::eBigDigit0 && binding <= sewing::eBigDigit9)
            return new CUIModelText::CActionAddText(text, kDigits[static_cast<std::size_t>(binding - sewing::eBigDigit0)]);
        switch (binding) {
        case sewing::eBigNumberClear:
            return new CUIModelText::CActionClear(text);
        case sewing::eBigNumberBack:
            return new CUIModelText::CActionBackSpace(text);
        case sewing::eBigNumberFinish:
            return new CUIModelText::CActionFinished(text);
        // Reached by every action number that no other case claimed, so an unknown binding ends
        // here without an action.
        default:
            return nullptr;
        }
    }

    UICSew::CUICSewStitchSnapshotCombination* combination(UICSew::CUICSewControl* control)
    {
        // The control hands out the snapshot under a more general type. The cast gives null when
        // there is no snapshot or when it is of another class, so callers must check before they
        // use a member.
        return control != nullptr
            ? dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(control->getCombinationSnapshot())
            : nullptr;
    }

} // namespace

// The USB-stick device's actions; none while no device can be made. The
// follow-up returns to the main sewing screen once the next file is read.
UIF::IUIFActionCB* CUIWinSewing::bindUsbStickAction(std::int32_t binding)
{
    using UICSew::CUICSewUSBStickDevice;
    // The device is requested only for the stick bindings, since bindHomeBigAction sends just
    // those numbers here.
    CUICSewUSBStickDevice* device = getUsbStickDevice();
    if (device == nullptr)
        return nullptr;
    switch (binding) {
    case sewing::eBigUsbLoadMode:
        return new CUICSewUSBStickDevice::CAction(device, CUICSewUSBStickDevice::eLoadMode);
    case sewing::eBigUsbSaveMode:
        return new CUICSewUSBStickDevice::CAction(device, CUICSewUSBStickDevice::eSaveMode);
    case sewing::eBigUsbDeleteMode:
        return new CUICSewUSBStickDevice::CAction(device, CUICSewUSBStickDevice::eDeleteMode);
    case sewing::eBigUsbSave:
        return new CUICSewUSBStickDevice::CAction(device, CUICSewUSBStickDevice::eSaveToStick);
    case sewing::eBigUsbFollowUp:
        // This action carries a second one, which the device keeps and runs later. The target is
        // the model's minimum, because screens count from there: minimum + 0 is the main screen,
        // minimum + 1 the enlarged home menu. Without a screen model there is nothing to select,
        // so no action is made.
        return mScreenModel != nullptr
            ? new CUICSewUSBStickDevice::CAction(device, CUICSewUSBStickDevice::eSetCompletion,
                  new UIF::CUIFActionSelectValue(mScreenModel, mScreenModel->getMin()))
            : nullptr;
    default:
        return nullptr;
    }
}

// Handles the models that are returned under the general presentation type and leaves the rest to
// bindHomeBigValue, whose null then also means an unknown number.
UIF::CUIFPresentationModel* CUIWinSewing::bindHomeBigModel(std::int32_t binding)
{
    UICSew::CUICSewControl* control = getSewControl();
    if (control == nullptr)
        return nullptr;
    switch (binding) {
    case sewing::eBigPatternNumber:
        return control->getPatternNumberText();
    // The types 2, 3 and 4 must match those that eBigFilterLower, eBigFilterDigits and
    // eBigFilterSpecial set below; otherwise a key would reflect the search result of a different
    // filter. Upper case has no such model.
    case sewing::eBigFilterLowerFound:
        return filterFound(control->getMainCatalog(), 2);
    case sewing::eBigFilterDigitsFound:
        return filterFound(control->getMainCatalog(), 3);
    case sewing::eBigFilterSpecialFound:
        return filterFound(control->getMainCatalog(), 4);
    // The same snapshot object that eBigCombiPatterns returns as a value model, so preview and
    // pattern list show one combination.
    case sewing::eBigSavePreview:
        return combination(control);
    default:
        return bindHomeBigValue(binding);
    }
}

UIF::CUIFValueModel* CUIWinSewing::bindHomeBigValue(std::int32_t binding)
{
    UICSew::CUICSewControl* control = getSewControl();
    if (control == nullptr)
        return nullptr;
    // Any of these catalogues may be null. Cases that return the catalogue itself pass the null
    // on, while those that ask it for a parent folder or free space model check first.
    CUIStorageDeviceCatalog* patterns = control->getMainCatalog();
    CUIStorageDeviceCatalog* stick = control->getUsbStickCatalog();
    CUIStorageDeviceCatalog* files = control->getPersonalCatalog();
    CUIStorageDeviceCatalog* combis = control->getCombinationCatalog();
    switch (binding) {
    case sewing::eBigCategory:
        return control->getStitchCategoryModel();
    case sewing::eBigSelectionType:
        return control->getSelectionTypeModel();
    case sewing::eBigCatalog:
        return patterns;
    case sewing::eBigParentFolder:
        return patterns != nullptr ? patterns->getGoToParentModel() : nullptr;
    case sewing::eBigHistory:
        // Null when the history does not also implement the value model interface; the widget then
        // gets no model.
        return dynamic_cast<UIF::CUIFValueModel*>(control->getHistory());
    case sewing::eBigCombiPatterns:
        return combination(control);
    case sewing::eBigPatternPosition: {
        UICSew::CUICSewStitchSnapshotCombination* snapshot = combination(control);
        return snapshot != nullptr ? snapshot->getPatternPositionModel() : nullptr;
    }
    case sewing::eBigUsbCatalog:
        return stick;
    case sewing::eBigUsbParentFolder:
        return stick != nullptr ? stick->getGoToParentModel() : nullptr;
    case sewing::eBigUsbFree:
        return stick != nullptr ? stick->getFreeSpaceModel() : nullptr;
    case sewing::eBigFiles:
        return control->getPersonalCatalog();
    case sewing::eBigFilesParent:
        return files != nullptr ? files->getGoToParentModel() : nullptr;
    case sewing::eBigFilesFree:
        return files != nullptr ? files->getFreeSpaceModel() : nullptr;
    case sewing::eBigCombis:
        return combis;
    case sewing::eBigCombisFree:
        return combis != nullptr ? combis->getFreeSpaceModel() : nullptr;
    case sewing::eBigSaveProgress:
        return control->getSaveProgressModel();
    default:
        return nullptr;
    }
}

// Some actions are created anew on each call, while those for removing a pattern, escape and
// loading a new combination come from the window's own getters.
UIF::IUIFActionCB* CUIWinSewing::bindHomeBigAction(std::int32_t binding)
{
    UICSew::CUICSewControl* control = getSewControl();
    if (control == nullptr)
        return nullptr;
    CUIStorageDeviceCatalog* patterns = control->getMainCatalog();
    switch (binding) {
    case sewing::eBigOpenPersonal:
        return openDevice(control->getPersonalCatalog(), kPersonalDevice);
    case sewing::eBigUsbOpen:
        return openDevice(control->getUsbStickCatalog(), kUsbStickDevice);
    case sewing::eBigFilterClear:
        return setFilter(patterns, PARI::CParameterPtr());
    case sewing::eBigFilterUpper:
        return setFilter(patterns, characterType(1));
    case sewing::eBigFilterLower:
        return setFilter(patterns, characterType(2));
    case sewing::eBigFilterDigits:
        return setFilter(patterns, characterType(3));
    case sewing::eBigFilterSpecial:
        return setFilter(patterns, characterType(4));
    case sewing::eBigRemovePattern:
        return getRemovePatternAction();
    case sewing::eBigFolderProperty:
        // The action works on the catalogue's selected folder model, so it needs the catalogue to
        // exist at binding time.
        return patterns != nullptr ? new UICUtil::CSelectedFolderPresentationModel::CActionChangeFolderProperty(
                                         patterns->getSelectedFolderModel(), PARI::SEW_PATTERN_ID)
                                   : nullptr;
    case sewing::eBigSew1:
        // The number is passed unchanged to the control's action. It matches the digit in the
        // binding's name, and 3 has no binding in this switch.
        return new UICSew::CUICSewControl::CAction(control, 1);
    case sewing::eBigSew2:
        return new UICSew::CUICSewControl::CAction(control, 2);
    case sewing::eBigSew4:
        return new UICSew::CUICSewControl::CAction(control, 4);
    case sewing::eBigSew5:
        return new UICSew::CUICSewControl::CAction(control, 5);
    case sewing::eBigSew6:
        return new UICSew::CUICSewControl::CAction(control, 6);
    case sewing::eBigEscape:
        return getEscapeAction();
    case sewing::eBigLoadNewCombi:
        return getLoadNewCombinationAction();
    // Keep this list in step with the switch in bindUsbStickAction. A stick binding added only
    // there would fall to the default below and silently end up without an action.
    case sewing::eBigUsbLoadMode:
    case sewing::eBigUsbFollowUp:
    case sewing::eBigUsbSaveMode:
    case sewing::eBigUsbDeleteMode:
    case sewing::eBigUsbSave:
        return bindUsbStickAction(binding);
    default:
        // The keypad digits, clear, backspace and finish keys all edit the control's one pattern
        // number text, the same object that eBigPatternNumber displays.
        return onText(control->getPatternNumberText(), binding);
    }
}

} // namespace UIMRX
