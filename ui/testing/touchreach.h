#pragma once

// Whether a touch reaches each clickable of a widget tree: the tree is
// walked card by card (each deck shows each of its cards in turn) and every
// clickable that shows is touched, on a grid of points inside its clip
// rectangle, through the presentation manager's hit test, as the window
// sends a touch. A touch reaches the clickable when the thing the hit test
// gives is the clickable or a part of it with no other clickable between
// (a pointer climbs through plain widgets to the nearest clickable). The
// actions do not run, but where the walk is told to press (setPress) it
// presses each clickable it may, as a touch does: a box the press opens (a
// dialog in front of the screen, modal or not) is ended with each of its
// Close and Cancel buttons in turn, touched through the hit test, and the
// walk goes on from the screen that comes back.

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "ui/uif/cuifdialog.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/testing/textsdrawn.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/iscreenbinder.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace UIMRX::test {

// A clickable no touch inside it reaches, and what takes the touch at its
// centre instead.
struct SCovered {
    std::string clickable;
    std::string cover;
    bool operator<(const SCovered& other) const
    {
        return clickable != other.clickable ? clickable < other.clickable : cover < other.cover;
    }
    bool operator==(const SCovered&) const = default;
};

// A box a press opened and how touching one of its Close or Cancel buttons
// ended it: "ended" (the box went and the screen below it shows again), or
// what was wrong; and what it said as it opened, but on the buttons that end
// it ("?" where the screen does not tell).
struct SBox {
    std::string opener;
    std::string box;
    std::string closer;
    std::string end;
    std::string says = "?";
};

inline void PrintTo(const SBox& b, std::ostream* out)
{
    *out << b.opener << " opens " << b.box << ", " << b.closer << ": " << b.end;
}

struct SReach {
    std::set<SCovered> covered;
    // Clickables touched; those a walk found but never saw shown (hidden
    // by their models, or a card their deck's model cannot choose).
    int touched = 0;
    std::set<std::string> neverShown;
    // Cards shown through a model of the walk's own, their deck's own not
    // choosing them; "deck k" of those not shown even so.
    int forced = 0;
    std::set<std::string> unchosen;
    // Shown stitch views ("...View") whose model gives them nothing to
    // draw.
    std::set<std::string> viewsWithoutModel;
    // The boxes the presses opened, in the order they opened.
    std::vector<SBox> boxes;
};

// A clickable covered on purpose: the cover and why.
struct SException {
    const char* clickable;
    const char* cover;
    const char* reason;
};

inline std::set<SCovered> coversOf(std::initializer_list<SException> exceptions)
{
    std::set<SCovered> out;
    for (const SException& e : exceptions)
        out.insert(SCovered { e.clickable, e.cover });
    return out;
}

inline void PrintTo(const SCovered& c, std::ostream* out) { *out << c.clickable << " under " << c.cover; }

// The table name under which a window built the widget, "none" for none.
template <class Index> std::string tableNameOf(const Index& builtIndex, const PegThing* thing)
{
    if (thing == nullptr)
        return "none";
    for (const auto& [key, widget] : builtIndex)
        if (widget == thing)
            return key;
    return "an unnamed widget";
}

// The clickable a touch at the point reaches through the kit's hit test:
// the thing it gives or the nearest clickable above it; none without one.
inline UIF::CUIFClickable* clickableAt(PegPresentationManager* root, const PegPoint& point)
{
    for (PegThing* t = root->findThingAt(point); t != nullptr; t = t->parent())
        if (auto* clickable = dynamic_cast<UIF::CUIFClickable*>(t))
            return clickable;
    return nullptr;
}

// A point inside the clickable that a touch gives to it: its centre when
// that reaches it, else the first point of a 7 x 7 grid over its visible
// area that does; none when nothing inside it reaches it.
inline std::optional<PegPoint> pointReaching(PegPresentationManager* root, UIF::CUIFClickable* clickable)
{
    const PegRect r = clickable->clipRect();
    if (r.isEmpty())
        return std::nullopt;
    const PegPoint centre { static_cast<std::int16_t>(r.left + r.width() / 2),
        static_cast<std::int16_t>(r.top + r.height() / 2) };
    if (clickableAt(root, centre) == clickable)
        return centre;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const PegPoint p { static_cast<std::int16_t>(r.left + (r.width() - 1) * i / kSteps),
                static_cast<std::int16_t>(r.top + (r.height() - 1) * j / kSteps) };
            if (clickableAt(root, p) == clickable)
                return p;
        }
    return std::nullopt;
}

// The value of the deck's model that shows card k by the deck's selection
// mode.
inline float valueShowing(UIF::CUIFCardDeck* deck, UIF::CUIFValueModel* model, std::size_t k)
{
    const float min = model->getMin();
    const float max = model->getMax();
    const float count = static_cast<float>(deck->getCardCount());
    switch (deck->getSelectionMode()) {
    case UIF::CUIFCardDeck::eByTagOrLast:
        // The last card shows for any value no other card's tag holds.
        if (k + 1 == deck->getCardCount())
            for (float v = min; v <= max; v += 1.0F) {
                bool held = false;
                for (std::size_t c = 0; c + 1 < deck->getCardCount(); ++c)
                    held = held || deck->getCard(c)->getWidget()->getTag() == v;
                if (!held)
                    return v;
            }
        return deck->getCard(k)->getWidget()->getTag();
    case UIF::CUIFCardDeck::eByTag:
        return deck->getCard(k)->getWidget()->getTag();
    case UIF::CUIFCardDeck::eProportional:
        return min + (max - min) * (static_cast<float>(k) + 0.5F) / count;
    default:
        return min + static_cast<float>(k);
    }
}

// The cards to choose for the widget to show, outermost first: for each
// deck above it, the deck and the index of the card that holds it. A card
// not shown is out of its deck's tree, so the decks are found by a walk
// over every card of the tree from its top.
inline std::vector<std::pair<UIF::CUIFCardDeck*, std::size_t>> cardsAbove(PegThing* widget, PegThing* top)
{
    std::map<PegThing*, std::pair<UIF::CUIFCardDeck*, std::size_t>> owner;
    std::function<void(PegThing*)> walk = [&](PegThing* t) {
        if (t == nullptr)
            return;
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(t)) {
            for (std::size_t k = 0; k < deck->getCardCount(); ++k) {
                owner[deck->getCard(k)->getWidget()] = { deck, k };
                walk(deck->getCard(k)->getWidget());
            }
            return;
        }
        for (PegThing* child = t->first(); child != nullptr; child = child->next())
            walk(child);
    };
    walk(top);
    std::vector<std::pair<UIF::CUIFCardDeck*, std::size_t>> out;
    for (PegThing* t = widget; t != nullptr && t != top;) {
        if (auto it = owner.find(t); it != owner.end()) {
            out.insert(out.begin(), it->second);
            t = it->second.first;
        } else {
            t = t->parent();
        }
    }
    return out;
}

// Card k of the deck shown through its model, as the buttons leading to it
// would: a model that holds a state of its own until left (a number entry
// over the list it remembers) is first set to its minimum, as its leave
// button does. Whether the card shows.
inline bool showCard(
    UIF::CUIFCardDeck* deck, UIF::CUIFValueModel* model, std::size_t k, const std::function<void()>& settle)
{
    if (deck->getCurrentCard() == deck->getCard(k))
        return true;
    const float value = valueShowing(deck, model, k);
    model->setValue(value);
    settle();
    if (deck->getCurrentCard() == deck->getCard(k) || value == model->getMin())
        return deck->getCurrentCard() == deck->getCard(k);
    model->setValue(model->getMin());
    settle();
    model->setValue(value);
    settle();
    return deck->getCurrentCard() == deck->getCard(k);
}

// Shows the widget as the buttons leading to it would: each card above it
// chosen through its deck's own model, outermost first, settle run after
// each. The deck whose model does not choose its card, or none.
inline UIF::CUIFCardDeck* reveal(PegThing* widget, PegThing* top, const std::function<void()>& settle)
{
    for (const auto& [deck, k] : cardsAbove(widget, top)) {
        UIF::CUIFValueModel* model = deck->getValueModel();
        if (model == nullptr)
            return deck;
        if (!showCard(deck, model, k, settle))
            return deck;
    }
    return nullptr;
}

// The boxes, one a line, for a failure's message or the log.
inline std::string describe(const std::vector<SBox>& boxes)
{
    std::string out;
    for (const SBox& b : boxes)
        out += "  " + b.opener + " opens " + b.box + ", " + b.closer + ": " + b.end + "\n";
    return out;
}

// The boxes a closer did not end.
inline std::vector<SBox> unended(const std::vector<SBox>& boxes)
{
    std::vector<SBox> out;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(out), [](const SBox& b) { return b.end != "ended"; });
    return out;
}

// The boxes that opened saying nothing, one a line.
inline std::string silent(const std::vector<SBox>& boxes)
{
    std::set<std::string> out;
    for (const SBox& b : boxes)
        if (b.says.empty())
            out.insert("  " + b.opener + " opens " + b.box + ", which says nothing\n");
    std::string lines;
    for (const std::string& line : out)
        lines += line;
    return lines;
}

// The covered clickables, one a line, for a failure's message.
inline std::string describe(const std::set<SCovered>& covered)
{
    std::string out;
    for (const SCovered& c : covered)
        out += "  " + c.clickable + " under " + c.cover + "\n";
    return out;
}

class CTouchReach {
public:
    // names: the built index of the window (name to widget); settle: runs
    // the kit's queue after a card changes; force: cards their deck's model
    // cannot choose are shown through a model of the walk's own (off where
    // those cards' show actions need the state they are made for).
    CTouchReach(PegPresentationManager* root, const std::map<std::string, UIF::CUIFWidget*>& names,
        std::function<void()> settle, bool force = true)
        : mRoot(root)
        , mSettle(std::move(settle))
        , mForce(force)
    {
        for (const auto& [name, widget] : names)
            mNames.emplace(widget, name);
    }

    // A clickable that the cards above it do not show may need a state its
    // screen gives only through a touch (a parent-folder button inside a
    // folder) or show only for a moment (a button that clicks itself soon
    // after it shows): unhide makes that state, or does nothing, and
    // answers how to leave it again once the clickable has been touched
    // (or nothing).
    using Unhide = std::function<std::function<void()>(UIF::CUIFClickable*)>;
    void setUnhide(Unhide unhide) { mUnhide = std::move(unhide); }

    // Run at the walk's start and after each card it shows, and after each
    // clickable it touches (with the clickable still showing): a check of
    // what each state draws.
    void setOnShown(std::function<void()> shown) { mOnShown = std::move(shown); }
    void setOnTouched(std::function<void(UIF::CUIFClickable*)> touched) { mOnTouched = std::move(touched); }
    // Which clickables the walk presses (their name given), asked before
    // each press: those whose press leaves the screen or the window are
    // not. While it presses, the
    // kit queue's wait (a modal box's loop with nothing to do) is the
    // walk's, and it names what any window builds.
    using Press = std::function<bool(const std::string&)>;
    void setPress(Press press) { mPress = std::move(press); }

    SReach walk(UIF::CUIFWidget* top)
    {
        mResult = SReach();
        mSeen.clear();
        mTouched.clear();
        mTop = top;
        if (mOnShown)
            mOnShown();
        if (mPress) {
            IScreenBinder::setBuiltListener(
                [this](const char* name, UIF::CUIFWidget* widget) { mBuilt[widget] = name; });
            PegThing::messageQueue()->setWaitFunction([this] { onModalWait(); });
        }
        visit(top);
        if (mPress) {
            PegThing::messageQueue()->setWaitFunction({});
            IScreenBinder::setBuiltListener({});
        }
        for (const std::string& name : mSeen)
            mResult.neverShown.erase(name);
        return mResult;
    }

    // The clickable a touch at the point reaches, or none.
    UIF::CUIFClickable* reached(const PegPoint& point) const { return clickableAt(mRoot, point); }

    std::string nameOf(PegThing* thing) const
    {
        if (thing == mRoot)
            return "the screen";
        for (PegThing* t = thing; t != nullptr; t = t->parent()) {
            std::string name;
            if (auto it = mNames.find(t); it != mNames.end())
                name = it->second;
            else if (auto built = mBuilt.find(t); built != mBuilt.end())
                name = built->second;
            else if (auto* w = dynamic_cast<UIF::CUIFWidget*>(t); w != nullptr && w->getName() != nullptr)
                name = w->getName();
            if (!name.empty())
                return t == thing ? name : "a part of " + name;
        }
        const PegRect& r = thing->outerRect();
        return "an unnamed widget at " + std::to_string(r.left) + "," + std::to_string(r.top) + " "
            + std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

private:
    static bool onScreen(PegThing* thing)
    {
        for (PegThing* t = thing; t != nullptr; t = t->parent())
            if (!t->isShown() || t->clipRect().isEmpty())
                return false;
        return true;
    }

    // A named view draws what its model gives it.
    static bool drawsThroughAModel(UIF::CUIFWidget* widget)
    {
        const std::string_view name = widget->getName() != nullptr ? widget->getName() : "";
        return name.size() > 4 && name.substr(name.size() - 4) == "View";
    }

    static bool drawsSomething(UIF::CUIFPresentationModel* model)
    {
        return model != nullptr && model->getBitmapProvider() != nullptr;
    }

    static float valueOf(UIF::CUIFCardDeck* deck, UIF::CUIFValueModel* model, std::size_t k)
    {
        return valueShowing(deck, model, k);
    }

    // Card k of the deck shown through its model; false when the model
    // cannot choose it.
    bool choose(UIF::CUIFCardDeck* deck, std::size_t k)
    {
        UIF::CUIFValueModel* model = deck->getValueModel();
        return model != nullptr && showCard(deck, model, k, mSettle);
    }

    // A deck whose model cannot show the card (a read-only state, a value
    // derived from others) shows it through a model of the walk's own for
    // the visit; its own model back afterwards.
    void visitForced(UIF::CUIFCardDeck* deck, std::size_t k)
    {
        UIF::CUIFValueModel* own = deck->getValueModel();
        if (own != nullptr)
            own->addRef();
        auto* forced = new UIF::CUIFDefaultValueModel();
        forced->addRef();
        forced->setMin(0.0F);
        forced->setMax(static_cast<float>(deck->getCardCount()));
        forced->setValue(valueOf(deck, forced, k));
        deck->setValueModel(forced);
        mSettle();
        if (deck->getCurrentCard() == deck->getCard(k)) {
            ++mResult.forced;
            if (mOnShown)
                mOnShown();
            visit(deck->getCard(k)->getWidget());
        } else {
            mResult.unchosen.insert(nameOf(deck) + " " + std::to_string(k));
            neverShownBelow(deck->getCard(k)->getWidget());
        }
        deck->setValueModel(own);
        mSettle();
        forced->release();
        if (own != nullptr)
            own->release();
    }

    void touch(UIF::CUIFClickable* clickable)
    {
        const PegRect r = clickable->clipRect();
        ++mResult.touched;
        if (pointReaching(mRoot, clickable))
            return;
        const PegPoint centre { static_cast<std::int16_t>(r.left + r.width() / 2),
            static_cast<std::int16_t>(r.top + r.height() / 2) };
        mResult.covered.insert(SCovered { nameOf(clickable), nameOf(mRoot->findThingAt(centre)) });
    }

    void visit(UIF::CUIFWidget* widget)
    {
        if (widget == nullptr)
            return;
        if (drawsThroughAModel(widget) && onScreen(widget) && !drawsSomething(widget->getPresentationModel()))
            mResult.viewsWithoutModel.insert(nameOf(widget));
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
        if (clickable != nullptr) {
            // A card's show can change the cards above it (a screen that
            // moves on by itself): those chosen again first.
            if (!onScreen(clickable) && mTouched.count(clickable) == 0)
                reveal(clickable, mTop, mSettle);
            std::function<void()> leave;
            if (!onScreen(clickable) && mTouched.count(clickable) == 0 && mUnhide)
                leave = mUnhide(clickable);
            if (onScreen(clickable) && mTouched.insert(clickable).second) {
                mSeen.insert(nameOf(clickable));
                touch(clickable);
                if (mOnTouched)
                    mOnTouched(clickable);
                // One the walk unhid is not pressed: its leave undoes the
                // state it was unhidden in.
                if (mPress && !leave && mPress(nameOf(clickable)))
                    pressForBoxes(clickable);
            } else if (!onScreen(clickable)) {
                mResult.neverShown.insert(nameOf(clickable));
            }
            if (leave)
                leave();
        }
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget)) {
            UIF::CUIFValueModel* model = deck->getValueModel();
            const float before = model != nullptr ? model->getValue() : 0.0F;
            for (std::size_t k = 0; k < deck->getCardCount(); ++k) {
                // The previous card's show may have moved the screen on.
                if (!onScreen(deck))
                    reveal(deck, mTop, mSettle);
                if (choose(deck, k)) {
                    if (mOnShown)
                        mOnShown();
                    visit(deck->getCard(k)->getWidget());
                } else if (mForce) {
                    visitForced(deck, k);
                } else {
                    mResult.unchosen.insert(nameOf(deck) + " " + std::to_string(k));
                    neverShownBelow(deck->getCard(k)->getWidget());
                }
            }
            // The deck's own state back, for its siblings' visits: a card
            // left chosen may move its screen on (a save screen's saved
            // entry, which leaves it).
            if (model != nullptr && model == deck->getValueModel() && model->getValue() != before) {
                model->setValue(before);
                mSettle();
            }
            return;
        }
        std::vector<UIF::CUIFWidget*> children;
        for (PegThing* child = widget->first(); child != nullptr; child = child->next())
            if (auto* w = dynamic_cast<UIF::CUIFWidget*>(child))
                children.push_back(w);
        for (UIF::CUIFWidget* child : children)
            visit(child);
    }

    // The dialogs in front of the screen, front-most first.
    std::vector<PegThing*> dialogs() const
    {
        std::vector<PegThing*> out;
        for (PegThing* t = mRoot->first(); t != nullptr && t->hasStatus(UIF::CUIFDialog::kDialogLayer); t = t->next())
            out.push_back(t);
        return out;
    }

    // The window's tree shows on the screen, none of the dialogs left in
    // front of it hiding it.
    bool screenShows() const
    {
        for (PegThing* t = mTop; t != nullptr && t != mRoot; t = t->parent())
            if (!t->isShown())
                return false;
        return true;
    }

    static bool isCloser(const std::string& name)
    {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find("close") != std::string::npos || lower.find("cancel") != std::string::npos || lower == "esc";
    }

    // The Close and Cancel buttons a touch reaches in the box, by name,
    // each name once.
    std::vector<std::pair<std::string, PegPoint>> closersOf(PegThing* box) const
    {
        std::vector<std::pair<std::string, PegPoint>> out;
        std::set<std::string> names;
        std::function<void(PegThing*)> find = [&](PegThing* t) {
            for (PegThing* child = t->first(); child != nullptr; child = child->next()) {
                if (auto* c = dynamic_cast<UIF::CUIFClickable*>(child); c != nullptr && onScreen(c)) {
                    const std::string name = nameOf(c);
                    if (isCloser(name) && names.insert(name).second)
                        if (std::optional<PegPoint> at = pointReaching(mRoot, c))
                            out.emplace_back(name, *at);
                }
                find(child);
            }
        };
        find(box);
        return out;
    }

    std::string boxName(PegThing* box) const
    {
        auto* dialog = dynamic_cast<UIF::CUIFDialog*>(box);
        PegThing* content = dialog != nullptr && dialog->getContent() != nullptr ? dialog->getContent() : box;
        // Its page: the card its first deck shows (a message box's type).
        std::string page;
        std::function<void(PegThing*)> find = [&](PegThing* t) {
            for (PegThing* child = t->first(); child != nullptr && page.empty(); child = child->next()) {
                if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(child)) {
                    if (deck->getCurrentCard() != nullptr)
                        page = " " + nameOf(deck->getCurrentCard()->getWidget());
                    return;
                }
                find(child);
            }
        };
        find(content);
        return nameOf(content) + page + (dialog != nullptr && dialog->isModal() ? " (modal)" : "");
    }

    // What the box says but on the buttons that end it, painted as it
    // shows: its texts, else "a picture" where a part of it other than its
    // body draws one; "?" where the screen does not keep what it drew, or
    // no picture drew at all.
    std::string saysOf(PegThing* box) const
    {
        auto* drawn = dynamic_cast<UIF::test::ITextsDrawn*>(PegThing::screen());
        if (drawn == nullptr)
            return "?";
        auto* dialog = dynamic_cast<UIF::CUIFDialog*>(box);
        PegThing* body = dialog != nullptr && dialog->getContent() != nullptr ? dialog->getContent() : box;
        UIF::CUIFWidget::flushDirtyRect();
        drawn->keep(true);
        UIF::CUIFWidget::addDirtyRect(box->clipRect());
        UIF::CUIFWidget::flushDirtyRect();
        drawn->keep(false);
        // Inside the box, and on none of its closing buttons.
        const auto said = [&](PegThing* thing) {
            bool onCloser = false;
            for (PegThing* t = thing; t != nullptr; t = t->parent()) {
                if (auto* c = dynamic_cast<UIF::CUIFClickable*>(t)) {
                    const std::string name = nameOf(c);
                    onCloser = onCloser || isCloser(name) || name.find("confirm") != std::string::npos
                        || name.find("Confirm") != std::string::npos || name == "ok";
                }
                if (t == box)
                    return !onCloser;
            }
            return false;
        };
        std::string out;
        for (const auto& [thing, text] : drawn->takeTexts())
            if (text.find_first_not_of(" \n") != std::string::npos && said(thing))
                out += (out.empty() ? "" : " ") + text;
        const std::vector<PegThing*> pictures = drawn->takePictures();
        for (PegThing* thing : pictures)
            if (out.empty() && thing != box && thing != body && said(thing))
                out = "a picture";
        // A run without pictures cannot tell what a box's pictures say.
        return out.empty() && pictures.empty() ? "?" : out;
    }

    static void pressAt(const PegPoint& at)
    {
        PegMessageQueue* queue = PegThing::messageQueue();
        for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
            PegMessage m(type);
            m.point = at;
            m.data = type == PegMessage::pointerDown ? 1 : 0;
            queue->push(m);
        }
    }

    // Runs what the queue holds, as the kit's loop does (inside a modal
    // box's loop that loop runs it).
    void dispatchAll()
    {
        PegMessageQueue* queue = PegThing::messageQueue();
        PegMessage next;
        while (!queue->isEmpty()) {
            queue->pop(next);
            mRoot->dispatch(next);
        }
    }

    // A modal box's loop waits with nothing to do: the box gets the touch
    // on its closer of this round; a box that waits again after it, or a
    // box opened again, is closed by the walk and the fault kept.
    void onModalWait()
    {
        PegThing* front = mRoot->first();
        if (front == nullptr || !front->hasStatus(UIF::CUIFDialog::kDialogLayer)) {
            // A modal box behind the screen: no touch reaches it.
            PegThing* hidden = nullptr;
            for (PegThing* t = mRoot->first(); t != nullptr && hidden == nullptr; t = t->next())
                if (auto* d = dynamic_cast<UIF::CUIFDialog*>(t); d != nullptr && d->isModal())
                    hidden = d;
            mResult.boxes.push_back({ mOpener, hidden != nullptr ? boxName(hidden) : "a loop with no box", "none",
                "waits behind the screen" });
            if (hidden != nullptr)
                PegThing::messageQueue()->push(PegMessage(PegMessage::close, hidden));
            return;
        }
        if (front == mModal) {
            mResult.boxes.back().end = "stays open";
            PegThing::messageQueue()->push(PegMessage(PegMessage::close, front));
            return;
        }
        if (mModal != nullptr) {
            mResult.boxes.push_back({ mOpener, boxName(front), mResult.boxes.back().closer, "opens again" });
            mModal = front;
            PegThing::messageQueue()->push(PegMessage(PegMessage::close, front));
            return;
        }
        mModal = front;
        openedBox(front);
    }

    // The box in front opened: its closer of this round touched (the
    // touch queued), or the box closed by the walk when it has none.
    void openedBox(PegThing* box)
    {
        const auto closers = closersOf(box);
        mClosers = std::max<std::size_t>(mClosers, closers.size());
        if (closers.size() <= mRound) {
            mResult.boxes.push_back(
                { mOpener, boxName(box), "none", "has no Close or Cancel a touch reaches", saysOf(box) });
            PegThing::messageQueue()->push(PegMessage(PegMessage::close, box));
            return;
        }
        mResult.boxes.push_back({ mOpener, boxName(box), closers[mRound].first, "ended", saysOf(box) });
        pressAt(closers[mRound].second);
    }

    // Pressed as a touch does; a box it opens is ended by each of its
    // closers in turn, the clickable pressed again for each.
    void pressForBoxes(UIF::CUIFClickable* clickable)
    {
        const std::optional<PegPoint> at = pointReaching(mRoot, clickable);
        if (!at)
            return;
        mOpener = nameOf(clickable);
        mClosers = 0;
        const std::vector<PegThing*> first = dialogs();
        for (mRound = 0; mRound == 0 || mRound < mClosers; ++mRound) {
            // What the box's end did may have moved the screen on.
            if (mRound > 0 && !onScreen(clickable))
                reveal(clickable, mTop, mSettle);
            // A box back with no press: its end or the screen shown again
            // opened it anew.
            if (mRound > 0 && dialogs() != first) {
                for (PegThing* d : dialogs())
                    if (std::find(first.begin(), first.end(), d) == first.end()) {
                        mResult.boxes.push_back({ mOpener, boxName(d), mResult.boxes.back().closer, "opens again" });
                        d->message(PegMessage(PegMessage::close, d));
                    }
                mSettle();
                return;
            }
            if (mRound > 0 && (!onScreen(clickable) || clickableAt(mRoot, *at) != clickable || !mPress(mOpener)))
                return;
            const std::vector<PegThing*> before = dialogs();
            const std::size_t kept = mResult.boxes.size();
            mModal = nullptr;
            pressAt(*at);
            dispatchAll();
            mSettle();
            std::vector<PegThing*> opened;
            for (PegThing* d : dialogs())
                if (std::find(before.begin(), before.end(), d) == before.end())
                    opened.push_back(d);
            if (mModal == nullptr && !opened.empty()) {
                // A box that stays open without a loop of its own.
                PegThing* box = opened.front();
                openedBox(box);
                dispatchAll();
                mSettle();
                std::vector<PegThing*> left;
                for (PegThing* d : dialogs())
                    if (std::find(before.begin(), before.end(), d) == before.end())
                        left.push_back(d);
                if (std::find(left.begin(), left.end(), box) != left.end()) {
                    if (mResult.boxes.back().end == "ended")
                        mResult.boxes.back().end = "stays open";
                    box->message(PegMessage(PegMessage::close, box));
                    mSettle();
                } else if (!left.empty()) {
                    mResult.boxes.back().end = "opens again";
                    for (PegThing* d : left)
                        d->message(PegMessage(PegMessage::close, d));
                    mSettle();
                }
            } else if (mModal != nullptr && dialogs().size() > before.size()) {
                mResult.boxes.push_back(
                    { mOpener, boxName(dialogs().front()), mResult.boxes.back().closer, "opens again" });
                for (PegThing* d : dialogs())
                    if (std::find(before.begin(), before.end(), d) == before.end())
                        d->message(PegMessage(PegMessage::close, d));
                mSettle();
            }
            if (mResult.boxes.size() == kept)
                return;
            if (mResult.boxes.back().end == "ended" && !screenShows())
                mResult.boxes.back().end = "the screen below stays hidden";
        }
    }

    void neverShownBelow(UIF::CUIFWidget* widget)
    {
        if (widget == nullptr)
            return;
        if (dynamic_cast<UIF::CUIFClickable*>(widget) != nullptr)
            mResult.neverShown.insert(nameOf(widget));
        for (PegThing* child = widget->first(); child != nullptr; child = child->next())
            neverShownBelow(dynamic_cast<UIF::CUIFWidget*>(child));
    }

    PegPresentationManager* mRoot;
    std::function<void()> mSettle;
    Unhide mUnhide;
    std::function<void()> mOnShown;
    std::function<void(UIF::CUIFClickable*)> mOnTouched;
    bool mForce;
    PegThing* mTop = nullptr;
    std::map<PegThing*, std::string> mNames;
    SReach mResult;
    std::set<UIF::CUIFClickable*> mTouched;
    std::set<std::string> mSeen;
    Press mPress;
    // The names of what windows built while the walk pressed.
    std::map<PegThing*, std::string> mBuilt;
    // The press under way: its clickable, its round (which closer), the
    // most closers its box showed, the modal box its loop showed.
    std::string mOpener;
    std::size_t mRound = 0;
    std::size_t mClosers = 0;
    PegThing* mModal = nullptr;
};

} // namespace UIMRX::test
