#pragma once

#include <cstdint>
#include <string>

#include "trace/tcsi/iobservable.h"

namespace EXM {

// The heap use as the observable "HeapUsageKB"; listed with the observables
// registry while it exists.
class CHeapObserver : public TCSI::IObservable {
public:
    static constexpr std::uint8_t kTypeCode = 4;

    CHeapObserver();
    ~CHeapObserver() override;
    CHeapObserver(const CHeapObserver&) = delete;
    CHeapObserver& operator=(const CHeapObserver&) = delete;

    // EXM area hash, "HeapUsageKB", type code, value text.
    void report(BTI::ITypedWriter& writer) override;

    // "used KB / heap KB (percent %)", or "Error Heapsize = 0".
    static std::string formatUsage(std::uint32_t heapSize, std::uint32_t used);

private:
    std::uint32_t mAreaHash;
};

} // namespace EXM
