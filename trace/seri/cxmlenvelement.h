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
    const std::string& getValue() const { return mValue; }
    std::string& value() { return mValue; }

    // Set when a reader has taken the element, so that the next search
    // with the same name finds the next one.
    bool isConsumed() const { return mConsumed; }
    void setConsumed(bool consumed) { mConsumed = consumed; }

    const std::vector<std::unique_ptr<CXMLENVAttribute>>& getAttributes() const { return mAttributes; }
    void addAttribute(std::unique_ptr<CXMLENVAttribute> attribute) { mAttributes.push_back(std::move(attribute)); }

    const std::vector<std::unique_ptr<CXMLENVElement>>& getChildren() const { return mChildren; }
    CXMLENVElement* addChild(std::unique_ptr<CXMLENVElement> child)
    {
        mChildren.push_back(std::move(child));
        return mChildren.back().get();
    }

    // Index of the first child not yet consumed (or the child count): the
    // children before it need not be looked at again, as marks only grow.
    std::size_t firstUnconsumed() const
    {
        while (mFirstOpen < mChildren.size() && mChildren[mFirstOpen]->isConsumed())
            ++mFirstOpen;
        return mFirstOpen;
    }

    // The first attribute named so, exactly or ignoring letter case.
    const CXMLENVAttribute* findAttribute(const std::string& name) const;

    // Empties the element for its next use, keeping the room of its texts
    // and lists; its children and attributes go to the spare lists.
    void clearInto(std::vector<std::unique_ptr<CXMLENVElement>>& elements,
        std::vector<std::unique_ptr<CXMLENVAttribute>>& attributes);

private:
    std::string m_name;
    bool mConsumed = false;
    std::string mValue;
    std::vector<std::unique_ptr<CXMLENVAttribute>> mAttributes;
    std::vector<std::unique_ptr<CXMLENVElement>> mChildren;
    mutable std::size_t mFirstOpen = 0;
};

} // namespace SERI
