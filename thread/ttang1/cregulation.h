#pragma once

#include "frame/ossi/iosservicemgr.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "thread/ttai/cmsgttaregulationstatechanged.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttang1/ckpline.h"
#include "thread/ttang1/cregulationservices.h"
#include "thread/ttang1/iregulationcmd.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace TTANG1 {

class CApparatusSetpoint;
class CRegulationCmdCollection;
class CRegulationDataLogger;
class CRegulationScriptHandler;
class CRegulationServiceHandler;
class CRegulationUiHandler;

// One calibration run of the tension stepper against the force gauge: starts
// the service script, waits for the apparatus, runs the commands one after
// the other and reports the outcome to the UI, the service tools and the
// data log.
// ROOT { NotCalibrationMode (initial), CalibrationMode { StartScript
// (initial), CmdExecution { ExecuteCmd }, WaitScriptTermination, Finish },
// ROOT_WaitScriptTermination, final }
class CRegulation : public OMReactive,
                    public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender,
                    public SERI::IComplexType,
                    public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender,
                    public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender,
                    public TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                    public TTAI::CMsgTTARegulationStateChanged::CMsgTTARegulationStateChangedSender,
                    public IRegulationResultCb,
                    public CRegulationScriptHandler::IRegulationScriptAbortHandler,
                    public CRegulationScriptHandler::IRegulationScriptTerminationHandler {
public:
    static constexpr const char* kClassName = "CRegulation";

    // On the manager's thread.
    explicit CRegulation(OMThread* thread);
    ~CRegulation() override;
    CRegulation(const CRegulation&) = delete;
    CRegulation& operator=(const CRegulation&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // A ring length the commands cannot hold (they allocate it as they are
    // read) is a format error of the stored configuration.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The most readings a calibration point's rings hold: far above the
    // stored 20 and 5, and a small part of the machine's heap.
    static constexpr std::int32_t kMostReadings = 10000;

    void setCalibrationActive();
    void clearCalibrationActive() { mCalibrationActive = false; }
    void enterCalibrationSubMode();
    void leaveCalibrationSubMode();
    void setCommandCollection(CRegulationCmdCollection* collection) { mCommands = collection; }

    std::int32_t getAverageFilterLength() const { return mAverageFilterLength; }
    std::int32_t getStableTimeoutCounter() const { return mStableTimeoutCounter; }
    std::int32_t getStableCounter() const { return mStableCounter; }
    CKpLineCollection& getKpLines() { return mKpLines; }
    CRegulationCmdCollection* getCommandCollection() const { return mCommands; }
    CRegulationDataLogger& getDataLogger() const { return *mDataLogger; }
    CApparatusSetpoint& getApparatusSetpoint() const { return *mSetpoint; }
    CRegulationUiHandler& getUiHandler() const { return *mUiHandler; }
    CRegulationScriptHandler& getScriptHandler() const { return *mScriptHandler; }

    std::int32_t getResult() const { return mResult; }
    bool isCalibrationActive() const { return mCalibrationActive; }
    // The active leaf's name, "" before the start.
    const char* getStateName() const;

    void onMessage(const TTAI::CMsgTTAScriptStateChanged& message) override;
    void onCmdFailed(std::int32_t code) override;
    void onCmdFinished() override;
    // From the script executer: handed to the regulation's own thread.
    void onScriptTerminated() override;
    void onScriptAborted() override;

    // The trace text of a result code.
    static std::string resultText(std::int32_t result);

    std::int32_t mAverageFilterLength = 20;
    std::int32_t mStableTimeoutCounter = 0;
    std::int32_t mStableCounter = 5;

private:
    struct Chart;

    template <class E> void dispatch();
    void startExecution();
    void endExecution(std::int32_t result);
    bool executeCurrent();
    void writeResult();
    void reportEnd();

    bool mCalibrationActive = false;
    CKpLineCollection mKpLines;
    std::int32_t mResult = -1;
    std::int32_t mElapsedMs = -1;
    OSSI::CTimeStamp mStart;
    OSSI::CTimeStamp mEnd;
    CRegulationCmdCollection* mCommands = nullptr;
    std::unique_ptr<CRegulationDataLogger> mDataLogger;
    std::unique_ptr<CRegulationScriptHandler> mScriptHandler;
    std::unique_ptr<CRegulationServiceHandler> mServiceHandler;
    std::unique_ptr<CApparatusSetpoint> mSetpoint;
    std::unique_ptr<CRegulationUiHandler> mUiHandler;
    IRegulationCmd* mCurrent = nullptr;
    std::uint16_t mObjectId = 0;
    OMChartPtr<Chart> mChart;
};

} // namespace TTANG1
