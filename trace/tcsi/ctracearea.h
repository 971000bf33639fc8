#pragma once

#include "trace/tcsi/traceline.h"
#include "trace/tcsi/tracetypes.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace BTI {
class ITypedWriter;
}

namespace TCSI {

// The trace area of one module: a name, its hash and a level. Areas
// register themselves for their whole life.
class CTraceArea {
public:
    CTraceArea(const char* name, std::int32_t level);
    ~CTraceArea() { unregister(); }
    CTraceArea(const CTraceArea&) = delete;
    CTraceArea& operator=(const CTraceArea&) = delete;

    // True when type is not 0 and the current level admits it.
    bool isEnabled(std::int32_t type) const
    {
        return type != eTraceOff && mLevel.load(std::memory_order_relaxed) >= type;
    }

    // Test isEnabled with the same type first, so that no text is built
    // for a line that would be dropped.
    TTraceLine openLine(std::int32_t type, std::int32_t kind);
    // One line of the default kind holding the text, when the level admits
    // the type.
    void traceText(std::int32_t type, const std::string& text);

    void resetLevel() { setLevel(mDefaultLevel); }
    void setLevel(std::int32_t level) { mLevel.store(level, std::memory_order_relaxed); }
    std::int32_t getLevel() const { return mLevel.load(std::memory_order_relaxed); }
    std::int32_t getDefaultLevel() const { return mDefaultLevel; }
    std::uint32_t getHash() const { return mHash; }
    const char* getName() const { return m_name; }

    // Open CTimeTrace scopes on this area; shared by all threads.
    std::int32_t incrementDepth() { return mDepth.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::int32_t decrementDepth() { return mDepth.fetch_sub(1, std::memory_order_relaxed) - 1; }
    std::int32_t getDepth() const { return mDepth.load(std::memory_order_relaxed); }

private:
    void unregister();

    // Read without a lock by every tracing thread, changed by the trace
    // controller's thread.
    std::atomic<std::int32_t> mDepth { 0 };
    const std::int32_t mDefaultLevel;
    const std::uint32_t mHash;
    const char* const m_name;
    std::atomic<std::int32_t> mLevel;
};

// A line to the trace log file of that name; a null line without a
// controller.
TTraceLine openLogFileLine(const char* fileName);
bool isLogToFileActive();

// Registry operations of the trace controller.
const char* getTraceAreaName(std::uint32_t hash);
void setTraceLevel(std::uint32_t hash, std::int32_t level);
void setAllTraceLevels(std::int32_t level);
void resetAllTraceLevels();
// Per area in registry order: hash (unsigned long), name, level (unsigned long).
void writeTraceAreas(BTI::ITypedWriter& writer);
// Number of registered areas (for diagnostics and tests).
std::size_t getTraceAreaCount();
// The first registered area with that name, or nullptr.
CTraceArea* findTraceArea(const char* name);

} // namespace TCSI
