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

void CXMLENVElement::clearInto(std::vector<std::unique_ptr<CXMLENVElement>>& elements,
                               std::vector<std::unique_ptr<CXMLENVAttribute>>& attributes)
{
    m_name.clear();
    m_value.clear();
    m_consumed = false;
    m_firstOpen = 0;
    for (auto& attribute : m_attributes) {
        attribute->name.clear();
        attribute->value.clear();
        attributes.push_back(std::move(attribute));
    }
    m_attributes.clear();
    for (auto& child : m_children)
        elements.push_back(std::move(child));
    m_children.clear();
}

} // namespace SERI
