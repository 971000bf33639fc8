#include "trace/seri/cxmlenvelement.h"

#include <strings.h>

namespace SERI {

const CXMLENVAttribute* CXMLENVElement::findAttribute(const std::string& name) const
{
    for (const auto& attribute : m_attributes) {
        if (attribute->name == name || ::strcasecmp(attribute->name.c_str(), name.c_str()) == 0)
            return attribute.get();
    }
    return nullptr;
}

} // namespace SERI
