#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "oxf/OMReactive.h"
#include "trace/tcsi/cobservablereactive.h"

#include <cstdint>

class OMThread;

namespace VFM {
class CKeyCodeHandler;
}

namespace MAC {

// One key held at power-on that picks a start mode. On the PC both keys are
// the Ctrl key.
class CStartupKeyState : public TCSI::CObservableReactive, public VFM::IVirtualFunctionCB {
public:
    // The handler must be given.
    CStartupKeyState(std::int32_t functionId, VFM::CKeyCodeHandler* handler, OMThread* thread);
    ~CStartupKeyState() override;

    bool resolveRelations() { return true; }
    // Starts the chart and registers for the key's function; the token fails
    // when the chart does not start.
    void initialize(const SYMI::CConfirmationTokenPtr& token);
    // Unregisters on the key's thread; the token (or none) is held until then.
    void deinitialize(SYMI::CConfirmationTokenPtr token);
    // Read at the moment of the decision.
    bool isPressed() const;

    void onVirtualFunction() override;

    bool isDeinitialized() const;

private:
    struct Chart;

    void post(OMEvent* event);

    std::int32_t mFunctionId;
    std::int32_t mWord = 0;
    VFM::CKeyCodeHandler* mHandler;

    OMChartPtr<Chart> mChart;
};

} // namespace MAC
