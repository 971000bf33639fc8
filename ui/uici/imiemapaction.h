#pragma once

#include <cstdint>

namespace UIF {
class CUIFValueModel;
class IUIFActionCB;
} // namespace UIF

namespace UICI {

class CUIParamAdapter;
class IUIAction;

// How layouts bind the turns of a manual increment encoder (knob code 1 or
// 2): each operation makes the action that pushes or pops a binding of the
// knob's stack; the knob serves its top binding.
class IMIEMapAction {
public:
    virtual ~IMIEMapAction() = default;
    virtual IUIAction* popAction(std::int16_t code) = 0;
    // perRotation: the value change of one full knob rotation.
    virtual IUIAction* pushAction(std::int16_t code, UIF::IUIFActionCB* action, float perRotation) = 0;
    virtual IUIAction* pushNullAction(std::int16_t code) = 0;
    // degrees: the knob rotation that covers the whole value range.
    virtual IUIAction* pushParamAction(std::int16_t code, CUIParamAdapter* adapter, float degrees, float step) = 0;
    virtual IUIAction* pushValueAction(std::int16_t code, UIF::CUIFValueModel* model, float degrees, float step) = 0;
    // The pop of one push action of this map: it removes the binding that
    // push made, wherever it sits on the stack, and nothing once it is gone.
    // A map without it pops the newest binding.
    virtual IUIAction* popPushAction(std::int16_t code, IUIAction* /*push*/) { return popAction(code); }
};

} // namespace UICI
