#pragma once

namespace BTI {
class ITypedWriter;
}

namespace TCSI {

// A value or state a PC on the trace link can watch.
class IObservable {
public:
    virtual ~IObservable() = default;
    // Writes the observable's entry.
    virtual void report(BTI::ITypedWriter& writer) = 0;
};

} // namespace TCSI
