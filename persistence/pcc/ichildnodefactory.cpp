#include "persistence/pcc/ichildnodefactory.h"

#include "persistence/pcc/ichildnodevalidator.h"

namespace PCC {

bool IChildNodeFactory::validate(const std::string& name) const
{
    return m_validator == nullptr || m_validator->accept(name, m_owner);
}

} // namespace PCC
