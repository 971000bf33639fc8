#pragma once

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/pdoi/ipowerdowncb.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class OMThread;

namespace TTANG1 {

// Appends the regulation's records to "Apparatus.xml". The power-down
// observer calls in from its own thread while the regulation logs on
// "TTA": the pending lines, the open elements and the closed flag share one
// lock. Once closed at power-down the logger accepts nothing more.
class CRegulationDataLogger : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                              public PDOI::IPowerDownCB {
public:
    static constexpr const char* kFileName = "Apparatus.xml";
    static constexpr std::int32_t kCalibrateThreadTension = 127;

    explicit CRegulationDataLogger(OMThread* thread);
    ~CRegulationDataLogger() override;
    CRegulationDataLogger(const CRegulationDataLogger&) = delete;
    CRegulationDataLogger& operator=(const CRegulationDataLogger&) = delete;

    void openElement(const std::string& name, const std::string& description);
    void addValue(const std::string& name, double value);
    // Leaves the innermost open element only when it has that name.
    void closeElement(const std::string& name);
    // One gauge reading at a stepper position: a "record" of weight and steps.
    void addRecord(double weight, std::int32_t steps);
    // Appends the pending lines to the file; the lists are empty afterwards,
    // also when the write failed.
    void writeFile();

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    OMThread* getThread() override { return mThread; }
    void onPowerDown() override;

private:
    void writeLocked();
    void observePowerDown(bool on);

    std::mutex mLock;
    std::vector<std::string> mPendingLines;
    std::vector<std::string> mOpenElements;
    bool mClosed = false;
    bool mObserving = false;
    OMThread* mThread;
};

} // namespace TTANG1
