// The element items of the HTML panel: how each parses, lays out, styles
// and draws itself, and the parser that asks the prototypes in turn.

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {

namespace {

    // The text holds the whole entity from "&" to ";". As the semicolon occurs only at the end, no
    // row can be the beginning of another. Some names share a byte or fall back to plain ASCII:
    // &ndash; and &mdash; both give a hyphen.
    struct CEntity {
        const char* text;
        unsigned char byte;
    };

    // Searched in this order; the first row that starts at the "&" wins.
    constexpr std::array<CEntity, 125> kEntities = { {
        { "&quot;", 34 },
        { "&amp;", 38 },
        { "&lt;", 60 },
        { "&gt;", 62 },
        { "&nbsp;", 160 },
        { "&iexcl;", 161 },
        { "&cent;", 162 },
        { "&pound;", 163 },
        { "&curren;", 164 },
        { "&yen;", 165 },
        { "&brvbar;", 166 },
        { "&sect;", 167 },
        { "&uml;", 168 },
        { "&copy;", 169 },
        { "&ordf;", 170 },
        { "&laquo;", 171 },
        { "&not;", 172 },
        { "&shy;", 173 },
        { "&reg;", 174 },
        { "&macr;", 175 },
        { "&deg;", 176 },
        { "&plusmn;", 177 },
        { "&sup2;", 178 },
        { "&sup3;", 179 },
        { "&acute;", 180 },
        { "&micro;", 181 },
        { "&para;", 182 },
        { "&middot;", 183 },
        { "&cedil;", 184 },
        { "&sup1;", 185 },
        { "&ordm;", 186 },
        { "&raquo;", 187 },
        { "&frac14;", 188 },
        { "&frac12;", 189 },
        { "&frac34;", 190 },
        { "&iquest;", 191 },
        { "&Agrave;", 192 },
        { "&Aacute;", 193 },
        { "&Acirc;", 194 },
        { "&Atilde;", 195 },
        { "&Auml;", 196 },
        { "&Aring;", 197 },
        { "&AElig;", 198 },
        { "&Ccedil;", 199 },
        { "&Egrave;", 200 },
        { "&Eacute;", 201 },
        { "&Ecirc;", 202 },
        { "&Euml;", 203 },
        { "&Igrave;", 204 },
        { "&Iacute;", 205 },
        { "&Icirc;", 206 },
        { "&Iuml;", 207 },
        { "&ETH;", 208 },
        { "&Ntilde;", 209 },
        { "&Ograve;", 210 },
        { "&Oacute;", 211 },
        { "&Ocirc;", 212 },
        { "&Otilde;", 213 },
        { "&Ouml;", 214 },
        { "&times;", 215 },
        { "&Oslash;", 216 },
        { "&Ugrave;", 217 },
        { "&Uacute;", 218 },
        { "&Ucirc;", 219 },
        { "&Uuml;", 220 },
        { "&Yacute;", 221 },
        { "&THORN;", 222 },
        { "&szlig;", 223 },
        { "&agrave;", 224 },
        { "&aacute;", 225 },
        { "&acirc;", 226 },
        { "&atilde;", 227 },
        { "&auml;", 228 },
        { "&aring;", 229 },
        { "&aelig;", 230 },
        { "&ccedil;", 231 },
        { "&egrave;", 232 },
        { "&eacute;", 233 },
        { "&ecirc;", 234 },
        { "&euml;", 235 },
        { "&igrave;", 236 },
        { "&iacute;", 237 },
        { "&icirc;", 238 },
        { "&iuml;", 239 },
        { "&eth;", 240 },
        { "&ntilde;", 241 },
        { "&ograve;", 242 },
        { "&oacute;", 243 },
        { "&ocirc;", 244 },
        { "&otilde;", 245 },
        { "&ouml;", 246 },
        { "&divide;", 247 },
        { "&oslash;", 248 },
        { "&ugrave;", 249 },
        { "&uacute;", 250 },
        { "&ucirc;", 251 },
        { "&uuml;", 252 },
        { "&yacute;", 253 },
        { "&thorn;", 254 },
        { "&yuml;", 255 },
        { "&OElig;", 0x45 },
        { "&oelig;", 0x65 },
        { "&Scaron;", 0x53 },
        { "&scaron;", 0x73 },
        { "&Yuml;", 0xFF },
        { "&fnof;", 0x66 },
        { "&circ;", 0x5E },
        { "&tilde;", 0x7E },
        { "&ndash;", 0x2D },
        { "&mdash;", 0x2D },
        { "&lsquo;", 0x91 },
        { "&rsquo;", 0x92 },
        { "&sbquo;", 0x2C },
        { "&ldquo;", 0x22 },
        { "&rdquo;", 0x22 },
        { "&bdquo;", 0x84 },
        { "&dagger;", 0x86 },
        { "&Dagger;", 0x87 },
        { "&bull;", 0x95 },
        { "&hellip;", 0x85 },
        { "&permil;", 0x89 },
        { "&lsaquo;", 0x8B },
        { "&rsaquo;", 0x9B },
        { "&euro;", 0x80 },
        { "&trade;", 0x99 },
    } };

    // What one page's parse shares: where the text ends, how deep the content
    // is, and per closing tag where it was last searched from and what was
    // found, so that a page of many opening tags parses in linear time.
    struct CParseState {
        // The last search for one closing tag, valid for later starts as long as they do not pass
        // the place found.
        struct CSearch {
            const char* from;
            const char* found; // none: not in the rest of the text
        };
        // One past the last character of the page; searches for closing tags run up to here and
        // not just to the end of the parent's content.
        const char* end = nullptr;
        // Number of elements whose content is being parsed at this moment; parseElement() compares
        // it with kMaxDepth.
        std::int32_t depth = 0;
        // Keyed by the full closing tag, such as "</b>", in the exact case of the opening one.
        std::map<std::string, CSearch, std::less<>> closing;

        // Expects a start inside the text, at most at its end, and returns null when the tag does
        // not follow. In "<b><b>x</b>" the outer b searches from offset 3 and finds offset 7; the
        // inner one asks from offset 6, still between the two, and gets the 7 without a search.
        const char* findClosing(const std::string& tag, const char* from)
        {
            auto it = closing.find(tag);
            // A stored answer holds for a start between its own start and the place found, because
            // nothing lies between them. A stored "none" holds for each later start as well.
            if (it != closing.end() && from >= it->second.from
                && (it->second.found == nullptr || it->second.found >= from))
                return it->second.found;
            const std::string_view rest(from, static_cast<std::size_t>(end - from));
            const std::size_t at = rest.find(tag);
            const char* found = at == std::string_view::npos ? nullptr : from + at;
            closing[tag] = CSearch { from, found };
            return found;
        }
    };

    // The state of the running parse, set by parseDocument() or by an outermost parseChild(). It
    // points to an object on their stack, so both put it back before they return. Being a plain
    // global, it allows one parsing thread at a time.
    CParseState* gState = nullptr;

    // Created at first use and not deleted, so the list does not depend on the order in which
    // static objects are built and destroyed.
    std::vector<std::unique_ptr<CUIFHTMLItem>>& prototypes()
    {
        static auto* list = new std::vector<std::unique_ptr<CUIFHTMLItem>>();
        return *list;
    }

    // A raw byte 160, the non-breaking space, is not blank here and stays part of the text.
    bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

    // "#RRGGBB" or one of the eight names; false for anything else.
    bool readColour(const std::string& text, std::uint32_t& colour)
    {
        if (text.size() == 7 && text[0] == '#') {
            std::uint32_t value = 0;
            for (std::size_t i = 1; i < 7; ++i) {
                const char c = text[i];
                std::uint32_t digit = 0;
                if (c >= '0' && c <= '9')
                    digit = static_cast<std::uint32_t>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    digit = static_cast<std::uint32_t>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    digit = static_cast<std::uint32_t>(c - 'A' + 10);
                else
                    return false;
                // Collected in a local value, so a bad digit halfway through leaves the caller's
                // colour untouched. "#FF0000" ends as 0xFF0000.
                value = value * 16 + digit;
            }
            colour = value;
            return true;
        }
        static const std::pair<const char*, std::uint32_t> names[] = {
            { "black", 0x000000u },
            { "green", 0x00FF00u },
            { "blue", 0x0000FFu },
            { "red", 0xFF0000u },
            { "yellow", 0xFFFF00u },
            { "white", 0xFFFFFFu },
            { "gray", 0x808080u },
            { "silver", 0xC0C0C0u },
        };
        // Compared by exact case: "red" is known, "Red" is not.
        for (const auto& [name, value] : names) {
            if (text == name) {
                colour = value;
                return true;
            }
        }
        return false;
    }

    PegColor solid(std::uint32_t colour) { return PegColor(colour, colour, PegColor::fill); }

    // Without a screen the width is 0; a list item laid out then has no bullet column and draws no
    // bullet.
    std::int32_t textWidth(const char* text, const PegFont* font)
    {
        PegScreen* screen = PegThing::screen();
        return screen != nullptr ? screen->textWidth(text, font) : 0;
    }

    // Right-to-left: the characters reversed, entities read forwards again,
    // bracket pairs swapped.
    std::string mirror(const std::string& line)
    {
        std::string out(line.rbegin(), line.rend());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // An entity still in the text, such as "&#228;", now reads ";822#&". From the
            // semicolon to the next ampersand is therefore the stretch to turn back.
            if (out[i] != ';')
                continue;
            const std::size_t amp = out.find('&', i);
            // No ampersand follows, so there is no entity left to turn back.
            if (amp == std::string::npos)
                break;
            std::reverse(
                out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(amp) + 1);
            // Goes on behind the entity, whose semicolon now stands at this place and would
            // otherwise start another search.
            i = amp;
        }
        // Reversing moves an opening bracket to the other side of its content, so each one is
        // exchanged for its partner to keep enclosing it.
        for (char& c : out) {
            switch (c) {
            case '(':
                c = ')';
                break;
            case ')':
                c = '(';
                break;
            case '[':
                c = ']';
                break;
            case ']':
                c = '[';
                break;
            case '{':
                c = '}';
                break;
            case '}':
                c = '{';
                break;
            case '<':
                c = '>';
                break;
            case '>':
                c = '<';
                break;
            default:
                break;
            }
        }
        return out;
    }

} // namespace

// ---- the parser

void CUIFHTMLPanel::registerPrototypes()
{
    auto& list = prototypes();
    // The list is filled once; later calls from parseChild() end here.
    if (!list.empty())
        return;
    // parseChild() takes the first prototype that matches, so the order matters: elements with a
    // name of their own come before the general one.
    list.emplace_back(new CItemDefault("!"));
    list.emplace_back(new CItemImg());
    list.emplace_back(new CItemMap());
    list.emplace_back(new CItemArea());
    list.emplace_back(new CItemBR());
    list.emplace_back(new CItemLI());
    list.emplace_back(new CItemUL());
    list.emplace_back(new CItemTable());
    list.emplace_back(new CItemTR());
    list.emplace_back(new CItemFont());
    list.emplace_back(new CItemP());
    list.emplace_back(new CItemB());
    list.emplace_back(new CItemA());
    // Without a name of its own it takes the one it finds in the page. Placed earlier it would
    // take the tags meant for the special items after it.
    list.emplace_back(new CItemDefault());
    // Last, because elements skip leading blanks and text does not: for " <b>" the text item would
    // otherwise take the blank as a run of its own.
    list.emplace_back(new CItemText());
}

// On entry length is what may be read, on success it is what the item consumed. The new item
// belongs to the caller. If no prototype matches, the result is null and length stays as it was.
CUIFHTMLItem* CUIFHTMLPanel::parseChild(char* text, std::int32_t& length)
{
    if (text == nullptr || length <= 0)
        return nullptr;
    registerPrototypes();
    // Outside a document parse: the text ends at its NUL.
    CParseState own;
    const bool outer = gState == nullptr;
    if (outer) {
        own.end = text + std::strlen(text);
        gState = &own;
    }
    CUIFHTMLItem* found = nullptr;
    for (const auto& prototype : prototypes()) {
        // Parsing writes tag name, attributes and children into the item, so a clone is tried and
        // the prototype stays blank for the next call.
        CUIFHTMLItem* clone = prototype->clone();
        const std::int32_t consumed = clone->parse(text, length);
        if (consumed > 0) {
            length = consumed;
            found = clone;
            break;
        }
        delete clone;
    }
    // The state lives on this stack frame, so the pointer must be gone before the return.
    if (outer)
        gState = nullptr;
    return found;
}

// Returns a root even for a null or empty text; it has no tag name and belongs to the caller. A
// successful parseChild() consumes at least one character, so the loop advances.
CUIFHTMLItem* CUIFHTMLPanel::parseDocument(char* text, std::int32_t length)
{
    auto* root = new CItemDefault();
    if (text == nullptr || length <= 0)
        return root;
    CParseState state;
    state.end = text + length;
    // Kept and put back at the end, so a parse started inside another one leaves the outer state
    // as it was.
    CParseState* previous = gState;
    gState = &state;
    std::int32_t at = 0;
    while (at < length) {
        std::int32_t rest = length - at;
        CUIFHTMLItem* item = parseChild(text + at, rest);
        // Nothing matched at this place, for instance a tag with too long a name. The items read
        // so far stay and the rest of the page is dropped.
        if (item == nullptr)
            break;
        root->appendChild(item);
        at += rest;
    }
    gState = previous;
    return root;
}

std::int32_t CUIFHTMLPanel::CItemDefault::parse(char* text, std::int32_t length) { return parseElement(text, length); }

// Returns the number of characters consumed, counted from text and including leading blanks, or 0
// if this item does not match. It needs the shared parse state and so has to be reached through
// parseChild().
std::int32_t CUIFHTMLPanel::CItemDefault::parseElement(char* text, std::int32_t length)
{
    if (text == nullptr || length <= 0 || gState == nullptr)
        return 0;
    const char* rangeEnd = text + length;
    const char* p = text;
    while (p < rangeEnd && isBlank(*p))
        ++p;
    if (p >= rangeEnd || *p != '<')
        return 0;
    ++p;
    while (p < rangeEnd && isBlank(*p))
        ++p;
    // The general element: its name runs up to a blank or ">". From 20 characters on the name is
    // refused and the item does not match.
    if (mTagName.empty()) {
        const char* name = p;
        while (p < rangeEnd && !isBlank(*p) && *p != '>')
            ++p;
        if (p - name < 20)
            mTagName.assign(name, p);
        // Back to the start of the name, so that both kinds of element pass the same comparison
        // below.
        p = name;
        if (mTagName.empty())
            return 0;
    }
    const std::size_t nameLength = mTagName.size();
    // At least one character must follow the name, because it is read next.
    if (static_cast<std::size_t>(rangeEnd - p) <= nameLength || std::strncmp(p, mTagName.c_str(), nameLength) != 0)
        return 0;
    // Keeps "b" from matching "<br>". For "<br/>" a name "br" fails here too, and the general
    // element takes the tag as "br/".
    const char after = p[nameLength];
    if (after != '>' && after != ' ')
        return 0;
    const char* attributes = p + nameLength;
    // The first ">" ends the tag, wherever it stands: "<!-- a > b -->" ends after the a, and the
    // rest becomes text.
    const char* close
        = static_cast<const char*>(std::memchr(attributes, '>', static_cast<std::size_t>(rangeEnd - attributes)));
    if (close == nullptr)
        return 0;
    mAttributes.assign(attributes, close);
    // Gives the same place as close + 1, but reached from text and so writable, as parseChild()
    // requires.
    char* contentBegin = text + (close + 1 - text);
    // Assumes an empty element that ends with its opening tag. This stays so for an unclosed p,
    // whose text then becomes its sibling.
    const char* contentEnd = contentBegin;
    const char* consumedEnd = contentBegin;
    const std::string closing = "</" + mTagName + ">";
    // The first closing tag counts, without regard to nested elements of the same name.
    if (const char* found = gState->findClosing(closing, contentBegin)) {
        contentEnd = found;
        consumedEnd = found + closing.size();
    } else if (mTagName == "html" || mTagName == "body" || mTagName == "li" || mTagName == "ul") {
        // These four may lack their closing tag and then reach to the end of the range they were
        // given.
        contentEnd = rangeEnd;
        consumedEnd = rangeEnd;
    }
    // Deeper content ends here: a hostile page cannot exhaust the stack.
    if (gState->depth < kMaxDepth) {
        // Counted only around the content. Beyond the limit the content is skipped, but its length
        // is still returned, so the caller goes on behind the element.
        ++gState->depth;
        char* at = contentBegin;
        while (at < contentEnd) {
            // Blanks before a child are dropped inside an element, so "<p> x</p>" holds just "x".
            // At the top level parseDocument() keeps them for texts.
            while (at < contentEnd && isBlank(*at))
                ++at;
            if (at >= contentEnd)
                break;
            std::int32_t rest = static_cast<std::int32_t>(contentEnd - at);
            CUIFHTMLItem* child = parseChild(at, rest);
            if (child == nullptr)
                break;
            appendChild(child);
            at += rest;
        }
        --gState->depth;
    }
    return static_cast<std::int32_t>(consumedEnd - text);
}

// Takes the run up to the next "<" or the end and returns its raw length, not the decoded one: "a
// &amp; b" consumes 9 characters and stores 5. A run that would be empty gives 0, which tells
// parseChild() that this is no text.
std::int32_t CUIFHTMLPanel::CItemText::parse(char* text, std::int32_t length)
{
    if (text == nullptr || length <= 0)
        return 0;
    const char* run = text;
    const char* runEnd = static_cast<const char*>(std::memchr(run, '<', static_cast<std::size_t>(length)));
    if (runEnd == nullptr)
        runEnd = text + length;
    if (runEnd == run)
        return 0;
    mText.clear();
    mText.reserve(static_cast<std::size_t>(runEnd - run));
    for (const char* p = run; p < runEnd;) {
        // Numeric references are passed over here and stay as written.
        if (*p == '&' && p + 1 < runEnd && p[1] != '#') {
            // Ends with the run, so an entity cut off by a tag does not match.
            const std::string_view rest(p, static_cast<std::size_t>(runEnd - p));
            bool replaced = false;
            for (const CEntity& entity : kEntities) {
                if (rest.starts_with(entity.text)) {
                    mText.push_back(static_cast<char>(entity.byte));
                    p += std::strlen(entity.text);
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        // An ampersand that begins no known entity arrives here too and is kept, as in "AT&T".
        mText.push_back(*p);
        ++p;
    }
    return static_cast<std::int32_t>(runEnd - run);
}

std::int32_t CUIFHTMLPanel::CItemImg::parse(char* text, std::int32_t length)
{
    const std::int32_t consumed = parseElement(text, length);
    if (consumed <= 0)
        return consumed;
    // Without a source the element still counts as parsed; it just has no provider.
    std::string source = getAttribute("src");
    if (source.empty())
        return consumed;
    const std::size_t slash = source.rfind('/');
    if (slash != std::string::npos)
        source.erase(0, slash + 1);
    // Cuts an extension of exactly three letters: "arrow.png" becomes "arrow", while "arrow.jpeg"
    // stays whole. The length is checked first so that the index cannot fall below zero.
    if (source.size() > 3 && source[source.size() - 4] == '.')
        source.erase(source.size() - 4);
    mImageName = "language::" + source;
    // An earlier provider is given back before the pointer is replaced.
    if (mProvider != nullptr)
        mProvider->release();
    mProvider = CUIFLoadableBitmapProvider::getByName(mImageName.c_str());
    if (mProvider != nullptr) {
        // The item's own reference, returned in the destructor.
        mProvider->addRef();
        mProvider->setTransparentColor(255, 255, 255);
    }
    return consumed;
}

std::int32_t CUIFHTMLPanel::CItemArea::parse(char* text, std::int32_t length)
{
    const std::int32_t consumed = parseElement(text, length);
    if (consumed <= 0)
        return consumed;
    // An area of another shape stays in the tree but gets no position or size from its coords.
    if (getAttribute("shape") != "rect")
        return consumed;
    long x1 = 0;
    long y1 = 0;
    long x2 = 0;
    long y2 = 0;
    // Takes effect only if all four numbers are read; otherwise position and size stay as they
    // were.
    if (std::sscanf(getAttribute("coords").c_str(), "%li,%li,%li,%li", &x1, &y1, &x2, &y2) == 4) {
        const auto clamp = [](long v) { return static_cast<std::int32_t>(std::clamp<long>(v, -0x7FFF, 0x7FFF)); };
        mPosition = PegPoint { clamp(x1), clamp(y1) };
        // The second corner is turned into a size: 1,2,11,12 gives position 1,2 and 10 by 10.
        mWidth = clamp(x2 - x1);
        mHeight = clamp(y2 - y1);
    }
    return consumed;
}

// ---- styles

const PegFont* CUIFHTMLPanel::CItemB::getStyle(std::uint32_t& colour, bool)
{
    // Asks for bold whatever the caller passed. The flag goes on to the enclosing elements, where
    // a font element picks the font for it.
    return CItemDefault::getStyle(colour, true);
}

const PegFont* CUIFHTMLPanel::CItemA::getStyle(std::uint32_t& colour, bool bold)
{
    const PegFont* font = CItemDefault::getStyle(colour, bold);
    // Set after the call, so blue replaces a colour that came from an element around the link.
    colour = 0x0000FFu;
    return font;
}

const PegFont* CUIFHTMLPanel::CItemFont::getStyle(std::uint32_t& colour, bool bold)
{
    // Does not ask its parent, so the innermost font element decides. Without a colour attribute
    // the caller's value stays, and an unknown colour becomes black.
    const std::string named = getAttribute("color");
    if (!named.empty() && !readColour(named, colour))
        colour = 0x000000u;
    const std::string size = getAttribute("size");
    if (size.size() == 1 && size[0] >= '0' && size[0] <= '7') {
        // Font index for the sizes 0 to 7.
        static constexpr std::int32_t plain[] = { 1, 1, 3, 5, 7, 7, 8, 8 };
        const std::int32_t n = size[0] - '0';
        std::int32_t index = plain[n];
        // For sizes 0 to 3 the bold font is the next index: size 3 gives 5, or 6 in bold. Larger
        // sizes ignore the flag.
        if (bold && n <= 3)
            ++index;
        return CUIFTextDescriptor::getFont(index);
    }
    // With no size, or one that is not a single digit from 0 to 7, the default font is used, bold
    // or not.
    return CUIFTextDescriptor::getFont(5);
}

// ---- layout

PegPoint CUIFHTMLPanel::CItemP::layout(const PegPoint&, std::int32_t availableWidth)
{
    if (mParent == nullptr)
        return PegPoint { 0, 0 };
    // The given position is ignored: a paragraph starts on a new line below what the parent holds
    // so far. With a 16 pixel line at the top, the text starts at 10, the height becomes 26 and
    // the returned y is 36. The next paragraph then starts at 46.
    const std::int32_t above = mParent->getHeight();
    CItemDefault::layout(PegPoint { 0, above + 10 }, availableWidth);
    mHeight += 10;
    return PegPoint { 0, above + 10 + mHeight };
}

PegPoint CUIFHTMLPanel::CItemBR::layout(const PegPoint&, std::int32_t availableWidth)
{
    if (mParent == nullptr)
        return PegPoint { 0, 0 };
    // The parent's height so far is where the next line begins, and the returned x of 0 puts the
    // following item at its left edge.
    const std::int32_t above = mParent->getHeight();
    CItemDefault::layout(PegPoint { 0, above }, availableWidth);
    return PegPoint { 0, above + mHeight };
}

PegPoint CUIFHTMLPanel::CItemUL::layout(const PegPoint& position, std::int32_t availableWidth)
{
    // Below the parent's content so far; the given y serves only an item without a parent.
    const std::int32_t y = mParent != nullptr ? mParent->getHeight() : position.y;
    return CItemDefault::layout(PegPoint { 0, y }, availableWidth);
}

PegPoint CUIFHTMLPanel::CItemLI::layout(const PegPoint& position, std::int32_t availableWidth)
{
    std::uint32_t colour = 0;
    // The width of five letters in the font in force here, so the bullet column grows with the
    // font. draw() derives the size of the bullet from it.
    mBulletWidth = textWidth("ooooo", getStyle(colour, false));
    const PegPoint at { 0, mParent != nullptr ? mParent->getHeight() : position.y };
    if (mChildren.empty()) {
        mWidth = mBulletWidth;
        return CItemDefault::layout(at, availableWidth);
    }
    // The content gets what the bullet column leaves: of 400 with a column of 40 it may use 360.
    // The full width is then put back, because draw() places a mirrored bullet from the right
    // edge.
    CItemDefault::layout(at, availableWidth - mBulletWidth);
    mAvailableWidth = availableWidth;
    mWidth += mBulletWidth;
    return PegPoint { 0, mPosition.y + mHeight };
}

PegPoint CUIFHTMLPanel::CItemTable::layout(const PegPoint& position, std::int32_t availableWidth)
{
    const PegPoint at { 0, mParent != nullptr ? mParent->getHeight() : position.y };
    const std::string width = getAttribute("width");
    // A percentage is not handled here and goes with the attributes into the general layout.
    if (!width.empty() && width.back() != '%') {
        char* end = nullptr;
        const long n = std::strtol(width.c_str(), &end, 10);
        // Text without a leading number changes nothing. A number can narrow the table but not
        // widen it beyond the room offered.
        if (end != width.c_str())
            availableWidth
                = std::min<std::int32_t>(availableWidth, static_cast<std::int32_t>(std::clamp<long>(n, 0, 0x7FFF)));
    }
    CItemDefault::layout(at, availableWidth);
    return PegPoint { 0, mPosition.y + mHeight };
}

PegPoint CUIFHTMLPanel::CItemTR::layout(const PegPoint& position, std::int32_t availableWidth)
{
    const PegPoint at { 0, mParent != nullptr ? mParent->getHeight() : position.y };
    CItemDefault::layout(at, availableWidth);
    // Done after the layout, when the height of the row is known. Cells shorter than the row are
    // stretched, so a cell's background fills the row.
    for (CUIFHTMLItem* child : mChildren)
        child->setHeight(mHeight);
    return PegPoint { 0, mPosition.y + mHeight };
}

PegPoint CUIFHTMLPanel::CItemImg::layout(const PegPoint& position, std::int32_t availableWidth)
{
    if (mProvider != nullptr) {
        // The size has to be set before the general layout uses it; without a bitmap it stays as
        // it was.
        if (PegBitmap* bitmap = mProvider->getBitmap()) {
            mWidth = bitmap->width;
            mHeight = bitmap->height;
        }
    }
    return CItemDefault::layout(position, availableWidth);
}

// A map takes no room: the next item is placed as if it were not there.
PegPoint CUIFHTMLPanel::CItemMap::layout(const PegPoint& position, std::int32_t) { return position; }

// Leaves the position alone, since parse() has set it relative to the picture.
PegPoint CUIFHTMLPanel::CItemArea::layout(const PegPoint& position, std::int32_t) { return position; }

PegPoint CUIFHTMLPanel::CItemText::layout(const PegPoint& position, std::int32_t availableWidth)
{
    std::uint32_t colour = 0;
    const PegFont* font = getStyle(colour, false);
    // The text begins at position.x on the current line, so just the rest of the width is free for
    // wrapping.
    std::int32_t width = availableWidth - position.x;
    std::int32_t height = 0;
    mLines.clear();
    // If wrapping fails, the whole text becomes one line, so the list of lines is not left empty.
    if (!CUIFTextDescriptor::wrapText(mText.c_str(), font, width, height, mLines))
        mLines.push_back(mText);
    // Mirrored after wrapping: the lines are broken in reading order, and the first words stay in
    // the first line.
    if (isRightToLeft()) {
        for (std::string& line : mLines)
            line = mirror(line);
    }
    mWidth = width;
    mHeight = height;
    return CUIFHTMLItem::layout(position, availableWidth);
}

// ---- drawing

void CUIFHTMLPanel::CItemDefault::draw(const PegPoint& origin, PegThing* thing)
{
    // The background is painted before the children, which draw over it. An unknown colour name
    // gives white.
    const std::string named = getAttribute("bgcolor");
    if (!named.empty() && thing != nullptr) {
        std::uint32_t colour = 0xFFFFFFu;
        if (!readColour(named, colour))
            colour = 0xFFFFFFu;
        const PegPoint at { origin.x + mPosition.x, origin.y + mPosition.y };
        // The edges of a PegRect belong to it, hence the - 1. Cutting with the clip rectangle
        // keeps the fill inside the visible part.
        const PegRect area = PegRect(at.x, at.y, at.x + mWidth - 1, at.y + mHeight - 1) & thing->clipRect();
        if (PegScreen* screen = PegThing::screen(); screen != nullptr && !area.isEmpty())
            screen->rectangle(area, solid(colour), 0);
    }
    CUIFHTMLItem::draw(origin, thing);
}

void CUIFHTMLPanel::CItemLI::draw(const PegPoint& origin, PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    if (thing == nullptr || screen == nullptr)
        return;
    const PegPoint at { origin.x + mPosition.x, origin.y + mPosition.y };
    const bool mirrored = isRightToLeft();
    // With a column of 36 the bullet is 6 wide, starts 18 in and covers the rows 6 to 11 below the
    // item's top. Mirrored in a width of 400 it starts at 400 - 36 + 18 = 382.
    const std::int32_t side = mBulletWidth / 6;
    const std::int32_t left
        = mirrored ? at.x + mAvailableWidth - mBulletWidth + mBulletWidth / 2 : at.x + mBulletWidth / 2;
    const PegRect box(left, at.y + side, left + side - 1, at.y + 2 * side - 1);
    // A column narrower than 6 pixels gives a side of 0 and no bullet.
    if (side > 0 && box.overlaps(thing->clipRect())) {
        const std::string type = getAttribute("type");
        const PegColor black = solid(0x000000u);
        if (type == "square")
            screen->rectangle(box, black, 0);
        else if (type == "circle")
            screen->ellipse(box, PegColor(0x000000u, 0, PegColor::noFill), 1);
        else
            screen->ellipse(box, black, 1);
    }
    // The content moves right by the bullet column. Mirrored it stays, because the layout has
    // already left that column free at the right.
    const PegPoint shifted { mirrored ? origin.x : origin.x + mBulletWidth, origin.y };
    CItemDefault::draw(shifted, thing);
}

CUIFHTMLPanel::CItemImg::~CItemImg()
{
    if (mProvider != nullptr) {
        mProvider->release();
        mProvider = nullptr;
    }
}

void CUIFHTMLPanel::CItemImg::draw(const PegPoint& origin, PegThing* thing)
{
    if (thing != nullptr && mProvider != nullptr && mProvider->getBitmap() != nullptr) {
        PegPoint at { origin.x + mPosition.x, origin.y + mPosition.y };
        // The picture moves to the right end of the width it was offered.
        if (isRightToLeft())
            at.x += mAvailableWidth - mWidth;
        const PegRect area(at.x, at.y, at.x + mWidth - 1, at.y + mHeight - 1);
        // A picture outside the clip rectangle is neither drawn nor registered again.
        if (area.overlaps(thing->clipRect())) {
            PegRect placed;
            mProvider->draw(thing, CUIFAlignment(), 0, area, placed);
            // The place on the screen is kept for bitmapChanged(), which marks it as dirty.
            // Drawing it again renews the registration, so one frame leads to the next.
            mShown = area;
            mThing = thing;
            // As a holder of the picture: an animation goes on while shown.
            CUIFBitmapCBRegistry::registerCallback(this, mProvider);
        }
    }
    CItemDefault::draw(origin, thing);
}

void CUIFHTMLPanel::CItemImg::bitmapChanged(IUIFBitmapProvider*) { CUIFWidget::addDirtyRect(mShown); }

bool CUIFHTMLPanel::CItemImg::onClick(const PegPoint&)
{
    // A picture directly inside a link declines the touch, which leaves it to the link.
    if (mParent != nullptr && !mParent->getAttribute("href").empty())
        return false;
    if (mProvider != nullptr)
        mProvider->togglePlayPause(this);
    return true;
}

bool CUIFHTMLPanel::CItemImg::onDrag(std::int32_t flag, const PegPoint&, std::int32_t dx, std::int32_t)
{
    // Only the horizontal distance is handed on, and without a provider the drag is declined.
    return mProvider != nullptr && mProvider->onDrag(this, flag, dx);
}

CUIFHTMLPanel::CItemText::~CItemText()
{
    for (auto& [name, model] : mModels) {
        // Null entries stand for names without a model. The listener is removed first, because the
        // release may end the model.
        if (model != nullptr) {
            model->removeListener(this);
            model->release();
        }
    }
}

// Works on one line from left to right: text before a pair of "$$" is copied, the name between
// them is replaced. "$$ZEL_NEEDLE_NAME$$ $ x" becomes "130/705H $ x" when the model says so.
// Called for each draw, so a changed value shows without a new layout.
std::string CUIFHTMLPanel::CItemText::replacePlaceholders(const std::string& line)
{
    std::string out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t open = line.find("$$", at);
        if (open == std::string::npos)
            break;
        // Starts behind the opening pair, so that it is not found again as the closing one.
        const std::size_t close = line.find("$$", open + 2);
        if (close == std::string::npos)
            break;
        out.append(line, at, open - at);
        const std::string name = line.substr(open + 2, close - open - 2);
        auto it = mModels.find(name);
        // Looked up once for each name in the life of the item, so a name used twice takes one
        // reference and one listener. A missing model is remembered as null and not asked for
        // again.
        if (it == mModels.end()) {
            CUIFPresentationModel* model = nullptr;
            if (IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance())
                model = factory->getParameterModel(name.c_str());
            if (model != nullptr) {
                model->addRef();
                model->addListener(this);
            }
            it = mModels.emplace(name, model).first;
        }
        const char* text = nullptr;
        if (it->second != nullptr) {
            if (IUIFTextProvider* provider = it->second->getTextProvider())
                text = provider->getText();
        }
        // No model answers: the placeholder shows as written.
        if (text != nullptr)
            out += text;
        else
            out.append(line, open, close + 2 - open);
        at = close + 2;
    }
    // Copies what follows the last placeholder, including an opening pair without a closing one.
    out.append(line, at, std::string::npos);
    return out;
}

void CUIFHTMLPanel::CItemText::draw(const PegPoint& origin, PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    // Empty lines must end here, since the line height is divided by their number.
    if (thing == nullptr || screen == nullptr || mText.empty() || mLines.empty())
        return;
    const PegPoint at { origin.x + mPosition.x, origin.y + mPosition.y };
    const PegRect area(at.x, at.y, at.x + mWidth - 1, at.y + mHeight - 1);
    if (!area.overlaps(thing->clipRect()))
        return;
    // Kept for modelChanged(), which has nothing to redraw until the text has been drawn once.
    mThing = thing;
    std::uint32_t colour = 0;
    const PegFont* font = getStyle(colour, false);
    // The lines share the height evenly: 32 pixels and two lines give 16 each.
    const std::int32_t lineHeight = mHeight / static_cast<std::int32_t>(mLines.size());
    const bool link = mParent != nullptr && !mParent->getAttribute("href").empty();
    const bool mirrored = isRightToLeft();
    std::int32_t y = at.y;
    for (const std::string& raw : mLines) {
        const std::string line = replacePlaceholders(raw);
        std::int32_t x = at.x;
        // Measured after the replacement, so the line ends at the right edge whatever the length
        // of the parameter.
        if (mirrored)
            x = at.x + mAvailableWidth - textWidth(line.c_str(), font);
        screen->drawText(PegPoint { x, y }, line.c_str(), PegColor(colour, colour, PegColor::noFill), font);
        // Two pixels above the next line, and as wide as the whole item even under a shorter line.
        if (link)
            screen->line(at.x, y + lineHeight - 2, at.x + mWidth, y + lineHeight - 2, PegColor(colour, colour, 0), 1);
        y += lineHeight;
    }
}

void CUIFHTMLPanel::CItemText::modelChanged()
{
    // A widget redraws itself; another kind of thing just gets its clip rectangle marked as dirty.
    if (auto* widget = dynamic_cast<CUIFWidget*>(mThing))
        widget->redraw(false);
    else if (mThing != nullptr)
        CUIFWidget::addDirtyRect(mThing->clipRect());
}

// ---- image maps

CUIFHTMLItem* CUIFHTMLPanel::CItemMap::hitTest(const PegPoint& point)
{
    // Without a linked picture the map answers no touch, so resolve() has to run first.
    if (mImage == nullptr)
        return nullptr;
    const PegPoint at = mImage->getPosition();
    // Areas are given relative to the picture. The map and its picture have the same parent, so
    // the point and the picture's position count from the same origin.
    const PegPoint local { point.x - at.x, point.y - at.y };
    if (local.x < 0 || local.y < 0 || local.x >= mImage->getWidth() || local.y >= mImage->getHeight())
        return nullptr;
    // The first area that contains the point wins where areas overlap.
    for (CUIFHTMLItem* child : mChildren) {
        if (CUIFHTMLItem* hit = child->hitTest(local))
            return hit;
    }
    // On the picture but in no area: the map takes the touch itself. With the area 0,0,4,4 the
    // point 2,2 gives the area and 6,6 gives the map.
    return this;
}

void CUIFHTMLPanel::CItemMap::resolve()
{
    // The id goes before the name; a map with neither cannot be linked.
    std::string key = getAttribute("id");
    if (key.empty())
        key = getAttribute("name");
    if (key.empty() || mParent == nullptr)
        return;
    const std::string wanted = "#" + key;
    // Looks among the direct children of the same parent and takes the first picture whose usemap
    // is "#" plus the key. The pointer is only borrowed, as the parent holds both items.
    for (CUIFHTMLItem* sibling : mParent->getChildren()) {
        if (sibling->getAttribute("usemap") == wanted) {
            mImage = sibling;
            return;
        }
    }
}

} // namespace UIF
