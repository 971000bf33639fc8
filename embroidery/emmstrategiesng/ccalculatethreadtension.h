#pragma once

#include "embroidery/emmcmd/icalculatethreadtension.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace EMMStrategiesNG {

class CThreadTensionStrategy;
class CThreadTensionStrategyConfig;

// The thread tension of the next module generation: each stitch is
// straight ("GS"), intermediate ("Z") or zigzag ("ZZ") by its direction
// change and length; a window of the queue's first four items gives the
// third of them its tension. The strategy follows draft mode and thread
// type. Runs on the design driver's thread.
class CCalculateThreadTension : public EMMCmd::ICalculateThreadTension,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static constexpr const char* kClassName = "EMM_CalculateThreadTension";
    static constexpr const char* kDefaultStrategy = "KroeteMitStdFaden";
    static constexpr std::size_t kMinimumItems = 5;

    // Length, raw direction 0..360, direction -179..180.
    struct SGeometry {
        std::int32_t length = 0;
        std::int32_t raw = 0;
        std::int32_t direction = 0;
    };

    CCalculateThreadTension();
    ~CCalculateThreadTension() override;
    CCalculateThreadTension(const CCalculateThreadTension&) = delete;
    CCalculateThreadTension& operator=(const CCalculateThreadTension&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Selects the default strategy once the strategies are read.
    void readFrom(SERI::IInputStreamer& streamer) override;

    void calculateThreadTension(EMMCmd::TDriveSpeedItems& items) override;
    bool getStrategyName(std::string& name) override;
    bool isCalculating() override { return true; }
    bool isOfsStrategyEnabled() override { return mEnableOfsStrategy; }
    double getReleaseAngle(std::int32_t length, const std::string& stitchType) override;
    double getThreadUsage(std::int32_t length, const std::string& stitchType) override;
    void classifyLastStitch(EMMCmd::TDriveSpeedItems& items) override;
    void classifyStitch(EBYI::IDriveSpeedItem* previous, EBYI::IDriveSpeedItem* item) override;
    bool selectStrategy(const std::string& name) override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    static SGeometry geometry(std::int32_t dx, std::int32_t dy);
    // 0..180 between two directions.
    static std::int32_t change(std::int32_t direction, std::int32_t previous);
    // Piecewise linear over three points; lists of other sizes are a
    // program error and give 0.
    static double interpolate(const std::vector<double>& xs, const std::vector<double>& ys, double x);
    bool isHighAngle(std::int32_t raw) const;

    // The strategies take over the collection; the first becomes current
    // when none is.
    void addStrategy(CThreadTensionStrategy* strategy);
    CThreadTensionStrategy* getCurrentStrategy() const { return mCurrent; }

    bool mEnableOfsStrategy = false;
    bool mEnablePPrevReduction = false;
    std::int32_t mGSRange = 0;
    double mGSBastingFac = 0.0;
    std::int32_t mGSStartHighAngle = 0;
    std::int32_t mGSEndHighAngle = 0;
    std::int32_t mZZRange = 0;

private:
    // MinAngle and MinLowAngle of the length's band.
    std::array<std::int32_t, 2> angleLimits(std::int32_t length) const;
    // "SL1".."SL3" by the strategy's class limits.
    std::string lengthClass(std::int32_t length) const;
    double tableValue(const char* kind, std::int32_t length, const std::string& stitchType);
    double straight(double length, bool high) const;
    double zigzag(double length) const;
    double reduction(double length, bool high, bool low, const char* which) const;
    double value(const char* name) const;
    std::int32_t intValue(const char* name) const;
    void applyParameters(bool draftChanged);
    void clearStrategies();

    std::vector<CThreadTensionStrategy*> mStrategies;
    CThreadTensionStrategy* mCurrent = nullptr;
    std::uint16_t mObjectId = 1;
};

} // namespace EMMStrategiesNG
