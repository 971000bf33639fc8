#pragma once

// Whether every clickable a touch reaches says what it does. The bake lists
// what each default face writes and where (its words, the initials of its
// words, its pictograms); a touch walk paints each clickable it touches as
// it rests, and gathers what shows inside it: the texts drawn on it, what
// the faces drawn there write on that part, and any other picture (a drawing
// its model gives). A clickable fails when nothing of that says anything
// (nothing, or only initials), or when its words are a name or a code: an
// identifier (an underscore, small letters before digits, a capital inside
// a word), on a face a kind word of the picture names ("SAA"), a word naming
// a sort of picture ("Picture", "Icon") or only sorts and states ("Tool"),
// a word and a number alone ("Mode 10"), a number with a leading zero, only
// numbers; or a face that shows only the first of its words.

#include "peg/PegBitmap.h"
#include "peg/PegThing.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifpresentationmodel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace UIMRX::test {

// What the baked faces write, by face, from the bake's table.
class CFaceSaid {
public:
    struct SWrit {
        PegRect box; // in the face's own coordinates
        std::string kind; // words, initials, cut, pictogram
        std::string text;
    };

    explicit CFaceSaid(const std::filesystem::path& table)
    {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');)
                cells.push_back(cell);
            if (cells.size() < 6)
                continue;
            cells.resize(7);
            if (cells[5] == "kind") {
                mKinds.insert(cells[6]);
                continue;
            }
            std::vector<SWrit>& writ = mFaces[cells[0]];
            if (cells[5] == "none")
                continue;
            const int x = std::stoi(cells[1]);
            const int y = std::stoi(cells[2]);
            writ.push_back({ PegRect(x, y, x + std::stoi(cells[3]) - 1, y + std::stoi(cells[4]) - 1), cells[5],
                cells[6] });
        }
    }

    // What the face writes; none for a picture that is no baked face.
    const std::vector<SWrit>* of(const std::string& face) const
    {
        auto it = mFaces.find(face);
        return it != mFaces.end() ? &it->second : nullptr;
    }
    // A kind word of the picture names that the words table writes in
    // capitals ("SAA").
    bool isKind(const std::string& word) const { return mKinds.count(word) != 0; }
    bool empty() const { return mFaces.empty(); }

private:
    std::map<std::string, std::vector<SWrit>> mFaces;
    std::set<std::string> mKinds;
};

// The words, split at blanks and slashes, without the marks round them.
inline std::vector<std::string> tokensOf(const std::string& words)
{
    std::vector<std::string> out;
    std::string token;
    const auto flush = [&] {
        const std::size_t first = token.find_first_not_of(".,:;!?()[]\"'-+*<>");
        const std::size_t last = token.find_last_not_of(".,:;!?()[]\"'-+*<>");
        if (first != std::string::npos)
            out.push_back(token.substr(first, last - first + 1));
        token.clear();
    };
    for (char c : words) {
        if (c == ' ' || c == '/' || c == '\n')
            flush();
        else
            token += c;
    }
    flush();
    return out;
}

// Words ending in a number: a code, but where the same card shows the same
// word with another number (a row of numbered buttons).
constexpr const char* kNumbered = "a numbered name";

// Why the words are a name or a code and no words a user reads; empty for
// words. A face's words (face) are held to more than a text its widget
// writes at run time, which may show a value.
inline std::string nameOrCode(const std::string& words, bool face, const CFaceSaid& said)
{
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    // Words naming a sort of picture, never what its widget does; with
    // the states, all a picture name says when its words say nothing.
    static const std::set<std::string> kPictureWords = { "picture", "icon", "image", "bitmap", "graphic" };
    static const std::set<std::string> kSorts = { "picture", "icon", "image", "bitmap", "graphic", "tool", "button",
        "symbol", "normal", "pressed", "selected", "disabled", "alternate", "greyed", "dimmed", "inactive" };
    const std::vector<std::string> tokens = tokensOf(words);
    bool sortsOnly = !tokens.empty();
    for (const std::string& t : tokens) {
        // Small letters run into digits ("w4724"); capitals before digits
        // may be a name the Parts give ("PS2", "P1").
        std::size_t letters = 0;
        while (letters < t.size() && std::islower(static_cast<unsigned char>(t[letters])))
            ++letters;
        if ((t.size() > 1 && t.find('_') != std::string::npos)
            || (letters > 0 && letters < t.size() && std::isdigit(static_cast<unsigned char>(t[letters]))))
            return "a code";
        for (std::size_t i = 1; i < t.size(); ++i)
            if (std::islower(static_cast<unsigned char>(t[i - 1])) && std::isupper(static_cast<unsigned char>(t[i])))
                return "a name";
        sortsOnly = sortsOnly && kSorts.count(lower(t)) != 0;
        if (!face)
            continue;
        if (said.isKind(t))
            return "a picture's name";
        if (kPictureWords.count(lower(t)) != 0)
            return "a picture's name";
    }
    if (!face)
        return {};
    if (sortsOnly)
        return "a picture's name";
    const auto number = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (std::any_of(tokens.begin(), tokens.end(),
            [&](const std::string& t) { return t.size() >= 2 && t[0] == '0' && number(t); }))
        return "a code";
    if (tokens.size() == 2 && number(tokens.back()) && std::isalpha(static_cast<unsigned char>(tokens[0][0])))
        return kNumbered;
    if (tokens.size() >= 2 && std::all_of(tokens.begin(), tokens.end(), number))
        return "a code";
    return {};
}

// A deck under the clickable, beside it in the tree, its middle inside the
// clickable's area and a third of that area or more, that shows no card now,
// or an empty one where another card holds something: a clickable of no face
// of its own over a crumb says what the deck shows, which waits on the deck's
// value.
inline bool deckHoldsWhatShowsIn(PegThing* thing, const PegRect& area)
{
    if (!thing->isShown())
        return false;
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(thing)) {
        // Its place as laid out: a deck that shows no card takes no room.
        const PegRect& up = deck->parent() != nullptr ? deck->parent()->clientRect() : PegRect();
        const PegPoint middle { static_cast<std::int16_t>(up.left + deck->getPosition().x + deck->getWidth() / 2),
            static_cast<std::int16_t>(up.top + deck->getPosition().y + deck->getHeight() / 2) };
        bool otherHolds = false;
        for (std::size_t k = 0; k < deck->getCardCount(); ++k)
            otherHolds = otherHolds
                || (deck->getCard(k) != deck->getCurrentCard() && deck->getCard(k)->getWidget()->first() != nullptr);
        const bool waits = deck->getCurrentCard() == nullptr
            || (deck->getCurrentCard()->getWidget()->first() == nullptr && otherHolds);
        if (area.contains(middle) && deck->getWidth() * deck->getHeight() * 3 >= area.width() * area.height() && waits)
            return true;
    }
    for (PegThing* child = thing->first(); child != nullptr; child = child->next())
        if (deckHoldsWhatShowsIn(child, area))
            return true;
    return false;
}
inline bool overADeck(PegThing* clickable)
{
    for (PegThing* at = clickable; at->parent() != nullptr; at = at->parent())
        for (PegThing* beside = at->parent()->first(); beside != nullptr; beside = beside->next())
            if (beside != at && deckHoldsWhatShowsIn(beside, clickable->clipRect()))
                return true;
    return false;
}

// Most of the clickable scrolled out of a scrollable panel above it: what it
// says shows once the user scrolls it in.
inline bool scrolledMostlyOut(PegThing* clickable)
{
    const PegRect& own = clickable->outerRect();
    const PegRect& shown = clickable->clipRect();
    if (own.isEmpty() || shown.width() * shown.height() * 2 >= own.width() * own.height())
        return false;
    for (PegThing* t = clickable->parent(); t != nullptr; t = t->parent())
        if (dynamic_cast<UIF::CUIFScrollablePanel*>(t) != nullptr)
            return true;
    return false;
}

// A word the clickable's face writes (box on the screen) that the edge of a
// scrollable panel above it cuts: it shows whole once the user scrolls it in.
inline bool cutByTheScroll(PegThing* clickable, const PegRect& word)
{
    const PegRect& own = clickable->outerRect();
    if (clickable->clipRect().contains(word) || !own.overlaps(word))
        return false;
    for (PegThing* t = clickable->parent(); t != nullptr; t = t->parent())
        if (dynamic_cast<UIF::CUIFScrollablePanel*>(t) != nullptr)
            return true;
    return false;
}

// The widgets beside the clickable that lie mostly within its area: under
// it, as the touch reaches the clickable.
inline std::vector<PegThing*> underWithin(PegThing* clickable, const PegRect& area)
{
    std::vector<PegThing*> out;
    if (clickable->parent() == nullptr)
        return out;
    for (PegThing* under = clickable->parent()->first(); under != nullptr; under = under->next()) {
        const PegRect own = under->outerRect();
        const PegRect shared = own & area;
        if (under != clickable && !own.isEmpty() && !shared.isEmpty()
            && shared.width() * shared.height() * 2 >= own.width() * own.height())
            out.push_back(under);
    }
    return out;
}

// A widget that shows a drawing its model gives (a pattern's picture)
// inside the clickable, or one lying within it under it (the pattern
// crumb under a back button of no face of its own): it shows something
// there, whatever its model holds now.
inline bool drawnByAModel(PegThing* clickable, const PegRect& area)
{
    const auto draws = [](PegThing* thing, const auto& self) -> bool {
        if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing))
            if (UIF::CUIFPresentationModel* model = widget->getPresentationModel();
                model != nullptr && model->getBitmapProvider() != nullptr)
                return true;
        for (PegThing* child = thing->first(); child != nullptr; child = child->next())
            if (self(child, self))
                return true;
        return false;
    };
    for (PegThing* child = clickable->first(); child != nullptr; child = child->next())
        if (draws(child, draws))
            return true;
    for (PegThing* under : underWithin(clickable, area))
        if (draws(under, draws))
            return true;
    return false;
}

// The check: follow a walk, then its faults, one a line: "<card>:
// <clickable> says ...".
class CSayCheck {
public:
    CSayCheck(CWordScreen& screen, const CFaceSaid& said, std::function<std::string(PegThing*)> nameOf)
        : mScreen(screen)
        , mSaid(said)
        , mNameOf(std::move(nameOf))
    {
    }

    // The walk's touches followed, with the word check's where one runs.
    void follow(CTouchReach& reach, CWordCheck* words = nullptr)
    {
        if (words != nullptr)
            words->follow(reach);
        reach.setOnTouched([this, words](UIF::CUIFClickable* c) {
            touched(c);
            if (words != nullptr)
                words->paintPressed(c);
        });
    }

    // The clickable painted as it rests, and what shows inside it checked.
    void touched(UIF::CUIFClickable* clickable)
    {
        const PegRect area = clickable->clipRect();
        // One that a panel laid over all of it keeps every touch from is no
        // clickable a user touches.
        if (area.isEmpty() || !pointReaching(PegThing::presentationManager(), clickable))
            return;
        ++mChecked;
        UIF::CUIFWidget::flushDirtyRect();
        mScreen.take();
        UIF::CUIFWidget::addDirtyRect(area);
        UIF::CUIFWidget::flushDirtyRect();
        std::vector<std::string> words;
        std::vector<std::string> initials;
        std::vector<std::string> wrong;
        std::vector<std::string> numbered;
        std::vector<std::string> blank;
        // A model that paints a picture of its own (a design view) shows
        // something, whatever it holds now.
        UIF::CUIFPresentationModel* model = clickable->getPresentationModel();
        bool pictured = model != nullptr && model->getBitmapProvider() != nullptr;
        pictured = pictured || drawnByAModel(clickable, area);
        // Words of its face that a scroll edge cuts: only the rest is judged.
        bool scrolledWords = false;
        for (const SDrawnWords& d : mScreen.take()) {
            if (d.inkDrawn <= 0 || mScreen.inkShowing(d) * 3 < d.inkDrawn)
                continue;
            if (d.picture == nullptr) {
                if (!inside(d.box, area))
                    continue;
                words.push_back("\"" + d.words + "\"");
                if (const std::string why = nameOrCode(d.words, false, mSaid); !why.empty())
                    wrong.push_back("\"" + d.words + "\" is " + why);
                continue;
            }
            const std::string face = CWordScreen::nameOf(d.picture);
            const std::vector<CFaceSaid::SWrit>* writ = face.empty() ? nullptr : mSaid.of(face);
            if (writ == nullptr) {
                // No default face: a drawing its model gives, or a picture
                // of the run folder's own.
                pictured = pictured || inside(d.box, area);
                continue;
            }
            std::string text;
            std::string symbols;
            bool part = false;
            for (const CFaceSaid::SWrit& w : *writ) {
                const PegRect box = w.box.shifted(d.at.x, d.at.y);
                if (w.kind != "pictogram" && w.kind != "initials" && cutByTheScroll(clickable, box))
                    scrolledWords = true;
                if (!inside(box, area) || !shows(d, box))
                    continue;
                if (w.kind == "pictogram") {
                    pictured = true;
                } else if (w.kind == "initials") {
                    symbols += (symbols.empty() ? "" : " ") + w.text;
                } else {
                    text += (text.empty() ? "" : " ") + w.text;
                    part = part || w.kind == "part";
                }
            }
            if (!symbols.empty())
                initials.push_back("\"" + symbols + "\" (" + face + ")");
            if (text.empty()) {
                if (symbols.empty() && inside(d.box, area))
                    blank.push_back(face);
                continue;
            }
            const std::string said = "\"" + text + "\" (" + face + ")";
            words.push_back(said);
            const std::string why = nameOrCode(text, true, mSaid);
            if (why == kNumbered)
                numbered.push_back(text);
            else if (!why.empty())
                wrong.push_back(said + " is " + why);
            else if (part)
                wrong.push_back(said + " is the first of its words, the rest not fitting");
        }
        const std::string card = where(clickable);
        const std::string who = card + mNameOf(clickable);
        if (words.empty() && !pictured) {
            if (!scrolledWords && !waitsToShow(clickable, area))
                mFaults.insert(who + " says nothing" + (initials.empty() ? "" : " but initials " + joined(initials))
                    + (blank.empty() ? "" : " (" + joined(blank) + " write nothing)"));
            return;
        }
        for (const std::string& n : numbered) {
            const std::size_t cut = n.find_last_of(' ');
            SNumbered& series = mSeries[card + n.substr(0, cut)];
            series.numbers.insert(n.substr(cut + 1));
            if (wrong.empty())
                series.faults.push_back(who + " says \"" + n + "\" is " + kNumbered);
        }
        for (const std::string& n : numbered)
            if (!wrong.empty())
                wrong.push_back("\"" + n + "\" is " + kNumbered);
        if (!wrong.empty())
            mFaults.insert(who + " says " + joined(wrong));
    }

    // The faults, one a line: a numbered name where no other number of it
    // shows on the same card among them.
    std::set<std::string> faults() const
    {
        std::set<std::string> out = mFaults;
        for (const auto& [stem, series] : mSeries)
            if (series.numbers.size() < 2)
                out.insert(series.faults.begin(), series.faults.end());
        return out;
    }
    int checked() const { return mChecked; }

private:
    // What a clickable that shows nothing would say waits on what the walk
    // has not reached: a value not published, its own or of a widget or a
    // crumb deck under it, or a scroll that has it mostly out of view.
    static bool waitsToShow(PegThing* clickable, const PegRect& area)
    {
        const std::vector<PegThing*> under = underWithin(clickable, area);
        return valueUnsetNow(clickable) || overADeck(clickable) || scrolledMostlyOut(clickable)
            || std::any_of(under.begin(), under.end(), [](PegThing* t) { return valueUnsetNow(t); });
    }

    // A field inside the clickable (or under it) that shows its model's
    // value, empty now, or a deck that shows no card for its value now: what
    // the clickable says waits on a value the walk does not publish.
    static bool valueUnsetNow(PegThing* thing)
    {
        if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing)) {
            UIF::CUIFPresentationModel* model = widget->getPresentationModel();
            UIF::IUIFTextProvider* value = model != nullptr ? model->getTextProvider() : nullptr;
            if (value != nullptr && (value->getText() == nullptr || *value->getText() == '\0'))
                return true;
            if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget); deck != nullptr && deck->getCurrentCard() == nullptr)
                return true;
        }
        for (PegThing* child = thing->first(); child != nullptr; child = child->next())
            if (valueUnsetNow(child))
                return true;
        return false;
    }

    // Each part once (a picture drawn twice says its words once).
    static std::string joined(const std::vector<std::string>& parts)
    {
        std::string out;
        std::set<std::string> seen;
        for (const std::string& p : parts)
            if (seen.insert(p).second)
                out += (out.empty() ? "" : ", ") + p;
        return out;
    }

    // Its middle lies in the area.
    static bool inside(const PegRect& box, const PegRect& area)
    {
        const PegPoint middle { static_cast<std::int16_t>((box.left + box.right) / 2),
            static_cast<std::int16_t>((box.top + box.bottom) / 2) };
        return area.contains(middle);
    }

    // At least a third of what the picture writes in the box shows.
    bool shows(const SDrawnWords& d, const PegRect& box)
    {
        const PegRect r = box & d.room & mScreen.screenRect();
        if (r.isEmpty())
            return false;
        int ink = 0;
        int shown = 0;
        const std::vector<const SMark*> tints = CWordScreen::tintsOver(d, mScreen.marks());
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const std::uint32_t own = d.picture->row32(y - d.at.y)[x - d.at.x] & 0xFFFFFFu;
                if (own == d.fill)
                    continue;
                ++ink;
                shown += (mScreen.getPixel(x, y) & 0xFFFFFFu) == CWordScreen::tinted(CWordScreen::shownAs(d, own), x, y, tints) ? 1 : 0;
            }
        return ink > 0 && shown * 3 >= ink;
    }

    // The card the clickable is on, by the innermost named card above it.
    std::string where(PegThing* clickable) const
    {
        for (PegThing* t = clickable->parent(); t != nullptr; t = t->parent())
            if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(t->parent()))
                if (deck->getCurrentCard() != nullptr && deck->getCurrentCard()->getWidget() == t) {
                    const std::string name = mNameOf(t);
                    if (name.rfind("an unnamed", 0) != 0 && name.rfind("a part of", 0) != 0)
                        return name + ": ";
                }
        return {};
    }

    CWordScreen& mScreen;
    const CFaceSaid& mSaid;
    std::function<std::string(PegThing*)> mNameOf;
    struct SNumbered {
        std::set<std::string> numbers;
        std::vector<std::string> faults;
    };
    std::set<std::string> mFaults;
    std::map<std::string, SNumbered> mSeries;
    int mChecked = 0;
};

// What the run folder's faces write, as the bake of the word checks listed
// it.
inline const CFaceSaid& bakedSaid()
{
    static const CFaceSaid said(CRunFacesAndFonts::saidTable());
    return said;
}

// A clickable whose Parts give it just the words (or the pictogram) the
// check finds wanting, and where.
struct SSayException {
    const char* clickable;
    const char* reason;
};

// The faults less those of the clickables excepted: none; and the walk
// checked something.
inline void expectSaid(const CSayCheck& check, const std::vector<SSayException>& allowed)
{
    std::set<std::string> faults = check.faults();
    for (auto it = faults.begin(); it != faults.end();) {
        bool known = false;
        for (const SSayException& e : allowed) {
            const std::string who = std::string(e.clickable) + " says ";
            known = known || it->rfind(who, 0) == 0 || it->find(": " + who) != std::string::npos;
        }
        it = known ? faults.erase(it) : std::next(it);
    }
    EXPECT_EQ(describe(faults), "") << "clickables that say nothing, a name or a code";
    EXPECT_GT(check.checked(), 0);
}

// The word walk of a window that also checks what each clickable says.
template <class TFixture> class CSaysFixture : public CWordsFixture<TFixture> {
protected:
    void alsoFollow(CTouchReach& reach, CWordCheck& words) override
    {
        says = std::make_unique<CSayCheck>(*this->words, bakedSaid(), [&reach](PegThing* t) { return reach.nameOf(t); });
        says->follow(reach, &words);
    }
    void afterWalk() override { expectSaid(*says, sayAllowed); }

    std::vector<SSayException> sayAllowed;
    std::unique_ptr<CSayCheck> says;
};

} // namespace UIMRX::test
