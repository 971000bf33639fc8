#pragma once

#include "frame/bti/itypedwriter.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/iobservable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TCSI {

// An observable value of a basic type: registered for its whole life. The
// owner assigns `value` directly; it is atomic because the report reads it
// on the trace controller's thread. That report may come at any moment, so
// the final class registers once its object is whole and withdraws before
// any of it goes.
template <class T, std::uint8_t TypeCode> class CObservableValue : public IObservable {
public:
    static constexpr std::uint8_t kTypeCode = TypeCode;

    CObservableValue(const std::string& name, const CTraceArea& area, T initial)
        : mHash(area.getHash())
        , m_name(name)
        , value(initial)
    {
    }
    CObservableValue(const CObservableValue&) = delete;
    CObservableValue& operator=(const CObservableValue&) = delete;

    // Entry: area hash, name, type code, value.
    void report(BTI::ITypedWriter& writer) override
    {
        writer.writeULong(mHash);
        writer.writeString(m_name);
        writer.writeUChar(kTypeCode);
        writeValue(writer, value.load(std::memory_order_relaxed));
    }

    const std::string& getName() const { return m_name; }
    std::uint32_t getHash() const { return mHash; }

protected:
    void enlist() { CObservablesAdmin::getInstance().addObservable(this); }
    void withdraw() { CObservablesAdmin::getInstance().removeObservable(this); }

private:
    static void writeValue(BTI::ITypedWriter& w, bool v) { w.writeBool(v); }
    static void writeValue(BTI::ITypedWriter& w, float v) { w.writeFloat(v); }
    static void writeValue(BTI::ITypedWriter& w, std::int32_t v) { w.writeLong(v); }

    const std::uint32_t mHash;
    const std::string m_name;

public:
    std::atomic<T> value;
};

} // namespace TCSI
