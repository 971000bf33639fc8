#pragma once

// The corrections of the dynamic thread tension: clamped two-point lines
// over speed, tension and needle position, the fabric feed in X, and the
// skip-stitch corrections that keep the position history meaningful while
// the needle bar is declutched.

#include "axes/ffxi/cmsgffxsetmaxtraversingrangemm.h"
#include "axes/ffxi/cmsgffxsetworkfeedmm.h"
#include "axes/nbci/cmsgnbcenabledeclutch.h"
#include "axes/nbci/cmsgnbcskipstitch.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdint>

namespace TTANG1 {

// start Y below start X, the line up to end X, end Y from there on. The
// subclasses keep the class name and only name the four values otherwise.
class CTwoPointLinearEquation : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CTwoPointLinearEquation";

    CTwoPointLinearEquation(const char* xStart, const char* yStart, const char* xEnd, const char* yEnd);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    double valueAt(double x) const;

    double mStartX = 0.0;
    double mStartY = 0.0;
    double mEndX = 0.0;
    double mEndY = 0.0;
    double mSlope = 1.0;

protected:
    // An equal X keeps the previous slope.
    void updateSlope();
    virtual void onLoaded() {}

private:
    const char* mNames[4];
};

class CDynamicSpeedFactor : public CTwoPointLinearEquation {
public:
    CDynamicSpeedFactor();
    // Scales the start factor with the tension's working point; changes of
    // 0.01 or less are ignored.
    void setWorkingPoint(double workingPoint);

    double mConfiguredStartFactor = 0.0;
    double mWorkingPoint = 0.0;

protected:
    void onLoaded() override { mConfiguredStartFactor = mStartY; }
};

class CDynamicSpeedOffset : public CTwoPointLinearEquation {
public:
    CDynamicSpeedOffset();
};

class CDynamicWorkingPoint : public CTwoPointLinearEquation {
public:
    CDynamicWorkingPoint();
};

class CDynamicLMROffset : public CTwoPointLinearEquation {
public:
    CDynamicLMROffset();
    double getSpan(double a, double b) const;
};

// Follows the fabric feed in X: the feed positions relative to the stitch
// now sewn, shifted at every "FFX_WorkMotion".
class CDynamicFFX : public SERI::IComplexType,
                    public FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmReceiver,
                    public FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmReceiver,
                    public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    static constexpr const char* kClassName = "CDynamicFFX";
    static constexpr const char* kWindow = "FFX_WorkMotion";

    CDynamicFFX();

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // Only with a fabric-feed-X stepper (its state channel has a sender).
    void activate();
    void deactivate();

    void onMessage(const FFXI::CMsgFFXSetWorkFeedMm& message) override;
    void onMessage(const FFXI::CMsgFFXSetMaxTraversingRangeMm& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

    double mFactor = 0.0;
    double mMaxStroke = 0.0;
    double mActual = 0.0;
    double mLast = 0.0;
    double mNext = 0.0;
    double mOld = 0.0;
    double mPendingFeed = 0.0;
};

// The skip-stitch state both corrections share.
class CDynamicNBC : public SERI::IComplexType,
                    public NBCI::CMsgNBCSkipStitch::CMsgNBCSkipStitchReceiver,
                    public NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchReceiver {
public:
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    void onMessage(const NBCI::CMsgNBCSkipStitch& message) override;
    void onMessage(const NBCI::CMsgNBCEnableDeclutch& message) override;

    bool mEnable = false;
    bool mDeclutchEnabled = false;
    bool mActualIsSkip = false;
    bool mNextIsSkip = false;

protected:
    explicit CDynamicNBC(TCSI::CTraceArea& area);
    bool isActive() const { return mEnable && mDeclutchEnabled; }
    void trace(const char* what, std::int32_t a, std::int32_t n, std::int32_t l, std::int32_t o);

    TCSI::CTraceArea& mArea;
};

class CDynamicNBCNPX : public CDynamicNBC {
public:
    static constexpr const char* kClassName = "CDynamicNBCNPX";
    CDynamicNBCNPX();
    const char* getClassName() const override { return kClassName; }
    void correct(std::int32_t& actual, std::int32_t& next, std::int32_t& last, std::int32_t& old);

    std::int32_t mActual = 0;
    std::int32_t mLast = 0;
    std::int32_t mNext = 0;
    std::int32_t mOld = 0;
};

class CDynamicNBCFFX : public CDynamicNBC {
public:
    static constexpr const char* kClassName = "CDynamicNBCFFX";
    CDynamicNBCFFX();
    const char* getClassName() const override { return kClassName; }
    void correct(std::int32_t& actual, std::int32_t& next, std::int32_t& last, std::int32_t& old);

    std::int32_t mFeed = 0;
    std::int32_t mLast = 0;
    std::int32_t mOld = 0;
};

} // namespace TTANG1
