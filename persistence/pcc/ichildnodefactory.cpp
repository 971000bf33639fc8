/*
 * Passes the name and owner folder to the validator, if one is set.
 */
#include "persistence/pcc/ichildnodefactory.h"

#include "persistence/pcc/ichildnodevalidator.h"

namespace PCC {

bool IChildNodeFactory::validate(const std::string& name) const
{
    return mValidator == nullptr || mValidator->accept(name, mOwner);
}

} // namespace PCC
