/*
 * Hands diagnostic text to a replaceable sink kept behind a mutex, or writes it as one line to
 * standard error when no sink is set.
 */
#include "platform/os/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform::os {
namespace {

    struct SinkHolder {
        std::mutex mutex;
        DiagnosticSink sink;
    };

    SinkHolder& holder()
    {
        static SinkHolder h;
        return h;
    }

} // namespace

DiagnosticSink setDiagnosticSink(DiagnosticSink sink)
{
    std::lock_guard lock(holder().mutex);
    std::swap(holder().sink, sink);
    return sink;
}

void reportDiagnostic(std::string_view text)
{
    DiagnosticSink sink;
    {
        // The sink is copied so that it runs without the lock; it may then report or replace the
        // sink itself without deadlock.
        std::lock_guard lock(holder().mutex);
        sink = holder().sink;
    }
    if (sink) {
        sink(text);
        return;
    }
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace platform::os
