/*
 * Finds attributes by name and empties elements for reuse. Emptying goes one level deep: children
 * are handed over as they are, so the caller must clear each of them in turn.
 */
#include "trace/seri/cxmlenvelement.h"

#include <strings.h>

namespace SERI {

const CXMLENVAttribute* CXMLENVElement::findAttribute(const std::string& name) const
{
    // Exact and case-blind matches rank alike: with ID listed before id, a search for id returns
    // ID.
    for (const auto& attribute : mAttributes) {
        if (attribute->name == name || ::strcasecmp(attribute->name.c_str(), name.c_str()) == 0)
            return attribute.get();
    }
    return nullptr;
}

void CXMLENVElement::clearInto(
    std::vector<std::unique_ptr<CXMLENVElement>>& elements, std::vector<std::unique_ptr<CXMLENVAttribute>>& attributes)
{
    m_name.clear();
    mValue.clear();
    mConsumed = false;
    mFirstOpen = 0;
    for (auto& attribute : mAttributes) {
        attribute->name.clear();
        attribute->value.clear();
        // Leaves a null pointer in the list, which the clear below drops.
        attributes.push_back(std::move(attribute));
    }
    mAttributes.clear();
    for (auto& child : mChildren)
        elements.push_back(std::move(child));
    mChildren.clear();
}

} // namespace SERI
