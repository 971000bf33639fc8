#pragma once

#include <memory>
#include <string>
#include <vector>

namespace SERI {

// One XML attribute of a parsed element.
struct CXMLENVAttribute {
    std::string name;
    std::string value;
};

// One element of a parsed compact-XML document. Owns its attributes and,
// recursively, its children.
class CXMLENVElement {
public:
    CXMLENVElement() = default;
    CXMLENVElement(const CXMLENVElement&) = delete;
    CXMLENVElement& operator=(const CXMLENVElement&) = delete;

    const std::string& getName() const { return m_name; }
    std::string& name() { return m_name; }
    const std::string& getValue() const { return m_value; }
    std::string& value() { return m_value; }

    // Set when a reader has taken the element, so that the next search
    // with the same name finds the next one.
    bool isConsumed() const { return m_consumed; }
    void setConsumed(bool consumed) { m_consumed = consumed; }

    const std::vector<std::unique_ptr<CXMLENVAttribute>>& getAttributes() const { return m_attributes; }
    void addAttribute(std::unique_ptr<CXMLENVAttribute> attribute) { m_attributes.push_back(std::move(attribute)); }

    const std::vector<std::unique_ptr<CXMLENVElement>>& getChildren() const { return m_children; }
    CXMLENVElement* addChild(std::unique_ptr<CXMLENVElement> child)
    {
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }

    // Index of the first child not yet consumed (or the child count): the
    // children before it need not be looked at again, as marks only grow.
    std::size_t firstUnconsumed() const
    {
        while (m_firstOpen < m_children.size() && m_children[m_firstOpen]->isConsumed())
            ++m_firstOpen;
        return m_firstOpen;
    }

    // The first attribute named so, exactly or ignoring letter case.
    const CXMLENVAttribute* findAttribute(const std::string& name) const;

    // Empties the element for its next use, keeping the room of its texts
    // and lists; its children and attributes go to the spare lists.
    void clearInto(std::vector<std::unique_ptr<CXMLENVElement>>& elements,
                   std::vector<std::unique_ptr<CXMLENVAttribute>>& attributes);

private:
    std::string m_name;
    bool m_consumed = false;
    std::string m_value;
    std::vector<std::unique_ptr<CXMLENVAttribute>> m_attributes;
    std::vector<std::unique_ptr<CXMLENVElement>> m_children;
    mutable std::size_t m_firstOpen = 0;
};

} // namespace SERI
