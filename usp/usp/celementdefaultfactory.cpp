/*
 * Keeps four sets of default properties, one per element level, and a table of help texts.
 * Construction fills the sets from the generated rows and joins the generated help blocks into one
 * text per id. Lookups hand out clones, so callers cannot change the stored defaults through them.
 * The sets can be replaced or restored later; the help texts stay as built.
 */
#include "usp/usp/celementdefaultfactory.h"

#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/cdefaultpropertydescriptiontable.h"
#include "usp/usp/uspdefaults.h"

#include <string>

namespace USP {

namespace {

    constexpr const char* kSource = "celementdefaultfactory";
    constexpr std::int32_t kNoTableLine = 86;

    // An id the level does not have gives a null pointer, which callers must test for.
    PARI::CParameterPtr cloneOf(const PARI::CReadParamSet& set, PARI::PARAM_ID id)
    {
        const PARI::CParameter* found = set.find(id);
        return found != nullptr ? PARI::CParameterPtr(found->clone()) : PARI::CParameterPtr();
    }

    // N is deduced from the generated array, so a table can grow without a count to keep in step.
    template <std::size_t N> void addDefaults(PARI::CReadParamSet& set, const CDefaultPropertyRow (&rows)[N])
    {
        for (const CDefaultPropertyRow& row : rows)
            set.addParameter(createDefaultParameter(row));
    }

} // namespace

CElementDefaultFactory::CElementDefaultFactory()
    : mDescriptions(std::make_unique<CDefaultPropertyDescriptionTable>())
{
    restoreDefaultProperties();
    // The blocks of one id are together: each id's text is stored once.
    std::string text;
    for (std::size_t i = 0; i < std::size(generated::kHelpBlocks); ++i) {
        const CHelpBlockRow& block = generated::kHelpBlocks[i];
        text += formatHelpBlock(block);
        // The end test comes first, so the row after the last is never read. With ids 5, 5, 7 the
        // text is stored after the second and the third block. Were an id's blocks apart,
        // setDescription would get it twice, with part of the text each time.
        const bool last = i + 1 == std::size(generated::kHelpBlocks) || generated::kHelpBlocks[i + 1].id != block.id;
        if (last) {
            mDescriptions->setDescription(block.id, text);
            text.clear();
        }
    }
}

CElementDefaultFactory::~CElementDefaultFactory() = default;

const std::string& CElementDefaultFactory::getDescription(PARI::PARAM_ID id) const
{
    if (!mDescriptions) {
        // Static, because the function returns a reference that must outlive the call.
        static const std::string noTable(CDefaultPropertyDescriptionTable::kNoDescription);
        TCSI::assertFailed(kSource, kNoTableLine);
        return noTable;
    }
    return mDescriptions->getDescription(id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultActionProperty(PARI::PARAM_ID id) const
{
    return cloneOf(mAction, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultCombinationProperty(PARI::PARAM_ID id) const
{
    return cloneOf(mCombination, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultPatternProperty(PARI::PARAM_ID id) const
{
    return cloneOf(mPattern, id);
}

PARI::CParameterPtr CElementDefaultFactory::getDefaultSegmentProperty(PARI::PARAM_ID id) const
{
    return cloneOf(mSegment, id);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultActionPropertyIds() const
{
    return PARI::CParamIdKeySet(mAction);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultCombinationPropertyIds() const
{
    return PARI::CParamIdKeySet(mCombination);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultPatternPropertyIds() const
{
    return PARI::CParamIdKeySet(mPattern);
}

PARI::CParamIdKeySet CElementDefaultFactory::getDefaultSegmentPropertyIds() const
{
    return PARI::CParamIdKeySet(mSegment);
}

void CElementDefaultFactory::setDefaultProperties(const PARI::IParameterSet& combination,
    const PARI::IParameterSet& segment, const PARI::IParameterSet& pattern, const PARI::IParameterSet& action)
{
    // The old defaults go even where a given set is empty; nothing is merged.
    removeAllDefaults();
    mCombination.assign(combination);
    mSegment.assign(segment);
    mPattern.assign(pattern);
    mAction.assign(action);
}

void CElementDefaultFactory::restoreDefaultProperties()
{
    // Clearing first drops ids that setDefaultProperties() brought in and the built-in rows do not
    // have.
    removeAllDefaults();
    addDefaults(mCombination, generated::kCombinationDefaults);
    addDefaults(mPattern, generated::kPatternDefaults);
    addDefaults(mSegment, generated::kSegmentDefaults);
    addDefaults(mAction, generated::kActionDefaults);
}

void CElementDefaultFactory::removeAllDefaults()
{
    mAction.removeAll();
    mCombination.removeAll();
    mPattern.removeAll();
    mSegment.removeAll();
}

} // namespace USP
