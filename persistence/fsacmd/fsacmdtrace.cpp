#include "persistence/fsacmd/fsacmdtrace.h"

namespace FSACmd {

namespace {
    TCSI::CTraceArea gArea("FSACmd", TCSI::eTraceWarning);
}

TCSI::CTraceArea& getTraceArea() { return gArea; }

} // namespace FSACmd
