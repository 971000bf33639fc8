#pragma once

#include <cstdint>

#include "ui/uif/cuifpositionrecord.h"
#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class CUIFWidget;

// A pointer callback: given the widget and the position record.
class IUIFActionPosCB : public IUIFReferenceCounted {
public:
    // Calls onPosition with the record's position.
    virtual void execute(CUIFWidget* widget, const CUIFPositionRecord& position);
    virtual void onPosition(CUIFWidget* widget, std::int32_t x, std::int32_t y);
};

} // namespace UIF
