#pragma once

#include "ui/uicsew/cuicsewwin.h"

namespace UICSew {

// Makes the sewing window's stitch editor and USB-stick device.
class CUIStitchEditorPartsFactory : public CUICSewWin::IPartsFactory {
public:
    // None without the window's sewing control.
    CUIStitchEditor* createStitchEditor(CUICSewWin& window) override;
    void releaseStitchEditor(CUIStitchEditor* editor) override;
    // None without the catalogue.
    CUICSewUSBStickDevice* createUsbStickDevice(UICUtil::CUIStorageDeviceCatalog* usbStickCatalog,
        IUICSewStitchSnapshotCombination* combinationSnapshot, CUIStitchEditor* editor) override;
    void deleteUsbStickDevice(CUICSewUSBStickDevice* device) override;
    // The factory of the process, for the sewing sub-application to install.
    static CUIStitchEditorPartsFactory& getInstance();
};

} // namespace UICSew
