#pragma once

#include "drive/umsi/cumscmdcontext.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace UMSCmd {

// Starts the session's move and ends as soon as the move has started (or
// failed); later commands check its result. The window name
// "ZEL_SSU_SLIDER_POS" moves without a window at the speed slider's share
// of Speed. TimeoutMs 0 waits 10 ms, positive that long, negative without
// limit.
class CCmdUMSStartMoveToWindow : public CMDI::CTypedCmd<CCmdUMSStartMoveToWindow>, public UMSI::IUMSCmdContextCB {
public:
    ZEL_COMMAND(CCmdUMSStartMoveToWindow)
    static constexpr std::int32_t kShortestTimeoutMs = 10;
    static constexpr const char* kSliderWindow = "ZEL_SSU_SLIDER_POS";

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSStartMoveToWindow::mWindowName),
            CMDI::attribute("SoftStop", &CCmdUMSStartMoveToWindow::mSoftStop),
            CMDI::attribute("Direction", &CCmdUMSStartMoveToWindow::mDirection),
            CMDI::attribute("Rotations", &CCmdUMSStartMoveToWindow::mRotations),
            CMDI::attribute("Speed", &CCmdUMSStartMoveToWindow::mSpeed),
            CMDI::attribute("TimeoutMs", &CCmdUMSStartMoveToWindow::mTimeoutMs));
    }

    ~CCmdUMSStartMoveToWindow() override;

    // The slider's speed: at position 100 Speed, at 0 100 rpm.
    static std::uint32_t sliderSpeed(std::int32_t sliderPosition, std::uint32_t speed);

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { leaveContext(); }
    void onContextResult(std::int32_t state, std::int32_t reason) override;

    std::string mWindowName;
    bool mSoftStop = false;
    std::int32_t mDirection = 0;
    std::uint32_t mRotations = 0;
    std::uint32_t mSpeed = 0;
    std::int32_t mTimeoutMs = 0;

private:
    void leaveContext();

    UMSI::CUMSCmdContext* mContext = nullptr;
};

} // namespace UMSCmd
