#pragma once

#include "swc/swc/cswclogicalaxis.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SWC {

class CSwcAxisFabricFeedX;
class CSwcAxisFabricFeedY;
class CSwcAxisNeedleBarClutch;
class CSwcAxisNeedlePositionX;
class CSwcAxisNeedlePositionY;
class CSwcAxisPresserFootPressure;
class CSwcAxisThreadTension;
class CSwcAxisUpperFeedY;
class CSwcAxisVSR;

// Owns the logical axes of the sewing controller and says which one plays
// which role in the stitch loop: the stitch regulator takes the fabric feed's
// role in the VSR modes. The controller owns one; used on its thread.
class CSwcAxisServer {
public:
    // Makes the axis of a class name; null when it cannot.
    using CCreator = std::function<std::unique_ptr<CSwcLogicalAxis>(const std::string& className)>;

    // The axes in their fixed order, then the default roles.
    explicit CSwcAxisServer(CCreator creator = &createAxis);

    // Every axis made anew, roles back to their defaults.
    void reset();

    // The stitch regulator as fabric feed Y; false without it.
    bool selectAxesForVSRModes();
    // The fabric feeds in their roles; false without fabric feed Y.
    bool selectAxesForSewing();
    // Only different traversing ranges are sent, on every axis.
    void setOnAllAxes(bool notifyDifferentRangeOnly);

    CSwcLogicalAxis* getNeedlePositionXAxis() const { return mNeedlePositionXRole; }
    CSwcLogicalAxis* getNeedlePositionYAxis() const { return mNeedlePositionYRole; }
    CSwcLogicalAxis* getNeedleBarClutchAxis() const { return mNeedleBarClutchRole; }
    CSwcLogicalAxis* getFabricFeedXAxis() const { return mFabricFeedXRole; }
    CSwcLogicalAxis* getFabricFeedYAxis() const { return mFabricFeedYRole; }

    CSwcLogicalAxis* getLogicalAxis() const { return mLogicalAxis; }
    CSwcAxisNeedlePositionX* getAxisNeedlePositionX() const { return mNeedlePositionX; }
    CSwcAxisNeedlePositionY* getAxisNeedlePositionY() const { return mNeedlePositionY; }
    CSwcAxisFabricFeedX* getAxisFabricFeedX() const { return mFabricFeedX; }
    CSwcAxisFabricFeedY* getAxisFabricFeedY() const { return mFabricFeedY; }
    CSwcAxisVSR* getAxisVSR() const { return mVSR; }
    CSwcAxisNeedleBarClutch* getAxisNeedleBarClutch() const { return mNeedleBarClutch; }
    CSwcAxisThreadTension* getAxisThreadTension() const { return mThreadTension; }
    CSwcAxisPresserFootPressure* getAxisPresserFootPressure() const { return mPresserFootPressure; }
    CSwcAxisUpperFeedY* getAxisUpperFeedY() const { return mUpperFeedY; }

    // The axes in creation order.
    const std::vector<std::unique_ptr<CSwcLogicalAxis>>& getAxes() const { return mAxes; }

    // The class names in creation order.
    static const std::vector<std::string>& getAxisClassNames();
    static std::unique_ptr<CSwcLogicalAxis> createAxis(const std::string& className);

private:
    void create();
    void selectPositionAndClutchRoles();
    // The fabric feed X in its role gets the zeroed range, sent once.
    void sendZeroFabricFeedXRange();

    CCreator mCreator;
    std::vector<std::unique_ptr<CSwcLogicalAxis>> mAxes;
    CSwcLogicalAxis* mLogicalAxis = nullptr;
    CSwcAxisNeedlePositionX* mNeedlePositionX = nullptr;
    CSwcAxisNeedlePositionY* mNeedlePositionY = nullptr;
    CSwcAxisFabricFeedX* mFabricFeedX = nullptr;
    CSwcAxisFabricFeedY* mFabricFeedY = nullptr;
    CSwcAxisVSR* mVSR = nullptr;
    CSwcAxisNeedleBarClutch* mNeedleBarClutch = nullptr;
    CSwcAxisThreadTension* mThreadTension = nullptr;
    CSwcAxisPresserFootPressure* mPresserFootPressure = nullptr;
    CSwcAxisUpperFeedY* mUpperFeedY = nullptr;
    CSwcLogicalAxis* mNeedlePositionXRole = nullptr;
    CSwcLogicalAxis* mNeedlePositionYRole = nullptr;
    CSwcLogicalAxis* mNeedleBarClutchRole = nullptr;
    CSwcLogicalAxis* mFabricFeedXRole = nullptr;
    CSwcLogicalAxis* mFabricFeedYRole = nullptr;
};

} // namespace SWC
