#pragma once

#include "asl/asli/cmsgaslsetstitchlength.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "oxf/OMChart.h"
#include "oxf/OMReactive.h"
#include "trace/tcsi/cobservablereactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <memory>
#include <vector>

class OMThread;

namespace LTONG1 {

class CBobbin;
class IThreadBreakDetector;

// Decides stitch by stitch whether the lower thread broke: at each pass of
// "LTO_ObservingTrigger" it takes the bobbin's increments and the stitch's
// movement and asks the configured detectors in order. A break makes the
// lower thread missing (items 36, 37) and the thread no longer tied on.
// Working { WaitOnStart (initial), reset, Observing }, Deinitialized.
class CThreadBreakDetection : public SERI::IComplexType,
                              public SERI::IComplexTypeFactory,
                              public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                              public TCSI::CObservableReactive,
                              public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                              public MSGI::CTypedMsgReceiver<NPXI::CMsgNPXStateChanged>,
                              public MSGI::CTypedMsgReceiver<FFYI::CMsgFFYWorkFeedStateChanged>,
                              public MSGI::CTypedMsgReceiver<ASLI::CMsgASLSetStitchLength>,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                              public MSGI::CTypedMsgReceiver<EBYI::CMsgEBYHoopStatus>,
                              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    static constexpr const char* kClassName = "ThreadBreakDetection";
    static constexpr const char* kWindow = "LTO_ObservingTrigger";
    static constexpr const char* kDetectors = "ThreadBreakDetectors";

    // On the observer's thread.
    explicit CThreadBreakDetection(OMThread* thread);
    ~CThreadBreakDetection() override;
    CThreadBreakDetection(const CThreadBreakDetection&) = delete;
    CThreadBreakDetection& operator=(const CThreadBreakDetection&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}
    // Reads the attributes, then drops a detector that cannot work.
    void readFrom(SERI::IInputStreamer& streamer) override;
    // The four detectors by their names. Another name (the list comes from
    // a file) yields no detector: an Error line, and the collection reader
    // skips the element.
    SERI::IComplexType* create(const char* className) override;

    void initialize(SYMI::CConfirmationTokenPtr token);
    void start();
    void useSewingIgnoreStitches() { mIgnoreLimit = mSewingIgnoreStitches; }
    void useEmbroideryIgnoreStitches() { mIgnoreLimit = mEmbroideryIgnoreStitches; }
    void useVsrIgnoreStitches() { mIgnoreLimit = mVsrIgnoreStitches; }
    void ignoreStitches();
    void reset();
    void setObservingTrigger(bool on);
    void deInit(SYMI::CConfirmationTokenPtr token);

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const NPXI::CMsgNPXStateChanged& message) override;
    void onMessage(const FFYI::CMsgFFYWorkFeedStateChanged& message) override;
    void onMessage(const ASLI::CMsgASLSetStitchLength& message) override;
    void onMessage(const EBYI::CMsgEBYHoopStatus& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

    // The active state's name, "" before the start.
    const char* getStateName() const;
    std::uint32_t getIgnoreLimit() const { return mIgnoreLimit; }
    std::int32_t getBobbinBalance() const { return mBobbinBalance; }
    float getStitchFeed() const { return mStitchFeed; }
    float getDX() const { return mDX; }
    float getDY() const { return mDY; }
    const std::vector<IThreadBreakDetector*>& getDetectors() const { return mDetectors; }
    CBobbin& getBobbin() const { return *mBobbin; }

    std::uint32_t mVsrIgnoreStitches = 0;
    std::uint32_t mEmbroideryIgnoreStitches = 0;
    std::uint32_t mSewingIgnoreStitches = 0;

private:
    struct Chart;

    void post(OMEvent* ev);
    void checkDetectors();
    void checkStitch();
    void onResetEntry();
    void onObservingEntry();
    void sendItem(std::int32_t item, bool fulFilled);

    std::int32_t mBobbinBalance = 0;
    float mStitchFeed = 0.0F;
    std::uint32_t mIgnoreLimit = 0;
    std::uint32_t mStitchCount = 0;
    float mDX = 0.0F;
    float mDY = 0.0F;
    std::unique_ptr<CBobbin> mBobbin;
    std::vector<IThreadBreakDetector*> mDetectors;
    OMChartPtr<Chart> mChart;
};

} // namespace LTONG1
