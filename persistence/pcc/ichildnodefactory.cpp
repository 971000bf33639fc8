#include "persistence/pcc/ichildnodefactory.h"

#include "persistence/pcc/ichildnodevalidator.h"

namespace PCC {

bool IChildNodeFactory::validate(const std::string& name, const PARI::IParameterSet* properties)
{
    return m_validator == nullptr || m_validator->validate(name, properties);
}

} // namespace PCC
