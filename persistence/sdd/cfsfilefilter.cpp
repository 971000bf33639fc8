/*
 * Decides by a file name's ending whether a catalogue shows the file. The owner folder plays no
 * part in it.
 */
#include "persistence/sdd/cfsfilefilter.h"

#include "trace/seri/cutilities.h"

namespace SDD {

bool CFSFileFilter::accept(const std::string&, const PCC::CCatalogFolder*) const { return true; }

// The dot belongs to the ending: "rose.EXP" matches ".exp", "roseexp" does not. An empty list
// matches nothing.
bool CFSFileFilter::endsWithOneOf(const std::string& fileName, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        if (SERI::CUtilities::endsWithIgnoreCase(fileName, extension))
            return true;
    }
    return false;
}

bool CFSSewFileFilter::accept(const std::string& fileName, const PCC::CCatalogFolder*) const
{
    return endsWithOneOf(fileName, { ".usd" });
}

bool CFSEbyFileFilter::accept(const std::string& fileName, const PCC::CCatalogFolder*) const
{
    return endsWithOneOf(fileName, { ".exp", ".dst", ".pes", ".pec", ".jef", ".pcs", ".sew", ".xxx" });
}

bool CFSExternalSewFileFilter::accept(const std::string& fileName, const PCC::CCatalogFolder*) const
{
    // Narrower than the embroidery filter: of the stitch formats only these two pass.
    return endsWithOneOf(fileName, { ".usd", ".exp", ".dst" });
}

} // namespace SDD
