#pragma once

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

// 1 while its source is visible. It does not listen to the source, so it
// never tells its own listeners anything.
class CUIFPresentationToValueModel : public CUIFDerivedValueModel {
public:
    explicit CUIFPresentationToValueModel(CUIFPresentationModel* source);

    float getValue() override;

private:
    CUIFModelSource<CUIFPresentationModel> mSource;
};

} // namespace UIF
