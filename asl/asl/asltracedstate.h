#pragma once

#include "asl/asl/asltrace.h"
#include "oxf/OMChart.h"

namespace ASL {

// A chart state that writes its text into the foot's trace area on entry
// (nothing for a null text); over a named state the name comes first.
template <class Base> class CTracedState : public Base {
public:
    template <class Chart>
    CTracedState(Chart& chart, OMState& parent, const char* text, OMInitialMark mark = {})
        : Base(chart, parent, mark)
        , mText(text)
    {
    }
    template <class Chart>
    CTracedState(Chart& chart, OMState& parent, const char* name, const char* text, OMInitialMark mark = {})
        : Base(chart, parent, name, mark)
        , mText(text)
    {
    }
    void entryAction() override
    {
        if (mText != nullptr)
            info(mText);
    }

private:
    const char* mText;
};

} // namespace ASL
