#pragma once

#include "machine/kici/cmsgkicactivateled.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/iuifactioncb.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace UICSim {

// Opens the PC folder that stands for the embroidery storage device in the
// desktop's file browser, creating it in the data folder when missing. The
// folder reaches the browser as its one argument, without a shell.
class CUISimActionOpenEbyStitchFolder : public UIF::IUIFActionCB {
public:
    static constexpr const char* kDeviceFolderName = "EBY_PC_CARD";
    // The program name part that names the folder in the common data folder.
    static constexpr const char* kProductName = "Velmora";

    void execute(UIF::CUIFWidget* widget) override;

    // The folder named after the program in the common data folder; empty
    // when the program's name does not name one.
    static std::string productFolderName(const std::string& programPath);

private:
    void openIn(const std::string& folder) const;
};

// Ends the program as SIGTERM does, so that the components shut down; the
// request is made once.
class CUISimActionTerminate : public UIF::IUIFActionCB {
public:
    void execute(UIF::CUIFWidget* widget) override;

private:
    bool mRequested = false;
};

// Follows one key LED of the machine: selected while it glows.
class CUISimModelKeyLED : public UIF::CUIFPresentationModel, public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
public:
    explicit CUISimModelKeyLED(std::int32_t ledId);

    bool isSelected() override { return mLedOn; }
    void onMessage(const KICI::CMsgKICActivateLED& message) override;

private:
    std::int32_t mLedId;
    bool mLedOn = false;
};

} // namespace UICSim
