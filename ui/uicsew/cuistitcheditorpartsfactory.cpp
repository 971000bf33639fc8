/*
 * Builds and disposes of the stitch editor and USB-stick device that a sewing window obtains
 * through its parts-factory interface, handing out null when a required input is absent.
 */
#include "ui/uicsew/cuistitcheditorpartsfactory.h"

#include "ui/uicsew/cuicsewusbstickdeviceimpl.h"
#include "ui/uicsew/cuistitcheditorimpl.h"

namespace UICSew {

CUIStitchEditor* CUIStitchEditorPartsFactory::createStitchEditor(CUICSewWin& window)
{
    CUICSewControl* control = window.getSewControl();
    if (control == nullptr)
        return nullptr;
    auto* editor = new CUIStitchEditorImpl(control);
    // This reference belongs to the caller and is given back through releaseStitchEditor.
    editor->addRef();
    return editor;
}

void CUIStitchEditorPartsFactory::releaseStitchEditor(CUIStitchEditor* editor)
{
    if (editor != nullptr)
        editor->release();
}

CUICSewUSBStickDevice* CUIStitchEditorPartsFactory::createUsbStickDevice(UICUtil::CUIStorageDeviceCatalog* catalog,
    IUICSewStitchSnapshotCombination* combinationSnapshot, CUIStitchEditor* editor)
{
    if (catalog == nullptr)
        return nullptr;
    // The cast gives null for a null editor or one of another class, and the device is still
    // built.
    return new CUICSewUSBStickDeviceImpl(catalog, combinationSnapshot, dynamic_cast<CUIStitchEditorImpl*>(editor));
}

void CUIStitchEditorPartsFactory::deleteUsbStickDevice(CUICSewUSBStickDevice* device) { delete device; }

CUIStitchEditorPartsFactory& CUIStitchEditorPartsFactory::getInstance()
{
    static CUIStitchEditorPartsFactory factory;
    return factory;
}

} // namespace UICSew
