#pragma once

// The tension calibration's stored configuration (the regulation and its
// command list) and the switch of its apparatus mode.

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "thread/ttai/cmsgttasetapparatusmode.h"
#include "thread/ttang1/cregulationcmdcollection.h"
#include "trace/seri/icomplextype.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace TTANG1 {

class CRegulation;

// "TensionCalibration", object id 1.
class CConfiguration : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "TensionCalibration";

    CConfiguration(OMThread* thread, std::uint16_t objectId);
    ~CConfiguration() override;
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Hands the commands read to the regulation.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The weights of the commands that calibrate the lower, the higher and
    // the highest tension steps; -1 while no command collection is read.
    TPointWeights getPointWeights() const;

    CRegulation* getRegulation() const { return mRegulation.get(); }
    CRegulationCmdCollection* getCommandCollection() const { return mCommands; }

private:
    std::string mName = kClassName;
    std::uint16_t mObjectId;
    OMThread* mThread;
    CCmdCollectionFactory mFactory;
    std::unique_ptr<CRegulation> mRegulation;
    CRegulationCmdCollection* mCommands = nullptr;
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
    CRegulation& mRegulation;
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
