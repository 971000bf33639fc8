#pragma once

// The embroidery module's X and Y sensors as the service and setup screens
// show them: as presentation models and as value models (0 or 1). Each
// follows CMsgEBYModuleSensorsState on the thread that built it and tells
// its listeners only of a change. UI thread.

#include "embroidery/ebyi/cmsgebymodulesensorsstate.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICEby {

// The state of one sensor of the message.
template <bool (EBYI::CMsgEBYModuleSensorsState::*Sensor)() const>
class CSensorState : public EBYI::CMsgEBYModuleSensorsState::CMsgEBYModuleSensorsStateReceiver {
public:
    void onMessage(const EBYI::CMsgEBYModuleSensorsState& message) override
    {
        const std::uint8_t state = (message.*Sensor)() ? 1 : 0;
        if (state == mState)
            return;
        mState = state;
        changed();
    }
    bool isDetected() const { return mState != 0; }

protected:
    virtual void changed() = 0;

private:
    std::uint8_t mState = 0;
};

// Enabled, selected and visible while the X sensor is in order.
class CModelXSensorDetected : public UIF::CUIFPresentationModel,
                              public CSensorState<&EBYI::CMsgEBYModuleSensorsState::getXSensorIsOk> {
public:
    bool isEnabled() override { return isDetected(); }
    bool isSelected() override { return isDetected(); }
    bool isVisible() override { return isDetected(); }

private:
    void changed() override { notifyListeners(); }
};

// Selected while the Y sensor is in order; always enabled and visible.
class CModelYSensorDetected : public UIF::CUIFPresentationModel,
                              public CSensorState<&EBYI::CMsgEBYModuleSensorsState::getYSensorIsOk> {
public:
    bool isEnabled() override { return true; }
    bool isSelected() override { return isDetected(); }
    bool isVisible() override { return true; }

private:
    void changed() override { notifyListeners(); }
};

// The sensor as a value: 1 while in order, else 0; range and default 0.
template <bool (EBYI::CMsgEBYModuleSensorsState::*Sensor)() const>
class CValueModelSensorDetected : public UIF::CUIFValueModel, public CSensorState<Sensor> {
public:
    float getValue() override { return this->isDetected() ? 1.0F : 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 0.0F; }
    float getDefault() override { return 0.0F; }

private:
    void changed() override { notifyListeners(); }
};

class CValueModelXSensorDetected
    : public CValueModelSensorDetected<&EBYI::CMsgEBYModuleSensorsState::getXSensorIsOk> {
};

class CValueModelYSensorDetected
    : public CValueModelSensorDetected<&EBYI::CMsgEBYModuleSensorsState::getYSensorIsOk> {
};

} // namespace UICEby
