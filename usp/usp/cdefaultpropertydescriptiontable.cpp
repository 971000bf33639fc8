/*
 * Keeps one description per parameter id, with a fallback text for ids never set, and separately
 * formats a help block row as plain text. The block is built line by line through addLine(), which
 * gives each line the same CR LF ending.
 */
#include "usp/usp/cdefaultpropertydescriptiontable.h"

#include "usp/usp/uspdefaults.h"

namespace USP {

namespace {

    constexpr const char* kLineEnd = "\r\n";
    constexpr const char* kRule = "==================================================";
    constexpr const char* kItemIndent = "    ";
    constexpr const char* kNone = "    (none)";

    void addLine(std::string& text, const std::string& line)
    {
        text += line;
        text += kLineEnd;
    }

    // An empty line, the heading, an empty line.
    void addHeading(std::string& text, const char* heading)
    {
        addLine(text, "");
        addLine(text, heading);
        addLine(text, "");
    }

    void addNames(std::string& text, const char* const* names, std::int32_t count, const char* level)
    {
        // With a count of 0 the names are not touched; the section still shows "(none)" instead of
        // ending after its heading.
        if (count == 0)
            addLine(text, kNone);
        for (std::int32_t i = 0; i < count; ++i)
            addLine(text, std::string(kItemIndent) + names[i] + " on level " + level);
    }

} // namespace

const std::string& CDefaultPropertyDescriptionTable::getDescription(PARI::PARAM_ID id) const
{
    const auto found = mTexts.find(id);
    return found != mTexts.end() ? found->second : mFallback;
}

// Overwrites the text in place, so a reference handed out earlier for the same id shows the new
// text.
void CDefaultPropertyDescriptionTable::setDescription(PARI::PARAM_ID id, const std::string& text) { mTexts[id] = text; }

std::string formatHelpBlock(const CHelpBlockRow& block)
{
    std::string text;
    addLine(text, kRule);
    // Code "A", title "B" and level "C" give "A: B (on level C)".
    addLine(text, std::string(block.code) + ": " + block.title + " (on level " + block.level + ")");
    addHeading(text, "  Activation:");
    for (std::int32_t i = 0; i < block.activationCount; ++i) {
        const CHelpActivation& item = block.activation[i];
        addLine(text,
            std::string(kItemIndent) + item.name + (item.required ? " (required)" : " (optional)") + " on level "
                + block.itemLevel);
    }
    if (block.form == eHelpBlockActivationOnly) {
        addLine(text, kNone);
    } else {
        // Only the whole form lists control links; state outputs follow in every form but
        // activation-only.
        if (block.form == eHelpBlockWhole) {
            addHeading(text, "  Control links:");
            addNames(text, block.links, block.linkCount, block.itemLevel);
        }
        addHeading(text, "  State outputs:");
        addNames(text, block.outputs, block.outputCount, block.itemLevel);
    }
    addLine(text, "");
    return text;
}

} // namespace USP
