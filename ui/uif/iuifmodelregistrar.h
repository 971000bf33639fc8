#pragma once

namespace UIF {

class CUIFPresentationModel;
class CUIFValueModel;

// How a screen binds models to a widget whatever its class; the base takes
// neither.
class IUIFModelRegistrar {
public:
    virtual ~IUIFModelRegistrar() = default;
    virtual void setValueModel(CUIFValueModel*) {}
    virtual void setPresentationModel(CUIFPresentationModel*) {}
};

} // namespace UIF
