#pragma once

#include "embroidery/emmcmd/cdrivespeedutility.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "trace/seri/icomplextype.h"

#include <string>

namespace EMMCmd {

// A generation's thread-tension calculator: it classifies the stitches of
// the item queue and gives each item its release angle, thread usage and
// tension. Asks for the direction factor 1.0 when made.
class ICalculateThreadTension : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public SERI::IComplexType {
public:
    ICalculateThreadTension();
    ~ICalculateThreadTension() override = default;

    virtual void calculateThreadTension(TDriveSpeedItems& items) = 0;
    virtual bool getStrategyName(std::string&) { return false; }
    virtual bool isCalculating() = 0;
    virtual bool isOfsStrategyEnabled() = 0;
    virtual double getReleaseAngle(std::int32_t length, const std::string& stitchType) = 0;
    virtual double getThreadUsage(std::int32_t length, const std::string& stitchType) = 0;
    virtual void classifyLastStitch(TDriveSpeedItems& items) = 0;
    // The previous item may be none.
    virtual void classifyStitch(EBYI::IDriveSpeedItem* previous, EBYI::IDriveSpeedItem* item) = 0;
    virtual bool selectStrategy(const std::string&) { return false; }
};

} // namespace EMMCmd
