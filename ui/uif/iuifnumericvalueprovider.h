#pragma once

#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

// The source of a number a widget shows as its second text.
class IUIFNumericValueProvider : public IUIFReferenceCounted {
public:
    virtual float getValue() = 0;
};

} // namespace UIF
