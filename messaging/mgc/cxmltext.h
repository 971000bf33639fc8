#pragma once

#include <string>

namespace SERI {
class IComplexType;
}

namespace MGC {

// The XML text of the PC's records: the attributes of one object one after
// the other, without an element of the object itself.
class CXmlText {
public:
    // Reads the object's attributes from the text; false when the text has
    // not the expected form (what was read up to there stays in the object).
    static bool read(const std::string& text, SERI::IComplexType& object);
    // Appends the object's attributes to the text.
    static bool write(SERI::IComplexType& object, std::string& text);
};

} // namespace MGC
