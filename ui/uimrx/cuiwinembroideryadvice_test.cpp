// The embroidery tutorial and advice screens over the real embroidery
// sub-application: the tutorial's hourglass, histories, knobs and close;
// the advice lists, crumbs, summary rows and detail pages over advice
// entries of the test, and the mode changes that leave the advice.
#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cvariant.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebysolvaro.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace UIMRX {
namespace {

    // A log of one message type: it receives M and keeps the text that the function given to it
    // makes of each message. It belongs to the thread it is created on, which is why the fixture
    // makes, reads and destroys it on the peer.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // An advice entry of the test: its kind, label, breadcrumb number,
    // children and parameters (a text, or a value); applying it is written
    // down.
    class CEntry : public UICEby::CUICEbyGenericValue {
    public:
        using TParameters = std::map<std::int32_t, std::variant<std::int32_t, std::string>>;
        // The list that apply() writes to is borrowed and must outlive the entry. The children are
        // given as plain pointers, and the entry takes a reference of its own on each.
        CEntry(std::string type, const std::string& label, std::int32_t crumb, std::vector<std::string>* applied,
            TParameters parameters = {}, std::vector<CEntry*> children = {})
            : CUICEbyGenericValue(nullptr, nullptr, nullptr)
            , mType(std::move(type))
            , mApplied(applied)
            , mValues(std::move(parameters))
        {
            mLabel = label;
            // The crumb is held by a reference that the destructor drops, so each entry has
            // exactly one breadcrumb object for its whole life.
            UIF::assignReference(mCrumb, new UICEby::CUICEbySolvaroBreadCrumb(crumb));
            for (CEntry* child : children) {
                // Paired with the release in the destructor. This is what keeps a fabric alive
                // once its technique has it, while the fixture's list holds bare pointers.
                child->addRef();
                mChildren.push_back(child);
            }
        }
        // Gives back the references taken in the constructor, the crumb's and one per child. A
        // child that nothing else holds goes with its parent.
        ~CEntry() override
        {
            UIF::dropReference(mCrumb);
            for (CEntry* child : mChildren)
                child->release();
        }
        // The pointer leads into the entry's own string and is good only as long as the entry
        // lives.
        const char* getTypeName() const override { return mType.c_str(); }
        UICEby::CUICEbySolvaroBreadCrumb* getBreadCrumb() override { return mCrumb; }
        std::vector<UICEby::CUICEbyGenericValue*> getChildren() override
        {
            // The braces reach the range constructor, as iterators are not pointers to an entry,
            // and each pointer converts to the base type on the way. No references are added for
            // the caller.
            return { mChildren.begin(), mChildren.end() };
        }
        // An id the entry does not have gives an empty pointer, which is how an advice without
        // that recommendation looks to the adapters. A known id gives a new parameter object on
        // each call, so callers cannot compare parameters by address.
        PARI::CParameterPtr getParameter(std::int32_t id) override
        {
            auto found = mValues.find(id);
            if (found == mValues.end())
                return {};
            // The alternative held decides the variant's type: a text such as "Rayon 40" becomes a
            // string variant, and the 1 of id 785 an integer one.
            auto* value = std::holds_alternative<std::string>(found->second)
                ? new PARI::CVariant(std::get<std::string>(found->second))
                : new PARI::CVariant(std::get<std::int32_t>(found->second));
            return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
        }
        // Writes down the label instead of changing any parameter, so a test can tell which entry
        // was applied and how many times.
        void apply() override { mApplied->push_back(mLabel); }

    private:
        std::string mType;
        // Borrowed from the fixture, which all entries of a test share, so the order in the list
        // is the order of the applies.
        std::vector<std::string>* mApplied;
        TParameters mValues;
        // Each pointer here carries one reference, released in the destructor.
        std::vector<CEntry*> mChildren;
        UICEby::CUICEbySolvaroBreadCrumb* mCrumb = nullptr;
    };

    // Turns a literal into a std::string, so that it stands in the parameter map as the text
    // alternative beside the plain integers.
    std::string text(const char* value) { return value; }

    // Every recommendation of the summary, with its detail pages' names.
    CEntry::TParameters fullAdvice()
    {
        // Texts for the rows that show one, and 1 for the recommendations that are plain values.
        // Together with the pages added below, this makes every row and every more button of the
        // summary show.
        CEntry::TParameters all = { { 530, text("Rayon 40") }, { 531, text("Foot 26") }, { 538, text("90/14") },
            { 789, text("Bobbin fill") }, { 798, text("Tear-away") }, { 797, text("Cut-away") }, { 785, 1 },
            { 786, 1 }, { 787, 1 }, { 788, 1 }, { 811, 1 } };
        // The page parameters are named after their own ids: 540 reads "page540", which the detail
        // panel then loads as "page540.htm". A panel bound to the wrong id therefore shows up by
        // its page name.
        for (std::int32_t page : { 539, 540, 541, 790, 799, 800, 794, 795, 792, 812, 793 })
            all.emplace(page, "page" + std::to_string(page));
        return all;
    }

    // Runs the advice and tutorial screens on the real application, with touches through the hit
    // test and with recorders for knobs, applied entries and mode changes. A test calls start()
    // before openAdvice(), record() before it asks for mode changes, and makes the knob recorder
    // before start() if it reads the knob log.
    class UIMRXEmbroideryAdvice : public test::CEmbroideryWindowFixture {
    protected:
        UICEby::CUICEbySolvaroControl* advice() const { return window->getSolvaroControl(); }
        // nullptr when the name is not built or is not a list.
        UIF::CUIFList* list(const std::string& name) const { return dynamic_cast<UIF::CUIFList*>(built(name)); }
        // Touches one item of a list as a finger would, with a press and a release at its centre.
        // The item must be on the screen and uncovered: the hit test has to find this very button,
        // or the touch ends there without sending anything. That failure ends only this helper,
        // and the test goes on.
        void touch(const std::string& name, std::int32_t clone)
        {
            // The item count is not checked here; an index without a clickable button fails at the
            // next line.
            auto* item = dynamic_cast<UIF::CUIFClickable*>(list(name)->getItemButton(clone));
            ASSERT_NE(item, nullptr) << name << " " << clone;
            // At its centre, through the kit's hit test.
            const PegPoint at = centreOf(*item);
            ASSERT_EQ(test::clickableAt(root, at), item) << name << " " << clone;
            touchAt(at, PegMessage::pointerDown);
            touchAt(at, PegMessage::pointerUp);
        }
        UIF::CUIFHTMLPanel* html(const std::string& name) const
        {
            return dynamic_cast<UIF::CUIFHTMLPanel*>(built(name));
        }
        // Left, top, width and height relative to the parent. The rectangles include their last
        // pixel, so the size needs the one added: an item from 45 to 144 is 100 wide.
        static std::vector<int> placeOf(PegThing* w)
        {
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
        // The techniques (the first with three fabrics, the last with a
        // preset fabric) and the advice screens shown.
        void openAdvice(std::size_t techniques = 6)
        {
            // The fabric of the last technique, with every recommendation. Its crumb number 11 is
            // the one that has an empty card, so the fabric crumb shows no icon.
            auto* preset = new CEntry("EbyFabric", "No Fabric", 11, &applied, fullAdvice());
            // Jeans alone has recommendations. Felt and Towelling have no parameters, so choosing
            // one of them leaves the summary's optional rows empty.
            fabrics = { new CEntry("EbyFabric", "Jeans", 1, &applied, fullAdvice()),
                new CEntry("EbyFabric", "Felt", 2, &applied), new CEntry("EbyFabric", "Towelling", 13, &applied) };
            std::vector<UICEby::CUICEbyGenericValue*> all;
            // Breadcrumb numbers of the techniques, used in turn and again from the start after
            // six, so T0 has 4 and T5 has 7.
            const std::int32_t crumbs[] = { 4, 3, 9, 2, 5, 7 };
            for (std::size_t t = 0; t < techniques; ++t) {
                std::vector<CEntry*> children;
                // The first technique gets the three fabrics and the last one the preset. Those
                // between have no children. With 40 techniques these are T0 and T39.
                if (t == 0)
                    children = fabrics;
                else if (t == techniques - 1)
                    children = { preset };
                all.push_back(new CEntry("EbyTechnic", "T" + std::to_string(t), crumbs[t % 6], &applied, {}, children));
            }
            // The list is filled before the sub-mode brings up the advice card, so the screen
            // shows with its items in place.
            advice()->getTechnicList()->setItems(all);
            window->getModelSYMSubMode()->setSubMode(214);
            drain();
        }
        // "(none)" stands for a missing provider or a null text, so it can be told from a label
        // that shows the empty text. The widget must exist and have a presentation model.
        std::string textOf(const std::string& name) const
        {
            UIF::IUIFTextProvider* provider = built(name)->getPresentationModel()->getTextProvider();
            return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "(none)";
        }
        // The selection's adapter for a parameter. It stays the same object when another advice is
        // chosen, so tests compare it with what a widget is bound to.
        UIF::CUIFPresentationModel* parameter(std::int32_t id) const
        {
            return advice()->getSelection()->getParamAdapter(id);
        }
        // Each knob's pushes less its pops in the knob log.
        std::map<std::string, int> unbalanced() const
        {
            // Counts by the push's full text. "push 2 value 0/40" adds one under that text, and a
            // pop entry that ends in " of push 2 value 0/40" takes one off the same key. An entry
            // of another form is counted under "bare".
            std::map<std::string, int> open;
            for (const std::string& entry : knobs->log) {
                if (entry.rfind("push ", 0) == 0)
                    ++open[entry];
                else if (entry.rfind("pop ", 0) == 0 && entry.find(" of ") != std::string::npos)
                    --open[entry.substr(entry.find(" of ") + 4)];
                else
                    ++open["bare " + entry];
            }
            // Entries that came out even are removed, so a balanced log gives an empty map. A push
            // left open stays with a positive count and a pop too many with a negative one.
            for (auto it = open.begin(); it != open.end();)
                it = it->second == 0 ? open.erase(it) : std::next(it);
            return open;
        }
        // The mode changes recorded on the peer since the last call.
        std::vector<std::string> modeChanges()
        {
            std::vector<std::string> out;
            // The recorders live on the peer's thread, so they are read there. The result lists
            // the system mode changes first and the returns to the previous run mode after them,
            // not in the order they arrived across the two kinds. record() must have run before.
            runOn(peer, [&] {
                out = modes->take();
                for (std::string& previous : previousModes->take())
                    out.push_back(previous);
            });
            return out;
        }
        // Starts both recorders on the peer thread. It has to run before the presses it is to
        // catch, as earlier messages are not recorded.
        void record()
        {
            runOn(peer, [&] {
                // A change to run mode 1 with sub-mode 0 is logged as "mode 1,0".
                modes = std::make_unique<CRecorder<MACI::CMsgMACChangeSystemMode>>([](const auto& m) {
                    return "mode " + std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode);
                });
                previousModes = std::make_unique<CRecorder<MACI::CMsgMACChangeToPreviousRunMode>>(
                    [](const auto&) { return std::string("previous run mode"); });
            });
        }
        // The recorders have to go on the thread that made them, and before the base class takes
        // down what they run on. For a test that did not call record() the resets do nothing.
        void TearDown() override
        {
            runOn(peer, [&] {
                modes.reset();
                previousModes.reset();
            });
            CEmbroideryWindowFixture::TearDown();
        }

        // Null unless a test makes it. unbalanced() reads its log without a check.
        std::unique_ptr<test::CKnobApp> knobs;
        // The labels of the applied entries in order. The entries keep a pointer to this list.
        std::vector<std::string> applied;
        // Jeans, Felt and Towelling by index after openAdvice(). The pointers carry no reference:
        // the first technique holds the fabrics, so they are good only as long as it lives.
        std::vector<CEntry*> fabrics;
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeSystemMode>> modes;
        std::unique_ptr<CRecorder<MACI::CMsgMACChangeToPreviousRunMode>> previousModes;
    };

    // Whether a widget carries a look: the same states, border styles and
    // bitmap providers as a panel given that look.
    ::testing::AssertionResult hasLook(UIF::CUIFWidget* widget, std::int32_t look)
    {
        // The size does not matter, as only the look's parts are compared. Going through
        // applyLook() keeps this check in step with the generated looks.
        UIF::CUIFPanel reference(0, 0, 10, 10);
        applyLook(&reference, look);
        auto provider = [](UIF::CUIFBitmapDescriptor* d) { return d != nullptr ? d->getProvider() : nullptr; };
        // All ten states are compared, including those the look leaves out: an aspect that only
        // one of the two panels has is a difference too.
        for (std::int32_t state = 0; state <= 9; ++state) {
            UIF::CUIFVisualAspect* a = widget->findVisualAspect(state);
            UIF::CUIFVisualAspect* b = reference.findVisualAspect(state);
            if ((a == nullptr) != (b == nullptr))
                return ::testing::AssertionFailure() << "state " << state;
            // Bitmaps are compared by provider, not by descriptor, because each panel has its own
            // descriptors for the same picture. A missing bitmap counts as a null provider.
            if (a != nullptr
                && (a->getBorderStyle() != b->getBorderStyle()
                    || provider(a->findBackgroundBitmap()) != provider(b->findBackgroundBitmap())
                    || provider(a->findIconBitmap()) != provider(b->findIconBitmap())))
                return ::testing::AssertionFailure() << "state " << state << " differs";
        }
        return ::testing::AssertionSuccess();
    }

    TEST_F(UIMRXEmbroideryAdvice, TheTutorialPassesTheHourglassOnceAndEachCloseClearsTheFlag)
    {
        onUi([&] {
            // Made before the start so that the pushes of the first shown page are already in its
            // log.
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
            UICEby::CUICEbyControl* control = window->getControl();
            for (const char* close : { "hourglassClose", "helpClose" }) {
                SCOPED_TRACE(close);
                auto* button = dynamic_cast<UIF::CUIFClickable*>(built(close));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->getStyle(), 0) << "acts on release";
                EXPECT_STREQ(button->getHelpId(), "w0266");
            }
            // Round 0 closes on the hourglass page and the other nine on the help page, so both
            // ways out are taken, and a knob push left behind in one round would show in the next.
            for (int round = 0; round < 10; ++round) {
                SCOPED_TRACE(round);
                control->getTutorialModel()->setValue(1);
                drain();
                ASSERT_TRUE(control->isTutorialActive());
                EXPECT_EQ(showing("tutorialDeck"), "tutorialCard");
                EXPECT_EQ(showing("tutorialPageDeck"), "hourglassPage");
                // The tutorial turns by steps, not by page length: knob 1 moves 20 and knob 2
                // moves 40, the second number of each entry.
                EXPECT_EQ(knobs->log.back(), "push 2 value 0/40");
                if (round == 0) {
                    // The hourglass card's own close ends the tutorial too.
                    press("hourglassClose");
                } else {
                    // One tick ends the hourglass and brings the help page. The five ticks after
                    // it show that the change happens once and does not run in a circle.
                    ticks(1);
                    EXPECT_EQ(showing("tutorialPageDeck"), "helpPage");
                    ticks(5);
                    EXPECT_EQ(showing("tutorialPageDeck"), "helpPage") << "no wrap back to the hourglass";
                    // The newest two entries are the pushes of both knobs, so no pop has followed
                    // them: the knobs still belong to the open page.
                    EXPECT_EQ(std::vector<std::string>(knobs->log.end() - 2, knobs->log.end()),
                        (std::vector<std::string> { "push 1 value 0/20", "push 2 value 0/40" }));
                    press("helpClose");
                }
                // A close clears the flag in the control itself, so the next round's write of 1 is
                // a real change and opens the tutorial again.
                EXPECT_FALSE(control->isTutorialActive());
                EXPECT_EQ(showing("tutorialDeck"), "normalCard");
                EXPECT_EQ(unbalanced(), (std::map<std::string, int> {})) << "every push popped by its own pop";
            }
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, TheTutorialPanelsKeepSeparateHistoriesStepAndRepeat)
    {
        onUi([&] {
            start();
            UIF::CUIFHTMLPanel* first = html("hourglassHelp");
            UIF::CUIFHTMLPanel* second = html("tutorialHelp");
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(first->getCurrentPageName(), "sewing.htm");
            EXPECT_EQ(second->getCurrentPageName(), "sewing.htm");
            for (const char* name : { "hourglassBack", "hourglassForward", "helpBack", "helpForward" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(name))->getRepeatMode(), 1) << name;
            EXPECT_EQ(placeOf(built("helpBack")), (std::vector { 715, 395, 70, 70 }));
            EXPECT_EQ(placeOf(built("helpForward")), (std::vector { 715, 320, 70, 70 }));
            window->getControl()->getTutorialModel()->setValue(1);
            // The help page's buttons can be pressed only once it has replaced the hourglass page.
            ticks(1);
            // The name is given without an ending and ".htm" is added to it. The panel notes the
            // page in its own history, which the other panel, starting on the same page, must not
            // share.
            second->loadPage("t155", true);
            EXPECT_EQ(second->getHistory(), (std::vector<std::string> { "sewing.htm", "t155.htm" }));
            EXPECT_EQ(first->getHistory(), (std::vector<std::string> { "sewing.htm" }));
            // Back and forward move within the two pages of the history without adding to it, so
            // forward finds t155 again.
            press("helpBack");
            EXPECT_EQ(second->getCurrentPageName(), "sewing.htm");
            press("helpForward");
            EXPECT_EQ(second->getCurrentPageName(), "t155.htm");
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, TheListsLayOutTheirClonesAndATouchChoosesAndLeadsOn)
    {
        record();
        onUi([&] {
            start();
            openAdvice();
            EXPECT_EQ(showing("modeDeck"), "adviceCard");
            EXPECT_EQ(showing("adviceViewDeck"), "techniqueCard");
            UIF::CUIFList* techniques = list("techniqueList");
            ASSERT_EQ(techniques->getItemCount(), 6);
            // Six columns of 100 starting at 45: the last item is at 45 + 500 = 545 and ends at
            // 644.
            for (std::int32_t i = 0; i < 6; ++i)
                EXPECT_EQ(placeOf(techniques->getItemButton(i)), (std::vector { 45 + 100 * i, 15, 100, 100 })) << i;
            // One touch does two things: it sets the list's value to the item's index and moves on
            // to the fabrics of that technique.
            touch("techniqueList", 0);
            EXPECT_EQ(advice()->getTechnicList()->getValue(), 0.0F);
            EXPECT_EQ(showing("adviceViewDeck"), "fabricCard");
            EXPECT_EQ(showing("fabricTechniqueIcons"), "fabricTechniqueFolder");
            UIF::CUIFList* fabricList = list("fabricList");
            ASSERT_EQ(fabricList->getItemCount(), 3);
            // The fabric items are 173 apart and 195 wide, so neighbours overlap by 22, and the
            // first begins 10 left of its parent. Their centres lie outside the overlaps, so
            // touch() finds the right one.
            const int xs[] = { -10, 163, 336 };
            for (std::int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(placeOf(fabricList->getItemButton(i)), (std::vector { xs[i], 7, 195, 100 })) << i;
            // Back to the techniques: the choice and its crumb stay.
            press("fabricStart");
            EXPECT_EQ(showing("adviceViewDeck"), "techniqueCard");
            EXPECT_EQ(advice()->getTechnicList()->getValue(), 0.0F);
            EXPECT_EQ(showing("fabricTechniqueIcons"), "fabricTechniqueFolder");
            // Choosing the technique that is already chosen must still lead on to its fabrics,
            // although the list's value does not change.
            touch("techniqueList", 0);
            // Item 1 is Felt, whose crumb number 2 picks the felt icon on the summary.
            touch("fabricList", 1);
            EXPECT_EQ(showing("adviceViewDeck"), "adviceResultCard");
            EXPECT_EQ(showing("adviceResultDeck"), "summaryCard");
            EXPECT_EQ(showing("summaryFabricIcons"), "summaryFabricFelt");
            press("summaryTechnique");
            EXPECT_EQ(showing("adviceViewDeck"), "fabricCard");
            // A technique with a preset fabric goes straight to the result.
            press("fabricStart");
            // T5 has the preset as its one child, so the fabric list is passed over and the result
            // shows at once.
            touch("techniqueList", 5);
            EXPECT_EQ(showing("adviceViewDeck"), "adviceResultCard");
            EXPECT_EQ(showing("summaryFabricIcons"), "-") << "the preset fabric's crumb: the empty card, no icon";
            // Leaving from either list returns to the run mode before.
            press("summaryTechnique");
            for (const char* leave : { "fabricLeave", "techniqueLeave" }) {
                auto* button = dynamic_cast<UIF::CUIFClickable*>(built(leave));
                EXPECT_EQ(button->getStyle() & UIF::CUIFClickable::kStyleFireOnPress, 0) << leave;
                EXPECT_EQ(placeOf(button), (std::vector { 733, 0, 67, 69 })) << leave;
                // The press sends a mode change but the advice screen stays up here, so the loop
                // can go on to the second button. After the fabric list's button it first has to
                // return to the techniques.
                press(leave);
                if (showing("adviceViewDeck") == "fabricCard")
                    press("fabricStart");
            }
            for (const char* name : { "techniqueCard", "fabricCard" })
                EXPECT_EQ(built(name)->getTag(), 214.0F) << name;
            EXPECT_TRUE(hasLook(built("techniqueStart"), styleEby433));
        });
        // One message per leave button, and no change to a fixed mode.
        EXPECT_EQ(modeChanges(), (std::vector<std::string> { "previous run mode", "previous run mode" }));
    }

    // The list clones one button per technique; the rows past its area are
    // clipped, as no scroll buttons are given to it.
    TEST_F(UIMRXEmbroideryAdvice, FortyTechniquesLayOutSevenRowsOfSix)
    {
        onUi([&] {
            start();
            // The crumb numbers repeat after six, and the technique with the preset fabric is now
            // T39.
            openAdvice(40);
            UIF::CUIFList* techniques = list("techniqueList");
            EXPECT_EQ(techniques->getColumns(), 6);
            // 40 items in six columns fill six rows and put four in a seventh. Clone 39 is in row
            // 6, column 3, counted from 0, which gives 45 + 300 = 345 and 15 + 600 = 615.
            EXPECT_EQ(techniques->getRows(), 7);
            EXPECT_EQ(placeOf(techniques->getItemButton(39)), (std::vector { 345, 615, 100, 100 }));
            // A touch chooses minimum + offset + index (the last clone of the
            // third row; those of the rows below lie outside the screen).
            touch("techniqueList", 17);
            EXPECT_EQ(advice()->getTechnicList()->getValue(), 17.0F);
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, EachCrumbShowsTheIconOfItsBreadcrumbNumberOrNone)
    {
        // One crumb number and what a deck shows for it. The flag chooses between the technique
        // list's crumb and the fabric list's, and a look of 0 means that there is no icon to
        // compare.
        struct SCrumb {
            const char* deck;
            bool technique;
            std::int32_t number;
            const char* card; // "-": no icon
            std::int32_t look;
        };
        const SCrumb crumbs[] = {
            { "fabricTechniqueIcons", true, 4, "fabricTechniqueFolder", styleEby014 },
            { "fabricTechniqueIcons", true, 3, "fabricTechniqueCutwork", styleEby015 },
            { "fabricTechniqueIcons", true, 9, "fabricTechniqueZudavarev", styleEby016 },
            { "fabricTechniqueIcons", true, 2, "fabricTechniqueCrystal", styleEby017 },
            { "fabricTechniqueIcons", true, 5, "fabricTechniqueApplique", styleEby018 },
            { "fabricTechniqueIcons", true, 7, "fabricTechniqueLace", styleEby019 },
            { "fabricTechniqueIcons", true, 6, "fabricTechniqueQuilting", styleEby020 },
            { "fabricTechniqueIcons", true, 8, "fabricTechniqueFringe", styleEby022 },
            { "fabricTechniqueIcons", true, 12, "fabricTechniqueTrapunto", styleEby026 },
            { "summaryTechniqueIcons", true, 10, "summaryTechniquePuffy", styleEby029 },
            { "summaryTechniqueIcons", true, 11, "summaryTechniquePunchwork", styleEby030 },
            { "summaryTechniqueIcons", true, 1, "summaryTechniqueCouching", styleEby031 },
            { "summaryTechniqueIcons", true, 0, "-", 0 },
            { "summaryTechniqueIcons", true, 13, "-", 0 },
            { "summaryFabricIcons", false, 1, "summaryFabricJeans", styleEby122 },
            { "summaryFabricIcons", false, 2, "summaryFabricFelt", styleEby123 },
            { "summaryFabricIcons", false, 3, "summaryFabricHeavyKnit", styleEby124 },
            { "summaryFabricIcons", false, 4, "summaryFabricHeavyWoven", styleEby125 },
            { "summaryFabricIcons", false, 5, "summaryFabricLace", styleEby126 },
            { "summaryFabricIcons", false, 6, "summaryFabricLeather", styleEby127 },
            { "summaryFabricIcons", false, 7, "summaryFabricLightKnit", styleEby128 },
            { "detail2FabricIcons", false, 8, "detail2FabricLightWoven", styleEby129 },
            { "detail2FabricIcons", false, 9, "detail2FabricMediumKnit", styleEby130 },
            { "detail2FabricIcons", false, 10, "detail2FabricMediumWoven", styleEby131 },
            // The empty card of tag 11 counts as none: no icon.
            { "detail2FabricIcons", false, 11, "-", 0 },
            { "detail2FabricIcons", false, 12, "detail2FabricPile", styleEby132 },
            { "detail2FabricIcons", false, 13, "detail2FabricTowelling", styleEby133 },
            { "detail2FabricIcons", false, 0, "-", 0 },
            { "detail2FabricIcons", false, 14, "-", 0 },
        };
        onUi([&] {
            start();
            // No entries are needed here. The crumb numbers are put straight into the proxies, so
            // numbers that no entry of the fixture has can be tried as well.
            window->getModelSYMSubMode()->setSubMode(214);
            drain();
            for (const SCrumb& c : crumbs) {
                SCOPED_TRACE(std::string(c.deck) + " " + std::to_string(c.number));
                UICEby::CUICEbySolvaroGenericList* of
                    = c.technique ? advice()->getTechnicList() : advice()->getFabricList();
                // The decks are bound to the proxy, not to the crumb behind it, so a new target is
                // enough to change the icon. The fabric, summary and detail pages follow although
                // none of them has been opened.
                of->getBreadCrumbProxy()->setTarget(new UICEby::CUICEbySolvaroBreadCrumb(c.number));
                drain();
                EXPECT_EQ(showing(c.deck), c.card);
                if (c.look != 0) {
                    EXPECT_TRUE(hasLook(built(c.card), c.look));
                }
            }
            EXPECT_STREQ(built("fabricTechniqueCrystal")->getHelpId(), "w5528");
            EXPECT_TRUE(hasLook(built("fabricTechniqueCrumb"), styleEby437));
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, TheCrumbPanelsSlideInWhereTheyAreUsedAndNotOnThePages)
    {
        onUi([&] {
            start();
            openAdvice();
            touch("techniqueList", 0);
            // Read before any tick: the crumb starts 64 to the left, wholly outside its 60 wide
            // place, and ten ticks bring it to 0.
            EXPECT_EQ(placeOf(built("fabricTechniqueCrumb")), (std::vector { -64, 0, 60, 51 })) << "from -64";
            ticks(10);
            EXPECT_EQ(placeOf(built("fabricTechniqueCrumb")), (std::vector { 0, 0, 60, 51 }));
            touch("fabricList", 0);
            EXPECT_EQ(placeOf(built("summaryTechniqueCrumb")), (std::vector { -64, 0, 60, 51 }));
            EXPECT_EQ(placeOf(built("summaryFabricCrumb")), (std::vector { -64, 0, 60, 51 }));
            ticks(10);
            // On the detail page the fabric crumb is in place at once, while the back arrow starts
            // its own slide from -64. Both are read without a tick in between.
            press("threadMore");
            EXPECT_EQ(showing("adviceResultDeck"), "detail2Card");
            EXPECT_EQ(placeOf(built("detail2FabricCrumb")), (std::vector { 0, 0, 60, 51 })) << "the page's stays";
            EXPECT_EQ(placeOf(built("detail2BackArrow")), (std::vector { -64, 0, 60, 51 }));
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, TheSummaryRowsFollowTheChosenAdviceWithoutARebuild)
    {
        // One row of the summary. The prefix gives the names of its widgets, the card is the
        // number of the detail page its more button opens, and the help id is shared by the button
        // and the icon.
        struct SRow {
            const char* prefix;
            std::int32_t shownBy;
            std::int32_t page; // the more button's model
            int card;
            const char* help;
        };
        const SRow rows[] = {
            { "thread", 530, 540, 2, "w4852" },
            { "lowerThread", 789, 790, 4, "w5541" },
            { "stabilizer", 798, 799, 5, "w5542" },
            { "underneath", 797, 800, 6, "w5543" },
            { "adhesive", 787, 794, 7, "w5544" },
            { "starch", 788, 795, 8, "w5545" },
            { "hoop", 785, 792, 9, "w5546" },
            { "basting", 786, 793, 11, "w5547" },
            { "cord", 811, 812, 10, "w5548" },
        };
        onUi([&] {
            start();
            openAdvice();
            touch("techniqueList", 0);
            touch("fabricList", 0);
            ASSERT_EQ(showing("adviceResultDeck"), "summaryCard");
            // Compared again at the end, to show that the rows change by their models and that no
            // widget was added or taken away.
            const std::size_t widgets = window->getBuiltIndex().size();
            for (const SRow& r : rows) {
                const std::string p = r.prefix;
                SCOPED_TRACE(p);
                EXPECT_EQ(showing(p + "Row"), p + "Cell");
                // The button's presentation model is the page parameter's adapter itself, so the
                // button is there while the advice names a page.
                EXPECT_EQ(built(p + "More")->getPresentationModel(), parameter(r.page));
                EXPECT_STREQ(built(p + "More")->getHelpId(), r.help);
                EXPECT_STREQ(built(p + "Icon")->getHelpId(), r.help);
                // There and back for each row, so the next row starts from the summary again.
                press(p + "More");
                EXPECT_EQ(showing("adviceResultDeck"), "detail" + std::to_string(r.card) + "Card");
                press("detail" + std::to_string(r.card) + "Back");
                EXPECT_EQ(showing("adviceResultDeck"), "summaryCard");
            }
            EXPECT_EQ(textOf("threadLabel"), "Rayon 40");
            EXPECT_EQ(textOf("footLabel"), "Foot 26");
            EXPECT_EQ(textOf("needleLabel"), "90/14");
            // "90/14" matches none of the tool words, so the chain falls through to its innermost
            // deck, whose other card is the needle.
            EXPECT_EQ(showing("toolPunch"), "needleCell") << "any other tool text: the needle";
            // The foot row's more button, shown while the advice names a foot.
            press("footMore");
            EXPECT_EQ(showing("adviceResultDeck"), "detail3Card");
            press("detail3Back");
            // An advice without recommendations: empty cells (an empty card
            // counts as none), the foot row.
            advice()->getSelection()->setTarget(fabrics[1]);
            drain();
            for (const SRow& r : rows) {
                EXPECT_EQ(showing(std::string(r.prefix) + "Row"), "-") << r.prefix;
                EXPECT_FALSE(built(std::string(r.prefix) + "Icon")->isShown()) << r.prefix;
            }
            EXPECT_EQ(textOf("threadLabel"), "") << "the label shows the empty text";
            EXPECT_TRUE(built("footIcon")->isShown());
            EXPECT_STREQ(built("footMore")->getHelpId(), "w4853");
            // Still the same adapter after the change of advice, although the advice now names no
            // page for the foot.
            EXPECT_EQ(built("footMore")->getPresentationModel(), parameter(541));
            EXPECT_EQ(window->getBuiltIndex().size(), widgets) << "nothing rebuilt";
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, TheToolChainShowsTheToolItsWordNamesOutsideIn)
    {
        // Words are matched whole and with their case: "Punch" shows the punch tool, while "punch"
        // shows the needle, like a needle size or an empty text.
        const std::pair<const char*, const char*> tools[] = {
            { "pen", "penCell" },
            { "stump", "stumpCell" },
            { "Cut", "cutCell" },
            { "Punch", "punchCell" },
            { "punch", "needleCell" },
            { "90/14", "needleCell" },
            { "", "needleCell" },
        };
        onUi([&] {
            start();
            openAdvice();
            touch("techniqueList", 0);
            touch("fabricList", 0);
            for (const auto& [word, cell] : tools) {
                SCOPED_TRACE(word);
                // A new entry for each word, with only the tool text and the page for it, so
                // nothing of the word before can decide the cell.
                auto* entry = new CEntry("EbyFabric", "Tool", 1, &applied, { { 538, text(word) }, { 539, text("page539") } });
                advice()->getSelection()->setTarget(entry);
                drain();
                // The visible tool cell is the innermost shown one.
                std::string shown;
                // Each deck holds the next one on its "Else" card, so the walk goes inwards until
                // a deck shows something else. For "Cut" it passes toolPen and toolStump and stops
                // at toolCut. For a needle it stops at toolPunch, which shows needleCell.
                for (const char* d : { "toolPen", "toolStump", "toolCut", "toolPunch" }) {
                    shown = showing(d);
                    if (shown != std::string(d) + "Else")
                        break;
                }
                EXPECT_EQ(shown, cell);
                // The tool's more button is tried on one tool. It leads to the first detail page,
                // whose parameter, 539, the entry has.
                if (shown == "stumpCell") {
                    press("stumpMore");
                    EXPECT_EQ(showing("adviceResultDeck"), "detail1Card");
                    press("detail1Back");
                }
            }
            const std::pair<const char*, std::int32_t> looks[] = { { "penIcon", styleEby171 },
                { "stumpIcon", styleEby289 }, { "cutIcon", styleEby370 }, { "punchIcon", styleEby413 },
                { "needleIcon", styleEby411 } };
            for (const auto& [icon, look] : looks) {
                EXPECT_TRUE(hasLook(built(icon), look)) << icon;
                EXPECT_STREQ(built(icon)->getHelpId(), "w4851") << icon;
            }
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, ApplyRunsTheAdviceThenEmbroideryAndCancelAndLeaveOnlyChangeTheMode)
    {
        record();
        onUi([&] {
            start();
            openAdvice();
            touch("techniqueList", 0);
            touch("fabricList", 0);
            // The buttons must not act on the press itself, so a touch that began on the screen
            // before cannot trigger them.
            for (const char* name : { "summaryApply", "summaryCancel", "summaryLeave", "detail4Leave" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(name))->getStyle()
                        & UIF::CUIFClickable::kStyleFireOnPress,
                    0)
                    << name << " acts on release";
            // Fabric 0 was chosen, so "Jeans" is the label written down. The same press also asks
            // for the embroidery mode.
            press("summaryApply");
            EXPECT_EQ(applied, (std::vector<std::string> { "Jeans" }));
            press("summaryCancel");
            press("summaryLeave");
            press("lowerThreadMore");
            // Leaving from a detail page asks for the same mode as leaving from the summary, and
            // applies nothing either.
            press("detail4Leave");
            EXPECT_EQ(applied.size(), 1U) << "only apply applies";
            // The summary's start button can be reached only from the summary, so the detail page
            // is left first.
            press("detail4Back");
            press("summaryStart");
            EXPECT_EQ(showing("adviceViewDeck"), "techniqueCard");
        });
        // Four messages: one each from apply, cancel and the two leave buttons. The back and start
        // buttons move within the advice and send none.
        EXPECT_EQ(modeChanges(), (std::vector<std::string> { "mode 1,0", "mode 1,0", "mode 1,0", "mode 1,0" }));
    }

    TEST_F(UIMRXEmbroideryAdvice, EachDetailPageShowsThePageItsParameterNamesWithTheKnobsOnItsScroll)
    {
        // In the order of the detail cards: card k shows the page that parameter pages[k - 1]
        // names, so card 2 shows that of 540.
        const std::int32_t pages[] = { 539, 540, 541, 790, 799, 800, 794, 795, 792, 812, 793 };
        onUi([&] {
            knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
            start();
            openAdvice();
            touch("techniqueList", 0);
            touch("fabricList", 0);
            UIF::CUIFValueModel* result = deck("adviceResultDeck")->getValueModel();
            for (int k = 1; k <= 11; ++k) {
                const std::string card = "detail" + std::to_string(k);
                SCOPED_TRACE(card);
                UIF::CUIFHTMLPanel* help = html(card + "Help");
                ASSERT_NE(help, nullptr);
                EXPECT_EQ(help->getPresentationModel(), parameter(pages[k - 1]));
                // Cleared just before the page opens, so the log holds exactly what this page's
                // show does.
                knobs->log.clear();
                // The summary is at the model's minimum and the detail cards follow it, so card k
                // is k above the minimum.
                result->setValue(result->getMin() + static_cast<float>(k));
                drain();
                EXPECT_EQ(help->getCurrentPageName(), "page" + std::to_string(pages[k - 1]) + ".htm");
                // An advice page gives both knobs a page length of 720 degrees and no step, the
                // reverse of the tutorial, which gives steps of 20 and 40 and no length.
                EXPECT_EQ(knobs->log, (std::vector<std::string> { "push 1 value 720/0", "push 2 value 720/0" }));
                // Back to the fabrics, then the summary: the advice stays.
                press(card + "Fabric");
                EXPECT_EQ(showing("adviceViewDeck"), "fabricCard");
                EXPECT_EQ(advice()->getSelection()->getTarget(), fabrics[0]);
                // Going to the fabrics hides the detail page, which must pop both of the pushes
                // seen above.
                EXPECT_EQ(unbalanced(), (std::map<std::string, int> {}));
                // Choosing the same fabric again opens the summary, not the detail page shown
                // last.
                touch("fabricList", 0);
                EXPECT_EQ(showing("adviceResultDeck"), "summaryCard");
            }
            // Ten page changes inside the result leave the knobs as before.
            knobs->log.clear();
            // Goes through cards 1 to 10 with no return to the summary, so each page's hide is
            // followed straight by the next one's show. It ends on card 10, whose start button is
            // pressed below.
            for (int change = 0; change < 10; ++change) {
                result->setValue(result->getMin() + static_cast<float>(1 + change % 11));
                drain();
            }
            press("detail10Start");
            EXPECT_EQ(showing("adviceViewDeck"), "techniqueCard");
            EXPECT_EQ(advice()->getSelection()->getTarget(), fabrics[0]);
            EXPECT_EQ(unbalanced(), (std::map<std::string, int> {}));
        });
    }

    TEST_F(UIMRXEmbroideryAdvice, ADetailPageLoadsAgainWhenItsNameChangesAndReadsPlainNamesOnly)
    {
        // Folder parts are cut off and ".htm" is added to a name without a dot. The dot is looked
        // for in the whole name: "../x" becomes "x", while "/etc/passwd" becomes "passwd.htm". A
        // long name is kept at full length.
        const std::pair<std::string, std::string> names[] = {
            { "w4852", "w4852.htm" },
            { "thread.htm", "thread.htm" },
            { "../x", "x" },
            { "/etc/passwd", "passwd.htm" },
            { "folder/inner/page.htm", "page.htm" },
            { std::string(300, 'a'), std::string(300, 'a') + ".htm" },
        };
        onUi([&] {
            start();
            openAdvice();
            touch("techniqueList", 0);
            touch("fabricList", 0);
            UIF::CUIFValueModel* result = deck("adviceResultDeck")->getValueModel();
            // Two above the minimum is the second detail card, whose panel reads its page name
            // from parameter 540.
            result->setValue(result->getMin() + 2);
            drain();
            UIF::CUIFHTMLPanel* help = html("detail2Help");
            for (const auto& [name, page] : names) {
                auto* entry = new CEntry("EbyFabric", "Named", 1, &applied, { { 540, name } });
                // The page stays open while the advice behind it changes, so the panel has to load
                // again on the change of its model and not on a show.
                advice()->getSelection()->setTarget(entry);
                drain();
                EXPECT_EQ(help->getCurrentPageName(), page) << name;
                EXPECT_EQ(help->getHistory(), (std::vector<std::string> { page })) << "the forward history cut";
            }
        });
    }

} // namespace
} // namespace UIMRX

// The frames of the tutorial and advice screens over the recording binder,
// their faces in test colours.
#include "platform/testing/Screenshot.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uimrx/uimrxscreens_gen.h"

namespace UIMRX {
namespace {

    // Draws the screens without the application: a recording binder supplies the models, and each
    // face is a plain area of its own colour. A pixel's colour thus names the face under it, and
    // whole frames are compared with reference pictures.
    class UIMRXEmbroideryAdviceFrames : public test::CScreenTableFixture {
    protected:
        // These four repeat the red, green and blue of faces in the table below: the tutorial
        // panel, the close button, the folder icon and the following crumb's panel. A colour
        // changed there has to be changed here as well.
        static constexpr std::uint32_t kTutorial = 0x3C8C8C;
        static constexpr std::uint32_t kClose = 0xC83C3C;
        static constexpr std::uint32_t kFolder = 0xC8C83C;
        static constexpr std::uint32_t kCrumb = 0x8C8C3C;
        void SetUp() override
        {
            // The faces with their size and colour, the builder of the screens, and a function
            // that sets the models up. No two faces share a colour.
            setUpTree(
                { { "PANELMAINMENUTUTORIALLIGHTNORMAL", 800, 480, 0x3C, 0x8C, 0x8C },
                    { "HOURGLASS_SMALL", 100, 100, 0x8C, 0x8C, 0x8C },
                    { "PANELMAINMENUSOLVARONORMAL", 800, 480, 0x8C, 0x3C, 0x3C },
                    { "PANELMAINMENUSOLVAROMATRIX", 600, 300, 0x3C, 0x3C, 0x8C },
                    { "PANELMAINMENUSOLVAROALTERNATE", 800, 480, 0x5C, 0x3C, 0x5C },
                    { "BUTTONPANELCLOSENORMAL", 67, 69, 0xC8, 0x3C, 0x3C },
                    { "BUTTONPANELSOLVAROJOBNORMAL", 100, 100, 0x3C, 0xC8, 0x3C },
                    { "BUTTONPANELSOLVARONORMAL", 195, 100, 0x3C, 0xA0, 0x64 },
                    { "BUTTONPANELBREADCRUMBFIRST", 60, 51, 0x64, 0x64, 0xC8 },
                    { "BUTTONPANELBREADCRUMBFOLLOW", 60, 51, 0x8C, 0x8C, 0x3C },
                    { "ICONBREADCRUMBFOLDEREMBROIDERYNORMAL", 30, 30, 0xC8, 0xC8, 0x3C },
                    { "ICONBREADCRUMBJEANS NORMAL", 30, 30, 0x3C, 0x64, 0xC8 },
                    { "BUTTONPANELEMBOSS50", 60, 60, 0xA0, 0xA0, 0xA0 },
                    { "BUTTONPANELMOREMININORMAL", 20, 20, 0xC8, 0x64, 0x3C },
                    { "BUTTONPANELCONFIRMATIONBIGNORMAL", 130, 60, 0x3C, 0xC8, 0x8C },
                    { "BUTTONPANELCANCELATIONBIGNORMAL", 130, 60, 0xC8, 0x3C, 0x8C },
                    { "BUTTONPAGINGTUTORIALNEXTNORMAL", 70, 70, 0x3C, 0x3C, 0xC8 },
                    { "BUTTONPAGINGTUTORIALPREVNORMAL", 70, 70, 0x64, 0x3C, 0xC8 } },
                buildEmbroidery, [this] {
                    // Six techniques, three fabrics, every row recommended.
                    binder.model(embroidery::eAdviceTechniques)->setMax(5);
                    // A list's maximum is its number of items less one, so 2 stands for three
                    // fabrics and the 5 above for six techniques.
                    binder.model(embroidery::eAdviceFabrics)->setMax(2);
                    // The range is widened first, to leave room for the crumb numbers. Technique 4
                    // is the folder and fabric 1 the jeans, the two crumb icons in the face table.
                    binder.model(embroidery::eTechniqueCrumbs)->setMax(20);
                    binder.model(embroidery::eTechniqueCrumbs)->setValue(4);
                    binder.model(embroidery::eFabricCrumbs)->setMax(20);
                    binder.model(embroidery::eFabricCrumbs)->setValue(1);
                    // The models that decide whether the nine optional rows of the summary show.
                    // With all of them at 1 the reference frame holds the full summary.
                    for (embroidery::EBinding shown : { embroidery::eAdviceHas530, embroidery::eAdviceHas789,
                             embroidery::eAdviceHas798, embroidery::eAdviceHas797, embroidery::eAdvice787,
                             embroidery::eAdvice788, embroidery::eAdvice785, embroidery::eAdvice786,
                             embroidery::eAdvice811 }) {
                        binder.model(shown)->setMax(1);
                        binder.model(shown)->setValue(1);
                    }
                });
        }
        // Puts the screen into a known state by writing the binder's models, as no application
        // does it here. The view is the advice step: 0 the techniques, 1 the fabrics and 2 the
        // result.
        void open(float subMode, float view)
        {
            binder.model(embroidery::eViewNumber)->setValue(-1);
            binder.model(embroidery::eSetupActive)->setValue(0);
            binder.model(embroidery::eSubMode)->setValue(subMode);
            binder.model(embroidery::eAdviceView)->setValue(view);
            drain();
        }
        void ticks(int n)
        {
            // Drains after each tick, so that what one tick sets off is done before the next one
            // comes.
            for (int i = 0; i < n; ++i) {
                queue->timerTick();
                drain();
            }
        }
        ::testing::AssertionResult frame(const char* name)
        {
            // Paints first, so the comparison covers the current state. The rectangle includes its
            // last pixel, which makes 800 by 480, the whole screen.
            paint();
            return platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), name, ZEL_UIMRX_REFERENCE_DIR);
        }
    };

    TEST_F(UIMRXEmbroideryAdviceFrames, TheTutorialCardOneTickAfterOpening)
    {
        onUi([&] {
            show();
            open(0, 0);
            binder.model(embroidery::eTutorialActive)->setValue(1);
            drain();
            // One tick takes the tutorial from the hourglass page to the help page, so the frame
            // shows the latter.
            ticks(1);
            paint();
            EXPECT_EQ(pixel(10, 10), kTutorial) << "the tutorial panel";
            EXPECT_EQ(pixel(760, 35), kClose) << "the close button";
            EXPECT_TRUE(frame("embroidery_tutorial_card"));
        });
    }

    TEST_F(UIMRXEmbroideryAdviceFrames, TheListsTheSummaryAndADetailPage)
    {
        onUi([&] {
            show();
            open(214, 0);
            // Ten ticks let the panels that slide in reach their places. A frame taken earlier
            // would show them on the way and not match the reference.
            ticks(10);
            paint();
            EXPECT_EQ(pixel(766, 35), kClose) << "the leave button";
            EXPECT_TRUE(frame("embroidery_advice_techniques"));
            open(214, 1);
            ticks(10);
            paint();
            EXPECT_EQ(pixel(766, 35), kClose);
            // The crumb panel begins at (76, 10) and is 60 by 51, so (106, 35) is its middle,
            // where the icon lies. The next point is 4 in from the corner and shows the panel
            // beside the icon.
            EXPECT_EQ(pixel(106, 35), kFolder) << "the technique crumb's icon in its button";
            EXPECT_EQ(pixel(80, 14), kCrumb) << "the crumb panel inside (76, 10, 60, 51)";
            EXPECT_TRUE(frame("embroidery_advice_fabrics"));
            open(214, 2);
            ticks(10);
            EXPECT_TRUE(frame("embroidery_advice_summary"));
            auto* result = dynamic_cast<UIF::CUIFCardDeck*>(binder["adviceResultDeck"]);
            ASSERT_NE(result, nullptr);
            // The result deck's own model is used, as the binder's settings stop at the result
            // card. Two above the minimum is the second detail page.
            result->getValueModel()->setValue(result->getValueModel()->getMin() + 2);
            drain();
            ticks(10);
            EXPECT_TRUE(frame("embroidery_advice_page2"));
        });
    }

    // The advice data names the pages: a name with folder parts, a long
    // one or another archive's member reaches the factory as a plain name
    // that no archive holds, and its not-found page shows.
    TEST_F(UIMRXEmbroideryAdviceFrames, AnAdvicePageNamedOutsideTheArchivesShowsTheNotFoundPage)
    {
        // The last name has the form of an archive and a member in it. It has a dot and no folder
        // part, so it goes through unchanged and is looked up as the name of a page.
        const std::pair<std::string, std::string> names[] = {
            { "../x", "x" },
            { "/etc/passwd", "passwd.htm" },
            { std::string(300, 'n'), std::string(300, 'n') + ".htm" },
            { "servicescriptsstandard.zip|_inc_tta_service_offset.xml",
                "servicescriptsstandard.zip|_inc_tta_service_offset.xml" },
        };
        onUi([&] {
            show();
            open(214, 2);
            auto* result = dynamic_cast<UIF::CUIFCardDeck*>(binder["adviceResultDeck"]);
            result->getValueModel()->setValue(result->getValueModel()->getMin() + 2);
            drain();
            auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(binder["detail2Help"]);
            ASSERT_NE(help, nullptr);
            for (const auto& [name, page] : names) {
                help->loadPage(name.c_str(), true);
                EXPECT_EQ(help->getCurrentPageName(), page) << name;
                // Asks the factory with the name the panel ended up with, so the text read is the
                // one that belongs to that page.
                UIF::IUIFTextProvider* text = factory->openPage(page.c_str());
                ASSERT_NE(text, nullptr);
                // The provider is held while its text is read. The release below gives it back,
                // and neither it nor the text may be used after that.
                text->addRef();
                EXPECT_NE(std::string(text->getText()).find("not found!"), std::string::npos) << name;
                text->release();
            }
        });
    }

} // namespace
} // namespace UIMRX
