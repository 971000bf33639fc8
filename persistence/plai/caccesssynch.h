#pragma once

#include "persistence/plai/ireceivedatacb.h"

#include <atomic>
#include <cstdint>
#include <memory>

class OMOSEventFlag;

namespace PLAI {

// A completion callback a caller waits on: the storage handler's thread
// signals it, the caller blocks in waitForCompletion.
class CAccessSynch : public IReceiveDataCB {
public:
    CAccessSynch();
    ~CAccessSynch() override;
    CAccessSynch(const CAccessSynch&) = delete;
    CAccessSynch& operator=(const CAccessSynch&) = delete;

    void signalResult(void* result) override;
    void signalStatus(std::int32_t status) override;

    // Without a time limit.
    void waitForCompletion();
    bool isSuccess() const { return mStatus.load() == kStatusSuccess; }
    std::int32_t getStatus() const { return mStatus.load(); }
    void* getResult() const { return mResult.load(); }

private:
    std::unique_ptr<OMOSEventFlag> mFlag;
    std::atomic<void*> mResult { nullptr };
    std::atomic<std::int32_t> mStatus { 0 };
};

} // namespace PLAI
