#include "ui/uif/cuifactionselectvalue.h"

#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

CUIFActionSelectValue::CUIFActionSelectValue(CUIFValueModel* model, float value)
    : mValue(value)
{
    assignReference(mModel, model);
}

CUIFActionSelectValue::~CUIFActionSelectValue() { dropReference(mModel); }

void CUIFActionSelectValue::execute(CUIFWidget*)
{
    if (mModel != nullptr)
        mModel->setValue(mValue);
}

} // namespace UIF
