#pragma once

#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace MAC {

// Once per power-on: whether service, lubrication or the thread cutter is
// due, announced through the stitches-over parameters. The warning counts
// are stored with the configuration ("MAC_CMaintenanceWatchDog"); after
// every limit of warnings the threshold widens by one more interval.
class CMaintenanceWatchDog : public SERI::IComplexType,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr const char* kClassName = "MAC_CMaintenanceWatchDog";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    // Loads the stored configuration; a warning limit of 0 is refused (the
    // threshold divides by it).
    bool readConfiguration();
    // The check; does nothing after its first run.
    void checkMaintenance();

    std::int32_t mLubricationStitchInterval = 180000;
    std::int32_t mLubricationWarningCount = 0;
    std::int32_t mLubricationWarningLimit = 3;
    std::int32_t mServiceStitchInterval = 2000000;
    std::int32_t mServiceWarningCount = 0;
    std::int32_t mServiceWarningLimit = 3;

protected:
    // Through the persistence manager, waiting until it is done.
    virtual void store();

private:
    void publish(std::int32_t id, std::int32_t value);

    bool mDone = false;
    std::uint16_t mObjectId = 1;
};

} // namespace MAC
