#pragma once

#include "drive/ums/cwindowcb.h"
#include "drive/ums/ipositionhelpers.h"
#include "drive/ums/umstrace.h"
#include "frame/exmi/cexceptionhandler.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <string>

class OMThread;

namespace UMS {

class CManager2Encoder;
class CPositionController;

// Reacts to the exceptions of the system while the main shaft moves: a
// blocked drive stops it; any other exception of severity 1 or 2 lets it
// run on at the exception speed until the shaft reaches
// "UMS_ExceptionStop" slowly enough, where it stops. inActive, active
// { init, waitPosition }.
class CExceptionConsumer : public OMReactive,
                           public IExceptionConsumer,
                           public EXMI::CExceptionHandler,
                           public CWindowCB,
                           public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
                           public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver {
public:
    static constexpr const char* kStopWindow = "UMS_ExceptionStop";
    static constexpr const char* kConditionSet = "UMS";

    CExceptionConsumer(CPositionController* controller, std::uint32_t exceptionSpeed, OMThread* thread,
        CWindowEncoderManager* windows);
    ~CExceptionConsumer() override;

    // Registers the handler (the token fails without an exception manager)
    // and starts the chart.
    void initialize(SYMI::CConfirmationTokenPtr token);
    bool startBehavior() override;

    // In an exception run: waiting for the stop window.
    bool hasException() override { return mWaitingForPosition; }
    // The last result of the condition set "UMS".
    bool allowsStart() override { return mConditionSetOk; }
    void setActive(bool on) override;

    void onZELMainDriveBlocked(const EXMI::CZEL_MainDriveBlocked& exception) override;
    void onException(const EXMI::IException& exception) override;
    void onMessage(const CCVI::CMsgCCVConditionSetResult& message) override;
    void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
        UMSI::CWindow2ReceiverList* list) override;

    const char* getStateName() const;

private:
    struct Chart;
    void stopIfInWindow();

    // The consumer's own area, from its construction on.
    TCSI::CTraceArea& mArea;
    CPositionController* mController;
    std::uint32_t mExceptionSpeed;
    bool mConditionSetOk = true;
    bool mWaitingForPosition = false;
    CManager2Encoder* mWindow = nullptr;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
