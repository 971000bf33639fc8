#pragma once

namespace EBYI {
class IDriveSpeedItem;
}

namespace EMMCmd {

// The generation's stop-signal values of a move.
class IModuleMoveParameters {
public:
    virtual ~IModuleMoveParameters();
    // The item's releaseConf unless the generation says otherwise.
    virtual double getReleaseValue(EBYI::IDriveSpeedItem& item);
    // The item's efStop unless the generation says otherwise.
    virtual double getStopValue(EBYI::IDriveSpeedItem& item);
};

} // namespace EMMCmd
