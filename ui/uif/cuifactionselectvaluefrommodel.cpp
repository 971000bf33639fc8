#include "ui/uif/cuifactionselectvaluefrommodel.h"

#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

CUIFActionSelectValueFromModel::CUIFActionSelectValueFromModel(CUIFValueModel* target, CUIFValueModel* source)
{
    assignReference(mTarget, target);
    assignReference(mSource, source);
}

CUIFActionSelectValueFromModel::~CUIFActionSelectValueFromModel()
{
    dropReference(mTarget);
    dropReference(mSource);
}

void CUIFActionSelectValueFromModel::execute(CUIFWidget*)
{
    if (mTarget != nullptr && mSource != nullptr)
        mTarget->setValue(mSource->getValue());
}

} // namespace UIF
