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
    bool isSuccess() const { return m_status.load() == kStatusSuccess; }
    std::int32_t getStatus() const { return m_status.load(); }
    void* getResult() const { return m_result.load(); }

private:
    std::unique_ptr<OMOSEventFlag> m_flag;
    std::atomic<void*> m_result{nullptr};
    std::atomic<std::int32_t> m_status{0};
};

} // namespace PLAI
