#pragma once

#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifreferencecounted.h"

#include <cstdint>

namespace UICUtil {
class CUIStorageDeviceCatalog;
}

namespace UICSew {

// The sewing window's USB-stick device as the sewing screens use it: the
// owner of the stick's catalogue (opened on "SEW_PC_CARD") that loads and
// saves pattern files, put into a mode by its actions. The window makes it
// on first request through its parts factory; the module that reads and
// writes the files fills it in. UI thread only.
class CUICSewUSBStickDevice {
public:
    enum EKind : std::int32_t {
        // Load mode, and the catalogue's current folder read again.
        eLoadMode = 0,
        // Save mode: the catalogue's selection cleared, read again.
        eSaveMode = 1,
        // Delete mode, read again.
        eDeleteMode = 2,
        // The current pattern saved to the stick while it reports free
        // space, else the message that it is full.
        eSaveToStick = 3,
        // The given action run once when the current load or save ends,
        // then let go; it replaces an earlier one.
        eSetCompletion = 4,
    };

    // One of the device's actions as a widget's callback.
    class CAction : public UIF::IUIFActionCB {
    public:
        // Holds the completion action (kind 4) with one reference; a missing
        // device is reported.
        CAction(CUICSewUSBStickDevice* device, std::int32_t kind, UIF::IUIFActionCB* completion = nullptr);
        ~CAction() override { UIF::dropReference(mCompletion); }
        CAction(const CAction&) = delete;
        CAction& operator=(const CAction&) = delete;
        void execute(UIF::CUIFWidget*) override
        {
            if (mDevice != nullptr)
                mDevice->runAction(mKind, mCompletion);
        }

    private:
        CUICSewUSBStickDevice* mDevice;
        std::int32_t mKind;
        UIF::IUIFActionCB* mCompletion = nullptr;
    };

    virtual ~CUICSewUSBStickDevice() = default;
    virtual UICUtil::CUIStorageDeviceCatalog* getCatalog() = 0;
    // kind: an EKind; completion: kind 4's action, none otherwise.
    virtual void runAction(std::int32_t kind, UIF::IUIFActionCB* completion) = 0;
};

} // namespace UICSew
