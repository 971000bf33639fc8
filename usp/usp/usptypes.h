#pragma once

// The type tables of the element model and the processor, generated from
// tools/tables/usp_operand_types.tsv and usp_command_types.tsv.
#include "usp/usp/usptypes_gen.h"

#include <cstdint>

namespace USP {

// The row of a type code, or null for a code that no operand class has.
constexpr const COperationTypeInfo* findOperationType(std::int32_t code)
{
    for (const COperationTypeInfo& info : generated::kOperationTypes) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

// The row of an operand kind; every enumerator has one.
constexpr const COperationTypeInfo& getOperationTypeInfo(EOperationType code) { return *findOperationType(code); }

// The enumerator's name of a command type: "eInvalidCommandType" for every
// value the table does not hold.
constexpr const char* getCommandTypeName(std::int32_t value)
{
    for (const CCommandTypeInfo& info : generated::kCommandTypes) {
        if (info.value == value)
            return info.name;
    }
    return generated::kCommandTypes[0].name;
}

} // namespace USP
