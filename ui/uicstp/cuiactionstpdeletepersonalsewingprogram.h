#pragma once

#include "parameters/pari/iappscope.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uicutil/cuiselfreference.h"

#include <cstdint>

namespace UICUtil {
class CUIStorageDeviceCatalog;
}

namespace UICStp {

// Deletes the user's own stored data on a reset of the user data: the
// stored combinations (emptied only, before the setup sub-application was
// ever initialised), the personal sewing programs, and re-reads the
// embroidery designs' folder. The requests are queued to the catalogues;
// nothing waits. UI thread.
class CUIActionStpDeletePersonalSewingProgram : public UICI::IUIThing, public UICI::IUIAction, public PARI::IAppScope {
public:
    static constexpr std::int32_t kScope = 12;

    // Not owned: the setup application owns the catalogues.
    CUIActionStpDeletePersonalSewingProgram(UICUtil::CUIStorageDeviceCatalog* personal,
        UICUtil::CUIStorageDeviceCatalog* combinations, UICUtil::CUIStorageDeviceCatalog* designs);

    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    std::uint32_t getAppScope() const override { return static_cast<std::uint32_t>(mScope); }
    void setAppScope(std::uint32_t scope) override { mScope = static_cast<std::int32_t>(scope); }

    // Takes the own reference.
    bool create() override;
    void terminate() override;

    // Set whenever the setup sub-application is initialised; never cleared
    // but by tests.
    static void setSetupSubAppInitialized() { setupSubAppInitialized = true; }
    static bool isSetupSubAppInitialized() { return setupSubAppInitialized; }
    static void resetSetupSubAppInitialized() { setupSubAppInitialized = false; }

private:
    static inline bool setupSubAppInitialized = false;

    std::int32_t mScope = kScope;
    UICUtil::CUIStorageDeviceCatalog* mPersonal;
    UICUtil::CUIStorageDeviceCatalog* mCombinations;
    UICUtil::CUIStorageDeviceCatalog* mDesigns;
    UICUtil::CUISelfReference mSelf;
};

} // namespace UICStp
