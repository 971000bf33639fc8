#pragma once

// For the recalculation tests: a progress callback that keeps what it is told.

#include "embroidery/uepi/iuepprogresscb.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace UEPExp::test {

class CRecordingProgress : public UEPI::IUepProgressCB {
public:
    void onProgress(std::int32_t percent) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(percent);
    }
    void onDone(bool success) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        done.push_back(success);
    }
    std::vector<std::int32_t> progressSoFar()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return progress;
    }
    std::vector<bool> doneSoFar()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }

    std::mutex mutex;
    std::vector<std::int32_t> progress;
    std::vector<bool> done;
};

} // namespace UEPExp::test
