#pragma once

#include "trace/seri/icomplextypefactory.h"

#include <array>
#include <cstddef>

namespace PFE {

// Creates the expressions and attributes of the stored network by class
// name: each name is compared with the table in its order and the first
// match is made. A name outside the table, or one whose class this
// simulator does not have yet, is traced as an Error and yields null, so
// that the network file counts as wrong data.
class CExpressionFactory : public SERI::IComplexTypeFactory {
public:
    static constexpr std::size_t kClassCount = 46;

    static CExpressionFactory& getInstance();

    SERI::IComplexType* create(const char* className) override;

    // The table's names, in the order of comparison.
    static const std::array<const char*, kClassCount>& getClassNames();
    // Whether the class of a name of the table can be made here.
    static bool isAvailable(const char* className);
};

} // namespace PFE
