/*
 * Sets both limits before the value, and holds a self reference from create() until terminate().
 */
#include "ui/uicutil/cuimodelvalue.h"

namespace UICUtil {

CUIModelValue::CUIModelValue(float min, float max, float value)
{
    setMin(min);
    setMax(max);
    setValue(value);
}

bool CUIModelValue::create()
{
    mSelf.take(*this);
    return true;
}

void CUIModelValue::terminate() { mSelf.drop(*this); }

} // namespace UICUtil
