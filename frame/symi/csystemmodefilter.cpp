/*
 * Turns comma-separated mode names into id lists and answers whether a given id is covered. Run
 * modes and sub modes go through the same two helpers, parse and matches, each with its own name
 * table, flag and list. Until a setter has run, flag and list are both empty and the filter
 * matches nothing.
 */
#include "frame/symi/csystemmodefilter.h"

#include <algorithm>

#include "frame/symi/erunmodes.h"
#include "frame/symi/symitrace.h"

namespace SYMI {

namespace {

    // Trims blanks and tabs at both ends; text made only of these becomes empty.
    std::string strip(const std::string& text)
    {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return {};
        const auto last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    // The names are searched up to and including the end marker.
    bool parse(const std::string& text, const char* const* names, std::int32_t nameCount, const char* what, bool& all,
        std::vector<std::int32_t>& ids)
    {
        // Every call replaces the earlier setting, even when it then fails.
        ids.clear();
        // Compared before trimming, so " * " is looked up as a name instead of standing for all.
        if (text.empty() || text == "*") {
            all = true;
            return true;
        }
        all = false;
        std::string::size_type start = 0;
        for (;;) {
            const auto comma = text.find(',', start);
            // For "Idle, Default" the comma is at 4, giving "Idle"; start becomes 5, and "
            // Default" runs to the end and loses its blank.
            const std::string piece
                = strip(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            bool found = false;
            for (std::int32_t id = 0; id <= nameCount; ++id) {
                if (piece == names[id]) {
                    ids.push_back(id);
                    found = true;
                }
            }
            if (!found)
                traceSymi(TCSI::eTraceError, TCSI::eKindDefault,
                    std::string(what) + ": " + piece + " is not a valid " + what + "!");
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // False when no name was known; the filter then matches nothing.
        return !ids.empty() || all;
    }

    bool matches(bool all, const std::vector<std::int32_t>& ids, std::int32_t id)
    {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return true;
        return ids.empty() && all;
    }

} // namespace

bool CSystemModeFilter::setRunModes(const std::string& text)
{
    return parse(
        text, gRunModeNames, static_cast<std::int32_t>(ERunModes::LAST_RUNMODE), "RunMode", mAllRunModes, mRunModes);
}

bool CSystemModeFilter::setSubModes(const std::string& text)
{
    return parse(text, gSubModeNames, static_cast<std::int32_t>(ESYMISubModes::LAST_SUBMODE), "SubMode", mAllSubModes,
        mSubModes);
}

bool CSystemModeFilter::matchesRunMode(std::int32_t id) const { return matches(mAllRunModes, mRunModes, id); }

bool CSystemModeFilter::matchesSubMode(std::int32_t id) const { return matches(mAllSubModes, mSubModes, id); }

} // namespace SYMI
