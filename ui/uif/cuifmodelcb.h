#pragma once

namespace UIF {

// A listener of a model: told synchronously, in registration order, when
// the model changes. Listeners hold no reference to the model; they remove
// themselves before they go.
class CUIFModelCB {
public:
    virtual ~CUIFModelCB() = default;
    virtual void modelChanged() = 0;
};

} // namespace UIF
