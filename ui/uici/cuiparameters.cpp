/*
 * Gives out the one adapter of an id: a repeated request finds it, a first one makes it and lets
 * adopt attach, subscribe and update it.
 */
#include "ui/uici/cuiparameters.h"

namespace UICI {

CUIParamAdapter* CUIParameters::getParamAdapter(std::int32_t id)
{
    if (CUIParamAdapter* adapter = find(id))
        return adapter;
    return adopt(new CUIParamAdapter(id));
}

CUIGenericParamAdapter* CUIGenericParameters::getParamAdapter(std::int32_t id, const std::string& format)
{
    if (CUIGenericParamAdapter* adapter = find(id))
        return adapter;
    return adopt(new CUIGenericParamAdapter(id, format));
}

} // namespace UICI
