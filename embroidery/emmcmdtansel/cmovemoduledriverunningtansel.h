#pragma once

#include "embroidery/emmcmdng/cmovecommands.h"

#include <cstdint>

namespace EBYI {
class IEbyDesign;
}

namespace EMMCmdTansel {

// The first generation's move while the drive runs: it sends the "A" frame
// of the design's first item when that item is the one asked for (drive
// byte 2, the item's ramp set, carries the low byte of its id). The
// answers are checked as the next generation's.
class CMoveModuleDriveRunningTansel : public EMMCmdNG::CMoveModuleDriveRunning {
public:
    CMoveModuleDriveRunningTansel();

    std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3) override;
    using EMMCmdNG::CMoveModuleDriveRunning::executeCmd;

    // The sequence number of the last frame sent.
    std::int32_t getLastSendResult() const { return mLastSendResult; }

private:
    bool mCsvHeader = true;
    EBYI::IEbyDesign* mDesign;
    std::int32_t mLastSendResult = 0;
};

// The drive-running move the command creator hands out: the first or the
// next generation's, as the module's serial number chose.
class CMoveModuleDriveRunningSelector : public EMMCmd::IMoveModuleDriveRunning {
public:
    CMoveModuleDriveRunningSelector();
    ~CMoveModuleDriveRunningSelector() override;

    std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) override;
    std::int32_t executeCmd(
        std::int32_t x, std::int32_t y, std::uint8_t drive1, std::uint8_t drive2, std::uint8_t drive3) override;
    std::int32_t executeCmd(std::int32_t x, std::int32_t y) override;

    void selectModuleGeneration(bool firstGeneration);
    EMMCmd::IMoveModuleDriveRunning* getActive() const { return mActive; }

private:
    std::unique_ptr<CMoveModuleDriveRunningTansel> mFirst;
    std::unique_ptr<EMMCmdNG::CMoveModuleDriveRunning> mNext;
    EMMCmd::IMoveModuleDriveRunning* mActive = nullptr;
};

} // namespace EMMCmdTansel
