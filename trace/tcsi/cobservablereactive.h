#pragma once

#include "oxf/OMReactive.h"
#include "trace/tcsi/iobservable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TCSI {

// Base of state charts a PC can watch: reports the thread it runs on, its
// class name and its active state.
class CObservableReactive : public virtual OMReactive, public IObservable {
public:
    CObservableReactive();
    ~CObservableReactive() override;

    // Records thread and class name, then starts the behaviour.
    bool startBehavior() override;

    // Entry (only with a root state): thread id, class name ("???" before
    // the first start), active state's class name or "not started".
    void report(BTI::ITypedWriter& writer) override;

    // The platform's run-time type name, namespace-qualified and demangled.
    static std::string demangle(const char* typeName);

private:
    std::atomic<bool> mStarted { false };
    std::string mClassName; // set once, before mStarted
    std::atomic<std::uint32_t> mThreadId { 0 };
};

} // namespace TCSI
