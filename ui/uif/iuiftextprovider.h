#pragma once

#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

// The source of a text a widget shows.
class IUIFTextProvider : public IUIFReferenceCounted {
public:
    // A zero-terminated text, or none.
    virtual const char* getText() = 0;
};

} // namespace UIF
