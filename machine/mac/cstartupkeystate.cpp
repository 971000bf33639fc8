/*
 * Follows one start-up key with a small state chart. The key code handler calls
 * onVirtualFunction(), which only posts an event, so the chart changes state when the event is
 * handled and not inside the callback. deinitialize() works the same way, and its event ends the
 * registration. isPressed() does not look at the chart.
 */
#include "machine/mac/cstartupkeystate.h"

#include "machine/mac/macevents.h"
#include "machine/vfm/ckeycodehandler.h"
#include "oxf/OMChart.h"
#include "platform/os/Keyboard.h"
#include "trace/tcsi/tcsiassert.h"

namespace MAC {

// ROOT { Working (initial) { NotPressed (initial), Pressed }, Deinitialized }
struct CStartupKeyState::Chart : OMChart<CStartupKeyState, Chart> {
    using OMChart::OMChart;

    class CStartupKeyState_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CStartupKeyState_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Taken in NotPressed and Pressed alike, since neither handles it. In Deinitialized it
            // is ignored, so a second deinitialize() does nothing.
            if (ev.getId() == evMACDeInit::kId)
                return go(chart().deinitialized, [this] { o().mHandler->unregisterVirtualFunctionCB(&o()); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CStartupKeyState_NotPressed : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMACVirtualFunctionCalled::kId)
                return go(chart().pressed);
            return OMTakeResult::NotConsumed;
        }
    };

    // Stays active until the deinitialisation: a further call of the function changes nothing, and
    // there is no way back to NotPressed.
    class CStartupKeyState_Pressed : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class CStartupKeyState_Deinitialized : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CStartupKeyState_ROOT root { *this };
    CStartupKeyState_Working working { *this, root, OMInitial };
    CStartupKeyState_NotPressed notPressed { *this, working, OMInitial };
    CStartupKeyState_Pressed pressed { *this, working };
    CStartupKeyState_Deinitialized deinitialized { *this, root };
};

CStartupKeyState::CStartupKeyState(std::int32_t functionId, VFM::CKeyCodeHandler* handler, OMThread* thread)
    : OMReactive(thread)
    , mFunctionId(functionId)
    , mHandler(handler)
{
    if (mHandler == nullptr || thread == nullptr)
        TCSI::assertFailed("cstartupkeystate", __LINE__);
    mChart.make(*this);
}

CStartupKeyState::~CStartupKeyState()
{
    // Covers a key destroyed before its deinitialise event was handled, so that the handler keeps
    // no pointer to it.
    if (mHandler != nullptr)
        mHandler->unregisterVirtualFunctionCB(this);
}

void CStartupKeyState::initialize(const SYMI::CConfirmationTokenPtr& token)
{
    // The registration follows only a successful start, so no callback comes before the chart can
    // take its event.
    if (!startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    if (mHandler != nullptr)
        mHandler->registerVirtualFunctionCB(static_cast<std::uint16_t>(mFunctionId), this);
}

void CStartupKeyState::deinitialize(SYMI::CConfirmationTokenPtr token) { post(new evMACDeInit(std::move(token))); }

// Reads the keyboard now, so a key released before the decision does not count even if Pressed is
// active.
bool CStartupKeyState::isPressed() const { return platform::os::isControlKeyHeld(); }

void CStartupKeyState::onVirtualFunction() { post(new evMACVirtualFunctionCalled()); }

bool CStartupKeyState::isDeinitialized() const { return mChart->deinitialized.isActive(); }

void CStartupKeyState::post(OMEvent* event)
{
    if (!gen(event))
        TCSI::assertFailed("cstartupkeystate", __LINE__);
}

} // namespace MAC
