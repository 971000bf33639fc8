#pragma once

// The tension calibration's stored configuration and the switch of its
// apparatus mode. The regulation it holds (its state machine and command
// collection) comes with the regulation itself; until then the stored
// object "TensionCalibration" has no attributes to read.

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "thread/ttai/cmsgttasetapparatusmode.h"
#include "trace/seri/icomplextype.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace TTANG1 {

using TPointWeights = std::array<float, 3>;

// "TensionCalibration", object id 1.
class CConfiguration : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "TensionCalibration";

    CConfiguration(OMThread* thread, std::uint16_t objectId);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The weights of the commands that calibrate the lower, the higher and
    // the highest tension steps; -1 while no command collection is read.
    TPointWeights getPointWeights() const;

private:
    std::string mName = kClassName;
    std::uint16_t mObjectId;
    OMThread* mThread;
};

// Switches the regulation into its apparatus mode in the calibration sub
// mode (127) or on request.
class CTensionCalibrationApp : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                               public TTAI::CMsgTTASetApparatusMode::CMsgTTASetApparatusModeReceiver {
public:
    static constexpr std::int32_t kCalibrateThreadTension = 127;

    explicit CTensionCalibrationApp(CConfiguration& configuration);

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const TTAI::CMsgTTASetApparatusMode& message) override;

    bool isApparatusActive() const { return mApparatusActive; }
    bool isSubModeEntered() const { return mSubModeEntered; }

private:
    void enter();
    void leave();

    CConfiguration& mConfiguration;
    bool mApparatusActive = false;
    bool mSubModeEntered = false;
};

class CTensionCalibration {
public:
    explicit CTensionCalibration(OMThread* thread);
    ~CTensionCalibration();

    void createConfiguration();
    // Whether the configuration exists and its stored object loaded.
    bool isConfigurationLoaded();
    TPointWeights getApparatusWeights() const;

    CTensionCalibrationApp* getApp() const { return mApp.get(); }

private:
    OMThread* mThread;
    std::unique_ptr<CConfiguration> mConfiguration;
    std::unique_ptr<CTensionCalibrationApp> mApp;
};

} // namespace TTANG1
