#pragma once

#include "ui/uif/cuifpresentationmodel.h"

namespace UIF {

// A presentation model that keeps its four flags and tells its listeners on
// every real change of one of them.
class CUIFDefaultPresentationModel : public CUIFPresentationModel {
public:
    bool isActive() override { return mActive; }
    bool isEnabled() override { return mEnabled; }
    bool isSelected() override { return mSelected; }
    bool isVisible() override { return mVisible; }
    void setActive(bool active) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setVisible(bool visible) override;

private:
    bool mActive = false;
    bool mEnabled = true;
    bool mSelected = false;
    bool mVisible = true;
};

} // namespace UIF
