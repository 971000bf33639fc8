#pragma once

// For tests only: a model listener that counts how often it was told.

#include "ui/uif/cuifmodelcb.h"

#include <utility>

namespace UICI::test {

struct CCountingListener : UIF::CUIFModelCB {
    void modelChanged() override { ++count; }
    // The count since the last take.
    int take() { return std::exchange(count, 0); }
    int count = 0;
};

} // namespace UICI::test
