/*
 * Routes the framework's diagnostic text and failed assertions through two process-wide atomic
 * function pointers that can be swapped at run time; an assertion without a hook becomes one line
 * for the sink.
 */
#include <atomic>
#include <cstdio>

#include "oxf/OXF.h"

namespace oxf {
namespace {

    void stderrSink(const char* text) { std::fprintf(stderr, "%s\n", text); }

    constinit std::atomic<DiagnosticSink> g_sink { &stderrSink };
    constinit std::atomic<AssertionHook> g_assertionHook { nullptr };

} // namespace

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) { return g_sink.exchange(sink ? sink : &stderrSink); }

AssertionHook setAssertionHook(AssertionHook hook) { return g_assertionHook.exchange(hook); }

void diagnostic(const char* text) { g_sink.load()(text); }

void reportAssertion(const char* file, int line, const char* text)
{
    if (AssertionHook hook = g_assertionHook.load()) {
        hook(file, line, text);
        return;
    }
    char buffer[512];
    // Longer text is cut at 511 characters plus the terminator.
    std::snprintf(buffer, sizeof buffer, "ASSERT: %s (%s:%d)", text, file, line);
    diagnostic(buffer);
}

} // namespace oxf
