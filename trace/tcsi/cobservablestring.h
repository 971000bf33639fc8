#pragma once

#include "trace/tcsi/iobservable.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace TCSI {

class CTraceArea;

// An observable text. Unlike the other values it is reached only through
// setValue/getValue under its own lock, so a report never sees a string
// half-way through an update.
class CObservableString : public IObservable {
public:
    static constexpr std::uint8_t kTypeCode = 4;

    CObservableString(const std::string& name, const CTraceArea& area, const std::string& initial);
    ~CObservableString() override;
    CObservableString(const CObservableString&) = delete;
    CObservableString& operator=(const CObservableString&) = delete;

    // Answers a copy of the new value.
    std::string setValue(const std::string& text);
    std::string getValue() const;

    void report(BTI::ITypedWriter& writer) override;

    const std::string& getName() const { return m_name; }
    std::uint32_t getHash() const { return mHash; }

private:
    const std::uint32_t mHash;
    const std::string m_name;
    mutable std::mutex mGuard;
    std::string mValue;
};

} // namespace TCSI
