#include "usp/usp/celementdefaultfactory.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/cdefaultpropertydescriptiontable.h"
#include "usp/usp/uspdefaults.h"

#include <string>

namespace USP {

namespace {

constexpr const char* kSource = "celementdefaultfactory";
constexpr std::int32_t kNoTableLine = 86;

PARI::CParameterPtr cloneOf(const PARI::CReadParamSet& set, PARI::PARAM_ID id)
{
    const PARI::CParameter* found = set.find(id);
    return found != nullptr ? PARI::CParameterPtr(found->clone()) : PARI::CParameterPtr();
}

template <std::size_t N>
void addDefaults(PARI::CReadParamSet& set, const CDefaultPropertyRow (&rows)[N])
{
    for (const CDefaultPropertyRow& row : rows)
        set.addParameter(createDefaultParameter(row));
}

} // namespace

CElementDefaultFactory::CElementDefaultFactory()
    : m_descriptions(std::make_unique<CDefaultPropertyDescriptionTable>())
{
    restoreDefaultProperties();
    // The blocks of one id are together: each id's text is stored once.
    std::string text;
    for (std::size_t i = 0; i < std::size(generated::kHelpBlocks); ++i) {
        const CHelpBlockRow& block = generated::kHelpBlocks[i];
        text += formatHelpBlock(block);
        const bool last = i + 1 == std::size(generated::kHelpBlocks) || generated::kHelpBlocks[i + 1].id != block.id;
        if (last) {
            m_descriptions->setDescription(block.id, text);
            text.clear();
        }
    }
}

CElementDefaultFactory::~CElementDefaultFactory() = default;

const std::string& CElementDefaultFactory::getDescription(PARI::PARAM_ID id) const
{
    if (!m_descriptions) {
        static const std::string noTable(CDefaultPropertyDescriptionTable::kNoDescription);
        TCSI::assertFailed(kSource, kNoTableLine);
        return noTable;
    }
    return m_descriptions->getDescription(id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultActionProperty(PARI::PARAM_ID id) const
{
    return cloneOf(m_action, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultCombinationProperty(PARI::PARAM_ID id) const
{
    return cloneOf(m_combination, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultPatternProperty(PARI::PARAM_ID id) const
{
    return cloneOf(m_pattern, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultSegmentProperty(PARI::PARAM_ID id) const
{
    return cloneOf(m_segment, id);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultActionPropertyIds() const
{
    return PARI::CParamIdKeySet(m_action);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultCombinationPropertyIds() const
{
    return PARI::CParamIdKeySet(m_combination);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultPatternPropertyIds() const
{
    return PARI::CParamIdKeySet(m_pattern);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultSegmentPropertyIds() const
{
    return PARI::CParamIdKeySet(m_segment);
}

void CElementDefaultFactory::setDefaultProperties(const PARI::IParameterSet& combination,
                                                  const PARI::IParameterSet& segment,
                                                  const PARI::IParameterSet& pattern,
                                                  const PARI::IParameterSet& action)
{
    removeAllDefaults();
    m_combination.assign(combination);
    m_segment.assign(segment);
    m_pattern.assign(pattern);
    m_action.assign(action);
}

void CElementDefaultFactory::restoreDefaultProperties()
{
    removeAllDefaults();
    addDefaults(m_combination, generated::kCombinationDefaults);
    addDefaults(m_pattern, generated::kPatternDefaults);
    addDefaults(m_segment, generated::kSegmentDefaults);
    addDefaults(m_action, generated::kActionDefaults);
}

void CElementDefaultFactory::removeAllDefaults()
{
    m_action.removeAll();
    m_combination.removeAll();
    m_pattern.removeAll();
    m_segment.removeAll();
}

} // namespace USP
