#pragma once

#include "ui/uif/cuifpresentationmodel.h"

namespace UIF {

class CUIFSimpleTextProvider;

// A presentation model that carries one fixed text; everything else is the
// presentation model's default.
class CUIFSimpleTextPresentationModel : public CUIFPresentationModel {
public:
    CUIFSimpleTextPresentationModel(const char* text, bool copy);
    ~CUIFSimpleTextPresentationModel() override;
    IUIFTextProvider* getTextProvider() override;

private:
    CUIFSimpleTextProvider* mProvider = nullptr;
};

} // namespace UIF
