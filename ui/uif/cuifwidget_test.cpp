/*
 * Drives the base widget with doubles that count or record what reaches them, so results are read
 * from counters, reference counts, aspects and rectangles. The UIFWidget tests share one
 * presentation model and a fixture with a root, a message queue and a recording screen;
 * UIFWidgetOnScreen swaps in a 32-bit screen whose pixels can be read. UIFTimedAction instead runs
 * the kit on a thread of its own, and its tests start their timers from closures sent there. The
 * dirty rectangle, the click listeners and the bitmap registry are process-wide, so tests flush or
 * empty them around what they measure. Each fixture ends by requiring that its probe counted no
 * framework assertion.
 */
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "peg/L32Screen.h"

#include "ui/uif/cuifbitmapcbregistry.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/iuifactiongesturecb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    using test::CCountingAction;
    using test::CHeld;
    using test::CTestWidget;
    using test::name;

    // Stands in for a picture without ever decoding one. It has no bitmap to give, so its counters
    // alone show whether the widget or the registry called it.
    class CTestProvider : public IUIFBitmapProvider {
    public:
        // The flag decides whether the bitmap-callback registry accepts the provider; a still one,
        // the default, is refused there.
        explicit CTestProvider(bool animated = false)
            : mAnimated(animated)
        {
        }
        bool isAnimated() override { return mAnimated; }
        // Reports success each time, so the count tells how often freeResources reached this
        // provider, not whether there was memory to free.
        bool freeMemory() override
        {
            ++frees;
            return true;
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void startAnimation(IUIFBitmapCB*) override { ++starts; }
        void togglePlayPause(IUIFBitmapCB*) override { ++toggles; }
        // Keeps the flag and distance of each drag it is handed. A drag that the widget holds back
        // leaves no entry, which is how the tests tell the two apart.
        bool onDrag(IUIFBitmapCB*, std::int32_t flag, std::int32_t distance) override
        {
            drags.emplace_back(flag, distance);
            return takesDrag;
        }

        int frees = 0;
        int starts = 0;
        int toggles = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> drags;
        bool takesDrag = true;

    private:
        bool mAnimated;
    };

    // Supplies a text that is not empty, which is what makes a widget's isEmpty turn false once
    // the text is set.
    class CTestText : public IUIFTextProvider {
    public:
        const char* getText() override { return "text"; }
    };

    // Records a pointer action at both levels of its interface: the complete position record, and
    // the bare x and y.
    class CPositions : public IUIFActionPosCB {
    public:
        void execute(CUIFWidget* widget, const CUIFPositionRecord& position) override
        {
            records.push_back(position);
            // The base version is what splits the record and calls onPosition; without this call
            // positions would stay empty.
            IUIFActionPosCB::execute(widget, position);
        }
        void onPosition(CUIFWidget*, std::int32_t x, std::int32_t y) override { positions.emplace_back(x, y); }
        std::vector<CUIFPositionRecord> records;
        std::vector<std::pair<std::int32_t, std::int32_t>> positions;
    };

    // Keeps a copy of each gesture record, so the values can be checked after the message has been
    // handled.
    class CGestures : public IUIFActionGestureCB {
    public:
        void execute(CUIFWidget*, const CUIFGestureRecord& gesture) override { records.push_back(gesture); }
        std::vector<CUIFGestureRecord> records;
    };

    // A default model that also has a help id, to show which of the two ids wins when the widget
    // has one as well.
    class CHelpModel : public CUIFDefaultPresentationModel {
    public:
        const char* getHelpId() override { return "w0315"; }
    };

    // An aspect of state with a fill colour, a border colour and border style.
    CUIFVisualAspect* makeAspect(std::int32_t state, std::int32_t borderStyle = 0)
    {
        auto* aspect = new CUIFVisualAspect;
        aspect->setState(state);
        // The blue part depends on the state, 30 for state 0 and 34 for state 4, so the colour
        // word tells from which aspect a derived one was copied.
        aspect->getFillColor().setRGB(10, 20, static_cast<std::uint8_t>(30 + state));
        aspect->getBorderColor().setRGB(1, 2, 3);
        aspect->setBorderStyle(borderStyle);
        // Nothing is released here: the aspect goes straight to setVisualAspect, and the widget
        // holds it from then on.
        return aspect;
    }

    class UIFWidget : public test::CUIFKitFixture {
    protected:
        void TearDown() override
        {
            // The base goes first, so that an assertion raised while the kit is being torn down is
            // still counted by the check below.
            test::CUIFKitFixture::TearDown();
            EXPECT_EQ(probe.count(), 0) << "assertions of the widget framework";
        }
        // The fixture keeps its own reference, so the model survives the widgets that use it and
        // can be shared by several in one test.
        CHeld<CUIFDefaultPresentationModel> model;
    };

    // ---- state and aspects

    TEST_F(UIFWidget, WithoutAPresentationModelItIsNormalDisabledAndInvisible)
    {
        CTestWidget widget(0, 0, 10, 10);
        EXPECT_EQ(widget.getType(), PegThing::typeWidget);
        // State 0 goes together with isEnabled answering false. Without a model the state is not
        // computed from the flags, since a disabled widget would otherwise be in state 1.
        EXPECT_EQ(widget.getState(), 0);
        EXPECT_FALSE(widget.isEnabled());
        EXPECT_FALSE(widget.isSelected());
        EXPECT_FALSE(widget.isActive());
        EXPECT_FALSE(widget.isVisible());
        EXPECT_TRUE(widget.isEmpty());
        EXPECT_EQ(widget.getHelpId(), nullptr);
    }

    TEST_F(UIFWidget, StateFromThePresentationModel)
    {
        struct Case {
            bool enabled;
            bool selected;
            bool active;
            std::int32_t state;
        };
        // Active gives 4, else selected gives 2, else 0, and disabled adds 1. Enabled, selected
        // and active together is therefore 4, not 6, and the same with enabled off is 4 + 1 = 5.
        const Case cases[] = { { true, false, false, 0 }, { true, true, false, 2 }, { true, false, true, 4 },
            { true, true, true, 4 }, { false, false, false, 1 }, { false, true, false, 3 }, { false, false, true, 5 },
            { false, true, true, 5 } };
        CTestWidget widget(0, 0, 10, 10, model.get());
        for (const Case& c : cases) {
            // The three flags are set on each pass, so nothing carries over from the case before.
            model->setEnabled(c.enabled);
            model->setSelected(c.selected);
            model->setActive(c.active);
            EXPECT_EQ(widget.getState(), c.state) << c.enabled << c.selected << c.active;
        }
    }

    TEST_F(UIFWidget, ADisabledWidgetGetsADerivedLookThatStays)
    {
        CHeld<CTestProvider> picture;
        CTestWidget widget(0, 0, 10, 10, model.get());
        // Border style 4 is chosen because its disabled counterpart, style 5, differs from it and
        // so shows that the derivation took place.
        CUIFVisualAspect* normal = makeAspect(0, 4);
        normal->getBackgroundBitmap()->setBitmap(picture.get(), CUIFAlignment());
        normal->getIconBitmap()->setProvider(picture.get());
        widget.setVisualAspect(normal);
        // The widget is now in state 1, for which it has no aspect. The next request for the
        // current aspect must therefore make one from aspect 0.
        model->setEnabled(false);

        CUIFVisualAspect* disabled = widget.getCurrentVisualAspect();
        ASSERT_NE(disabled, nullptr);
        EXPECT_NE(disabled, normal);
        EXPECT_EQ(disabled->getState(), 1);
        EXPECT_FALSE(disabled->getFillColor().hasRGB()) << "no fill";
        // The colour word is copied although the fill no longer counts as set. A check of the word
        // alone would not notice that the disabled look is unfilled.
        EXPECT_EQ(disabled->getFillColor().getWord(), normal->getFillColor().getWord());
        EXPECT_TRUE(disabled->getBorderColor().hasRGB());
        EXPECT_EQ(disabled->getBorderStyle(), 5);
        EXPECT_EQ(disabled->getBackgroundBitmap()->getDrawMode(), 2);
        EXPECT_EQ(disabled->getIconBitmap()->getDrawMode(), 2);
        // The provider is shared while the descriptor is not: draw mode 2 can be set on the copy
        // without changing how the normal look draws the same picture.
        EXPECT_EQ(disabled->getIconBitmap()->getProvider(), picture.get());
        EXPECT_NE(disabled->getIconBitmap(), normal->getIconBitmap()) << "descriptors of its own";
        // The source is untouched, and the copy stays as the state-1 aspect.
        EXPECT_TRUE(normal->getFillColor().hasRGB());
        EXPECT_EQ(normal->getBorderStyle(), 4);
        EXPECT_EQ(normal->getBackgroundBitmap()->getDrawMode(), 0);
        EXPECT_EQ(widget.findVisualAspect(1), disabled);
        // A second request returns the same object, so a caller may adjust the derived aspect and
        // find the change at the next drawing.
        EXPECT_EQ(widget.getCurrentVisualAspect(), disabled);
    }

    TEST_F(UIFWidget, DerivedStatesAndTheirSources)
    {
        // Goes through the sources in turn: an existing aspect 1 used for state 5, then 3 from 2,
        // 5 from 4, and finally states that have no source.
        CTestWidget widget(0, 0, 10, 10, model.get());
        CUIFVisualAspect* normal = makeAspect(0);
        CUIFVisualAspect* disabled = makeAspect(1);
        widget.setVisualAspect(normal);
        widget.setVisualAspect(disabled);

        // Active and disabled with aspects 0 and 1 only: aspect 1 itself.
        model->setEnabled(false);
        model->setActive(true);
        EXPECT_EQ(widget.getCurrentVisualAspect(), disabled);
        // The fallback for drawing does not create an aspect for state 5, because there is no
        // aspect 4 to derive it from.
        EXPECT_EQ(widget.findVisualAspect(5), nullptr);

        // 3 from 2: the fill stays.
        model->setActive(false);
        model->setSelected(true);
        // The source must be in place before the current aspect is asked for, because state 3 is
        // derived from aspect 2 at that moment.
        widget.setVisualAspect(makeAspect(2, 4));
        CUIFVisualAspect* selectedDisabled = widget.getCurrentVisualAspect();
        EXPECT_EQ(selectedDisabled->getState(), 3);
        // Only the derivation from state 0 drops the fill. A selected or active look keeps its
        // colour when it is disabled.
        EXPECT_TRUE(selectedDisabled->getFillColor().hasRGB());
        EXPECT_EQ(selectedDisabled->getBorderStyle(), 5);

        // 5 from 4 once there is one.
        CTestWidget other(0, 0, 10, 10, model.get());
        other.setVisualAspect(makeAspect(0));
        other.setVisualAspect(makeAspect(4));
        // The state is passed in, so the model plays no part: it still says selected and disabled,
        // which is state 3, while aspect 5 is made.
        CUIFVisualAspect* fromActive = other.getVisualAspect(5);
        EXPECT_EQ(fromActive->getState(), 5);
        EXPECT_TRUE(fromActive->getFillColor().hasRGB());
        EXPECT_EQ(fromActive->getFillColor().getWord(), other.findVisualAspect(4)->getFillColor().getWord());

        // A state without a source gets an empty aspect, kept.
        CTestWidget bare(0, 0, 10, 10, model.get());
        // With no aspects at all, 3 lacks its source 2 and 5 lacks its source 4, while 7 is not a
        // derived state. All three end as empty aspects that findVisualAspect then finds.
        for (std::int32_t state : { 3, 5, 7 }) {
            CUIFVisualAspect* empty = bare.getVisualAspect(state);
            EXPECT_EQ(empty->getState(), state);
            EXPECT_TRUE(empty->isEmpty());
            EXPECT_EQ(bare.findVisualAspect(state), empty);
        }
    }

    TEST_F(UIFWidget, CurrentAspectFallsBackToSelectedThenNormal)
    {
        CTestWidget widget(0, 0, 10, 10, model.get());
        model->setActive(true); // state 4, which has no aspect
        // Drawing needs at least a state-0 aspect as the last fallback, so callers must expect
        // null here.
        EXPECT_EQ(widget.getCurrentVisualAspect(), nullptr);
        CUIFVisualAspect* normal = makeAspect(0);
        CUIFVisualAspect* selected = makeAspect(2);
        widget.setVisualAspect(normal);
        widget.setVisualAspect(selected);
        // An aspect for state 2 exists but is passed over, because the model does not say selected
        // yet.
        EXPECT_EQ(widget.getCurrentVisualAspect(), normal);
        // The state remains 4, as active outranks selected, but the fallback now looks at the
        // selected flag and stops at aspect 2 before reaching aspect 0.
        model->setSelected(true);
        EXPECT_EQ(widget.getCurrentVisualAspect(), selected);
        EXPECT_EQ(widget.findVisualAspect(4), nullptr) << "nothing is made for state 4";

        // Replacing the aspect of a state releases the old one.
        normal->addRef();
        widget.setVisualAspect(makeAspect(0));
        EXPECT_EQ(normal->getRefCount(), 1);
        normal->release();
    }

    TEST_F(UIFWidget, EmptyAndTransparent)
    {
        CHeld<CTestText> text;
        CTestWidget widget(0, 0, 10, 10, model.get());
        EXPECT_TRUE(widget.isEmpty());
        EXPECT_FALSE(widget.isTransparent()) << "false without an aspect";
        auto* plain = new CUIFVisualAspect;
        widget.setVisualAspect(plain);
        // An aspect with neither pictures nor texts leaves the widget empty, just as having no
        // aspect does, but it makes the widget transparent, which having none does not.
        EXPECT_TRUE(widget.isEmpty());
        EXPECT_TRUE(widget.isTransparent());
        // A second text with a colour shows the model's number.
        plain->getSecondTextDescriptor()->getColor().setRGB(0, 0, 0);
        // A value model can supply a number where the plain presentation model cannot. Both
        // widgets have the same look, so the model alone makes the difference.
        auto* values = new CUIFDefaultValueModel;
        CTestWidget valued(0, 0, 10, 10, values);
        // The copy is taken after the second text's colour was set and so carries it. Each widget
        // gets an aspect of its own, and a later change to plain does not reach the valued widget.
        valued.setVisualAspect(new CUIFVisualAspect(*plain));
        EXPECT_TRUE(widget.isEmpty()) << "a plain presentation model supplies no text";
        EXPECT_FALSE(valued.isEmpty());
        plain->getTextDescriptor()->setText(text.get(), CUIFAlignment(), CUIFColor(0, 0, 0, 0), nullptr);
        EXPECT_FALSE(widget.isEmpty());
        // A null provider takes the text away again, and the widget's reference to it as well,
        // which leaves the one held by this test.
        widget.setTextForAllAspects(nullptr);
        EXPECT_TRUE(widget.isEmpty());
        EXPECT_EQ(text->getRefCount(), 1);
    }

    TEST_F(UIFWidget, HelpIdOfTheWidgetElseOfTheModel)
    {
        CHeld<CHelpModel> helped;
        CTestWidget widget(0, 0, 10, 10, helped.get());
        EXPECT_STREQ(widget.getHelpId(), "w0315");
        // An id set on the widget hides the model's from now on; the model itself is not changed.
        widget.setHelpId("w4724");
        EXPECT_STREQ(widget.getHelpId(), "w4724");
        CTestWidget plain(0, 0, 10, 10, model.get());
        EXPECT_EQ(plain.getHelpId(), nullptr);
    }

    // ---- callback lists

    TEST_F(UIFWidget, CallbackListsHoldEachEntryOnceWithOneReference)
    {
        // Declared outside the inner scope so that it outlives the widget, and the references
        // released by the widget's destructor can be counted at the end.
        CHeld<CCountingAction> action;
        {
            CTestWidget widget(0, 0, 10, 10, model.get());
            EXPECT_EQ(widget.addActionCB(action.get()), 1U);
            // A duplicate or a null entry is not an error: the answer is the unchanged length, and
            // a duplicate takes no second reference.
            EXPECT_EQ(widget.addActionCB(action.get()), 1U);
            EXPECT_EQ(widget.addActionCB(nullptr), 1U);
            EXPECT_EQ(action->getRefCount(), 2);
            widget.runActionCBs();
            EXPECT_EQ(action->count, 1);
            EXPECT_EQ(action->widgets, std::vector<CUIFWidget*> { &widget });
            widget.removeActionCB(action.get());
            EXPECT_EQ(action->getRefCount(), 1);
            widget.removeActionCB(action.get());
            widget.removeActionCB(nullptr);
            EXPECT_EQ(action->getRefCount(), 1) << "only a held entry is released";

            // Plain actions in a pointer list are wrapped anew each time.
            EXPECT_EQ(widget.addPointerDownAction(action.get()), 1U);
            EXPECT_EQ(widget.addPointerDownAction(action.get()), 2U);
            EXPECT_EQ(widget.addPointerUpAction(action.get()), 1U);
            // The held reference and one for each of the three wrappers, two in the down list and
            // one in the up list, make 4. The action list gave its reference back above.
            EXPECT_EQ(action->getRefCount(), 4);
            CUIFPositionRecord at;
            at.x = 3;
            widget.runPointerDownCBs(at);
            // One run from the action list and one from each of the two down wrappers make 3. The
            // up list is not touched by a pointer down.
            EXPECT_EQ(action->count, 3);
            // These two entries are left in place, as are the three wrappers, so that the
            // destructor has several kinds of list to release.
            widget.addShowCB(action.get());
            widget.addHideCB(action.get());
        }
        EXPECT_EQ(action->getRefCount(), 1) << "the widget's lists released theirs";
    }

    TEST_F(UIFWidget, GlobalClickListenersAreHeldOnceEach)
    {
        CHeld<CCountingAction> first;
        CHeld<CCountingAction> second;
        CUIFWidget::addGlobalClickListener(first.get());
        CUIFWidget::addGlobalClickListener(first.get());
        CUIFWidget::addGlobalClickListener(second.get());
        EXPECT_EQ(CUIFWidget::getGlobalClickListenerCount(), 2U);
        // One reference is the test's and one the listener list's, although the listener was added
        // twice.
        EXPECT_EQ(first->getRefCount(), 2);
        CTestWidget widget(0, 0, 10, 10, model.get());
        CUIFWidget::runGlobalClickListeners(&widget);
        EXPECT_EQ(first->widgets, std::vector<CUIFWidget*> { &widget });
        EXPECT_EQ(second->count, 1);
        // The list outlives the test, so both listeners must be removed here; otherwise later
        // tests would find them still in the list.
        CUIFWidget::removeGlobalClickListener(first.get());
        CUIFWidget::removeGlobalClickListener(second.get());
        EXPECT_EQ(CUIFWidget::getGlobalClickListenerCount(), 0U);
        EXPECT_EQ(first->getRefCount(), 1);
    }

    // One run changes its own list in three ways: it removes an entry not yet reached, adds a new
    // one, and removes the entry that is executing.
    TEST_F(UIFWidget, AListRunsOverTheEntriesItHeldWhenTheRunBegan)
    {
        CTestWidget widget(0, 0, 10, 10, model.get());
        CHeld<CCountingAction> skipped;
        CHeld<CCountingAction> added;
        bool selfDeleted = false;
        // Not put in a CHeld on purpose: the widget's list has the only lasting reference, so
        // removing the entry would delete it in the middle of its own call if the run did not keep
        // it alive.
        auto* self = new CCountingAction(&selfDeleted);
        self->onExecute = [&](CUIFWidget*) {
            widget.removeActionCB(skipped.get());
            widget.addActionCB(added.get());
            widget.removeActionCB(self); // its last reference, while it runs
            EXPECT_FALSE(selfDeleted);
        };
        widget.addActionCB(self);
        widget.addActionCB(skipped.get());
        widget.runActionCBs();
        // The run drops its hold once the action has returned, and the action is deleted then.
        EXPECT_TRUE(selfDeleted);
        EXPECT_EQ(skipped->count, 0) << "removed before it was reached";
        EXPECT_EQ(added->count, 0) << "added during the run";
        // Only the added action is left in the list by now, so this run reaches it for the first
        // time.
        widget.runActionCBs();
        EXPECT_EQ(added->count, 1);
    }

    // ---- messages

    TEST_F(UIFWidget, ResizeTakesTheSizeFromTheMessage)
    {
        CTestWidget* widget = addWidget(10, 10, 20, 20, model.get());
        PegMessage resize(PegMessage::resize, widget);
        // Kit rectangles include their right and bottom edges, so the width is 44 - 5 + 1 = 40 and
        // the height 35 - 6 + 1 = 30.
        resize.rect = PegRect(5, 6, 44, 35);
        widget->message(resize);
        EXPECT_EQ(widget->getWidth(), 40);
        EXPECT_EQ(widget->getHeight(), 30);
        EXPECT_EQ(name(widget->outerRect()), "(5,6,44,35)");
    }

    TEST_F(UIFWidget, SizeAndPositionAreRelativeToTheParentsClientArea)
    {
        // Covers (100,50) to (139,79) and has no border, so its client area starts at the same
        // corner.
        CTestWidget* parent = addWidget(100, 50, 40, 30, model.get());
        // The corner is 100 + 10 and 50 + 5, the right edge 110 + 50 - 1 = 159. That is past the
        // parent's 139, so the clip is cut on the right while the outer rectangle keeps its full
        // width.
        auto* child = new CTestWidget(10, 5, 50, 10, model.get());
        parent->addChild(child, false);
        EXPECT_EQ(name(child->outerRect()), "(110,55,159,64)");
        EXPECT_EQ(name(child->clipRect()), "(110,55,139,64)") << "cut to the parent's clip";
        child->setPosition(PegPoint { 0, 0 });
        child->setWidth(5);
        EXPECT_EQ(name(child->outerRect()), "(110,55,159,64)") << "stored only";
        // Only now do the stored values reach the rectangles: x from 100 to 100 + 5 - 1 = 104, and
        // y from 50 to 59 with the height of 10 unchanged.
        child->updateSize();
        EXPECT_EQ(name(child->outerRect()), "(100,50,104,59)");
    }

    TEST_F(UIFWidget, AVisibilityModelCollapsesAndRestoresTheWidget)
    {
        CHeld<CUIFDefaultPresentationModel> visibility;
        CHeld<CCountingAction> hidden;
        CHeld<CCountingAction> shown;
        CTestWidget* widget = addWidget(10, 20, 30, 40, model.get());
        widget->addHideCB(hidden.get());
        widget->addShowCB(shown.get());
        widget->setVisibilityModel(visibility.get());
        // There is no way to take the model off again with null: the widget stays its listener and
        // keeps its reference.
        widget->setVisibilityModel(nullptr);
        EXPECT_EQ(widget->getVisibilityModel(), visibility.get()) << "none is ignored";
        EXPECT_EQ(visibility->getRefCount(), 2);
        // Adding the widget left its own redraw request pending. It is flushed and the screen log
        // cleared so that the dirty rectangle below comes from the hiding alone.
        CUIFWidget::flushDirtyRect();
        screen->clear();

        visibility->setVisible(false);
        EXPECT_TRUE(widget->isCollapsed());
        // Collapsing keeps the top left corner and puts right and bottom one before it, 10 - 1 and
        // 20 - 1, which the kit takes as empty.
        EXPECT_EQ(name(widget->outerRect()), "(10,20,9,19)");
        EXPECT_TRUE(widget->clientRect().isEmpty());
        EXPECT_TRUE(widget->clipRect().isEmpty());
        EXPECT_EQ(hidden->count, 1);
        EXPECT_EQ(shown->count, 0);
        ASSERT_TRUE(CUIFWidget::isDirtyRectPending());
        // The clip must be noted before the rectangles are emptied, or the area the widget leaves
        // would never be repainted.
        EXPECT_EQ(name(CUIFWidget::getDirtyRect()), "(10,20,39,59)") << "the old clip rectangle";
        EXPECT_EQ(root->findThingAt(PegPoint { 15, 25 }), root) << "a collapsed widget takes no pointer";
        CUIFWidget::flushDirtyRect();

        visibility->setVisible(true);
        EXPECT_FALSE(widget->isCollapsed());
        // The stored position and size were not touched by the collapse, so the same rectangle is
        // computed again.
        EXPECT_EQ(name(widget->outerRect()), "(10,20,39,59)");
        EXPECT_EQ(shown->count, 1);
        EXPECT_EQ(hidden->count, 1);
        EXPECT_EQ(name(CUIFWidget::getDirtyRect()), "(10,20,39,59)");

        // Hidden by the model, then taken off the screen: the hide message only
        // clears the collapsed flag.
        visibility->setVisible(false);
        // The second hiding through the model runs the hide callbacks again; the removal from the
        // root that follows must not count as a third.
        EXPECT_EQ(hidden->count, 2);
        root->removeChild(widget, false);
        EXPECT_FALSE(widget->isCollapsed());
        EXPECT_EQ(hidden->count, 2);
        // Shown again while invisible: collapsed at once, no show callbacks.
        root->addChild(widget, false);
        // The flag was cleared on removal, so adding must ask the model again. It still says
        // invisible, and the widget collapses without ever having been shown.
        EXPECT_TRUE(widget->isCollapsed());
        EXPECT_TRUE(widget->outerRect().isEmpty());
        EXPECT_EQ(shown->count, 1);
        root->removeChild(widget, false);
        // Taking a collapsed widget off the screen does not run the hide callbacks, since they
        // already ran when the model hid it.
        EXPECT_EQ(hidden->count, 2);
        // Once off the root the widget belongs to the test. Its destruction must both release the
        // visibility model and stop listening to it, or the model would later notify a dead
        // widget.
        delete widget;
        EXPECT_EQ(visibility->getRefCount(), 1);
        EXPECT_EQ(visibility->getListenerCount(), 0U);
    }

    // A frame drawn over a strip of buttons leaves the touches to what lies
    // behind it, but its own children take theirs; a copy keeps the setting.
    TEST_F(UIFWidget, AWidgetThatTakesNoTouchesPassesThemToWhatLiesBehind)
    {
        // Added first and so lying behind: at a point they share, the kit finds the frame, which
        // was added after it.
        CTestWidget* behind = addWidget(0, 0, 100, 60, model.get());
        CTestWidget* frame = addWidget(0, 0, 100, 30, model.get());
        auto* inside = new CTestWidget(50, 0, 10, 10, model.get());
        frame->addChild(inside, false);
        EXPECT_EQ(root->findThingAt(PegPoint { 10, 10 }), frame) << "a widget takes the touches by default";
        frame->setTakesTouches(false);
        // The search goes on to the sibling behind, not straight to the root.
        EXPECT_EQ(root->findThingAt(PegPoint { 10, 10 }), behind);
        // The inner widget covers (50,0) to (59,9), so the point hits it and the frame's setting
        // does not matter.
        EXPECT_EQ(root->findThingAt(PegPoint { 55, 5 }), inside);
        // The lower edge of the back widget is at 59, so nothing but the root covers y = 70.
        EXPECT_EQ(root->findThingAt(PegPoint { 10, 70 }), root);
        // A clone starts outside the tree, so no parent deletes it and the test has to own it.
        std::unique_ptr<CUIFWidget> copy(frame->clone());
        EXPECT_FALSE(copy->takesTouches());
    }

    TEST_F(UIFWidget, AResizeWhileHiddenByTheModelIsReported)
    {
        CTestWidget* widget = addWidget(10, 20, 30, 40, model.get());
        model->setVisible(false);
        PegMessage resize(PegMessage::resize, widget);
        resize.rect = PegRect(10, 20, 49, 59);
        // The resize gives the widget real rectangles again while the collapsed flag stays set, a
        // combination the widget does not expect.
        widget->message(resize);
        // The next notification makes the widget compare its flag with its rectangle, and that is
        // where the single assertion is raised.
        model->notifyListeners();
        EXPECT_EQ(probe.count(), 1) << "collapsed, yet its outer rectangle is not empty";
        EXPECT_TRUE(probe.allFrom("cuifwidget"));
        // The assertion was expected. It has to be cleared, since the fixture's teardown requires
        // a count of zero.
        probe.clear();
        model->setVisible(true);
        EXPECT_FALSE(widget->isCollapsed());
        // Showing restores the size that the message brought, 49 - 10 + 1 = 40 wide, and not the
        // 30 from construction.
        EXPECT_EQ(name(widget->outerRect()), "(10,20,49,59)");
    }

    TEST_F(UIFWidget, APressedMoveReachesTheMoveCallbacksOnlyWithTheCapture)
    {
        CHeld<CPositions> moves;
        CTestWidget* widget = addWidget(0, 0, 100, 100, model.get());
        widget->addPointerMoveCB(moves.get());
        // The last argument is the message's data: 0 for a move without a press, and 1 for a
        // pressed one.
        PegMessage move(PegMessage::pointerMove, widget, 0);
        move.point = PegPoint { 5, 6 };
        move.rect = PegRect(0, 0, 3, -4); // the movement in right and bottom
        widget->message(move);
        ASSERT_EQ(moves->records.size(), 1U);
        const CUIFPositionRecord& unpressed = moves->records[0];
        EXPECT_EQ(unpressed.movementX, 3);
        EXPECT_EQ(unpressed.movementY, -4);
        EXPECT_EQ(unpressed.x, 5);
        EXPECT_EQ(unpressed.y, 6);
        EXPECT_FALSE(unpressed.pressed);
        EXPECT_EQ(moves->positions, (std::vector<std::pair<std::int32_t, std::int32_t>> { { 5, 6 } }));

        move.data = 1;
        widget->message(move);
        // A pressed move without the capture is dropped for the callbacks, so the count stays at
        // 1.
        EXPECT_EQ(moves->records.size(), 1U);
        // The message sent next is the same one; only the capture has changed, and it now gets
        // through.
        root->capturePointer(widget);
        widget->message(move);
        ASSERT_EQ(moves->records.size(), 2U);
        EXPECT_TRUE(moves->records[1].pressed);
        root->releasePointer(widget);
    }

    TEST_F(UIFWidget, GesturesTakeAndReleaseTheCapture)
    {
        CHeld<CGestures> gestures;
        CTestWidget* widget = addWidget(0, 0, 100, 100, model.get());
        widget->addGestureCB(gestures.get());
        // Indexed by type - 42 and read in order, since each entry depends on the messages before
        // it: 42, 45 and 48 take the capture, 44, 47 and 50 give it back, and 51 leaves it
        // released.
        const bool capturedAfter[] = { true, true, false, true, true, false, true, true, false, false };
        for (std::uint16_t type = 42; type <= 51; ++type) {
            PegMessage gesture(type, widget);
            // Half of a small whole number is exact in a float, 21.0 for type 42 and 21.5 for 43,
            // so the value can be compared for equality below.
            gesture.setFloatData(0.5F * type);
            gesture.point = PegPoint { 7, 8 };
            gesture.rect = PegRect(0, 0, 2, 3);
            EXPECT_EQ(widget->message(gesture), 0);
            EXPECT_EQ(widget->hasStatus(PegThing::statusHasCapture), capturedAfter[type - 42]) << type;
            const CUIFGestureRecord& record = gestures->records.back();
            // Message types 42 to 51 become gesture codes 1 to 10.
            EXPECT_EQ(record.code, type - 41);
            EXPECT_EQ(record.value, 0.5F * type);
            EXPECT_EQ(record.movementX, 2);
            EXPECT_EQ(record.movementY, 3);
            EXPECT_EQ(record.x, 7);
        }
        EXPECT_EQ(gestures->records.size(), 10U);
        // Two starts, one end: every capture the widget holds goes.
        widget->message(PegMessage(42, widget));
        widget->message(PegMessage(45, widget));
        // The end of the second gesture also covers the first, whose own end never came. Otherwise
        // the root would keep sending pointer input to this widget.
        widget->message(PegMessage(47, widget));
        EXPECT_EQ(root->captureHolder(), nullptr);
    }

    TEST_F(UIFWidget, DestroyLaterFromInsideItsOwnAction)
    {
        bool deleted = false;
        CHeld<CCountingAction> destroying;
        destroying->onExecute = [](CUIFWidget* widget) { widget->destroyLater(); };
        CTestWidget* widget = addWidget(0, 0, 10, 10, model.get());
        widget->deleted = &deleted;
        widget->addActionCB(destroying.get());
        // The action asks for destruction while the widget is still going through its list, so the
        // request may only be queued; deleting at once would pull the list away from under the
        // run.
        widget->runActionCBs();
        EXPECT_FALSE(deleted);
        EXPECT_EQ(widget->parent(), root);
        queue->push(PegMessage(PegMessage::draw, widget)); // after the request: never reaches it

        PegMessage m;
        queue->pop(m);
        root->dispatch(m);
        // The request was queued ahead of the draw message, and dispatching it takes the widget
        // out of the tree without deleting it yet.
        EXPECT_EQ(m.type, PegMessage::destroySelf);
        EXPECT_EQ(root->first(), nullptr) << "off the screen at once";
        EXPECT_FALSE(deleted) << "deleted later by the kit";
        // The last message the widget itself received is the hide caused by its removal, so the
        // draw queued behind the request has not been delivered.
        EXPECT_EQ(widget->types.back(), PegMessage::hide);
        // Empties the queue: the kit deletes the widget, and the widget's list gives up its
        // reference to the action.
        drain();
        EXPECT_TRUE(deleted);
        EXPECT_EQ(destroying->getRefCount(), 1);
    }

    // ---- the dirty rectangle

    TEST_F(UIFWidget, DirtyRectanglesUniteAndOneFlushPaintsOnce)
    {
        CTestWidget* widget = addWidget(0, 0, 100, 100, model.get());
        // Adding the widget left a request pending, which would otherwise unite with the
        // rectangles below.
        CUIFWidget::flushDirtyRect();
        screen->clear();
        widget->draws = 0;

        CUIFWidget::addDirtyRect(PegRect(10, 10, 5, 20)); // inverted: ignored
        EXPECT_FALSE(CUIFWidget::isDirtyRectPending());
        CUIFWidget::addDirtyRect(PegRect(10, 10, 20, 20));
        CUIFWidget::addDirtyRect(PegRect(30, 5, 40, 15));
        // The union takes the smallest left and top and the largest right and bottom: 10, 5, 40
        // and 20. It also covers area that is in neither of the two.
        EXPECT_EQ(name(CUIFWidget::getDirtyRect()), "(10,5,40,20)");
        CUIFWidget::flushDirtyRect();
        // With nothing pending a flush does nothing, so the screen log keeps one entry and the
        // widget was painted once.
        CUIFWidget::flushDirtyRect();
        EXPECT_FALSE(CUIFWidget::isDirtyRectPending());
        EXPECT_EQ(screen->invalidated, std::vector<std::string> { "(10,5,40,20)" });
        EXPECT_EQ(widget->draws, 1);
        // Painting starts at the root, which fills the ground before the widgets over it are
        // drawn.
        EXPECT_EQ(screen->drawn.front(), root);
    }

    TEST_F(UIFWidget, RedrawAtOnceOnlyWithNothingPending)
    {
        CTestWidget* widget = addWidget(10, 10, 20, 20, model.get());
        CUIFWidget::flushDirtyRect();
        screen->clear();
        widget->draws = 0;
        widget->redraw(true);
        // The clip rectangle runs from 10 to 10 + 20 - 1 = 29 both ways.
        EXPECT_EQ(screen->invalidated, std::vector<std::string> { "(10,10,29,29)" });
        EXPECT_EQ(widget->draws, 1);
        EXPECT_FALSE(CUIFWidget::isDirtyRectPending());

        // With any rectangle pending, however small and far away, the immediate redraw is put off
        // and (10,10,29,29) unites with it to (0,0,29,29).
        CUIFWidget::addDirtyRect(PegRect(0, 0, 1, 1));
        widget->redraw(true);
        EXPECT_EQ(widget->draws, 1) << "joins what is pending";
        EXPECT_EQ(name(CUIFWidget::getDirtyRect()), "(0,0,29,29)");
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(widget->draws, 2);

        // Nothing for a widget that is invisible or not shown.
        model->setVisible(false);
        // Hiding the widget itself leaves a dirty rectangle, so it is flushed before checking that
        // redraw adds none.
        CUIFWidget::flushDirtyRect();
        screen->clear();
        widget->redraw(true);
        widget->redraw(false);
        CHeld<CUIFDefaultPresentationModel> visible;
        // Visible by its model but never added to a tree, so it fails the other of the two
        // conditions for a redraw.
        CTestWidget loose(0, 0, 10, 10, visible.get());
        loose.redraw(false);
        EXPECT_FALSE(CUIFWidget::isDirtyRectPending());
        EXPECT_TRUE(screen->invalidated.empty());
    }

    // ---- the bitmap-callback registry

    TEST_F(UIFWidget, OnlyAnimatedProvidersAreRegistered)
    {
        CHeld<CTestProvider> still(false);
        CHeld<CTestProvider> animated(true);
        CTestWidget* widget = addWidget(0, 0, 10, 10, model.get());
        CUIFBitmapCBRegistry::registerCallback(widget, still.get());
        EXPECT_FALSE(widget->isRegistered());
        CUIFBitmapCBRegistry::registerCallback(widget, animated.get());
        CUIFBitmapCBRegistry::registerCallback(widget, animated.get());
        EXPECT_TRUE(widget->isRegistered());
        EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 1U);
        // Registering the same pair again adds no second pair, but the provider is asked to start
        // its animation each time.
        EXPECT_EQ(animated->starts, 2);

        EXPECT_TRUE(CUIFBitmapCBRegistry::askDecoration(animated.get()));
        EXPECT_FALSE(CUIFBitmapCBRegistry::askDecoration(still.get())) << "no pair";
        EXPECT_FALSE(CUIFBitmapCBRegistry::notifyChanged(still.get()));
        // Clears what adding the widget left pending, so that a pending rectangle afterwards can
        // only come from the notification.
        CUIFWidget::flushDirtyRect();
        EXPECT_TRUE(CUIFBitmapCBRegistry::notifyChanged(animated.get()));
        EXPECT_TRUE(CUIFWidget::isDirtyRectPending()) << "bitmapChanged redraws";

        // Pointer input reaches the registered providers.
        widget->message(PegMessage(PegMessage::pointerDown, widget));
        EXPECT_EQ(animated->toggles, 1);
        PegMessage drag(PegMessage::pointerMove, widget, 1);
        // The movement travels in the rectangle's right and bottom fields, so this is 6 pixels to
        // the left.
        drag.rect = PegRect(0, 0, -6, 0);
        widget->message(drag);
        // A purely vertical move. The provider is handed no drag for it, so only the horizontal
        // one is in the list.
        drag.rect = PegRect(0, 0, 0, 4);
        widget->message(drag);
        EXPECT_EQ(animated->drags, (std::vector<std::pair<std::int32_t, std::int32_t>> { { 1, -6 } }));

        // Hiding removes the widget's pairs.
        root->removeChild(widget, false);
        // Were a pair left behind, the provider would go on notifying a widget that is no longer
        // on the screen.
        EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 0U);
        EXPECT_FALSE(widget->isRegistered());
        delete widget;
    }

    TEST_F(UIFWidget, TheLastPairAnswersForTheDecoration)
    {
        CHeld<CTestProvider> animated(true);
        CTestWidget decorated(0, 0, 10, 10, model.get());
        CTestWidget background(0, 0, 10, 10, model.get());
        background.setName("_background");
        CTestWidget plain(0, 0, 10, 10, model.get());
        plain.setName("_noPlayPauseDecoration");
        // The answer depends on the widget's name alone, so no provider is needed to ask for it.
        EXPECT_FALSE(background.wantsPlayPauseDecoration(nullptr));
        EXPECT_FALSE(plain.wantsPlayPauseDecoration(nullptr));
        EXPECT_TRUE(decorated.wantsPlayPauseDecoration(nullptr));

        CUIFBitmapCBRegistry::registerCallback(&decorated, animated.get());
        CUIFBitmapCBRegistry::registerCallback(&background, animated.get());
        // Two widgets share the provider and disagree; the one registered last decides.
        EXPECT_FALSE(CUIFBitmapCBRegistry::askDecoration(animated.get()));
        CUIFBitmapCBRegistry::unregisterCallback(&background, animated.get());
        // The mark only says that there may be pairs. It may stay set after the last pair has
        // gone, so the pair count is the figure to rely on.
        EXPECT_TRUE(background.isRegistered()) << "a pair with one provider leaves the mark";
        EXPECT_TRUE(CUIFBitmapCBRegistry::askDecoration(animated.get()));

        // A widget without the decoration does not toggle on a press.
        CUIFBitmapCBRegistry::registerCallback(&plain, animated.get());
        plain.message(PegMessage(PegMessage::pointerDown, &plain));
        EXPECT_EQ(animated->toggles, 0);
        // The pairs left are those of the decorated and the plain widget.
        EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 2U);
    }

    TEST_F(UIFWidget, DestructionRemovesThePairsOfBothSides)
    {
        CHeld<CTestProvider> kept(true);
        {
            CTestWidget widget(0, 0, 10, 10, model.get());
            CUIFBitmapCBRegistry::registerCallback(&widget, kept.get());
            // Kept without a CHeld so that the release below is the last one. The pair must not
            // hold a reference of its own, or the provider would never go away.
            auto* gone = new CTestProvider(true);
            gone->addRef();
            CUIFBitmapCBRegistry::registerCallback(&widget, gone);
            EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 2U);
            gone->release();
            EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 1U);
            EXPECT_TRUE(CUIFBitmapCBRegistry::hasPair(&widget, kept.get()));
        }
        // Leaving the scope destroyed the widget and so removed the remaining pair, although its
        // provider is still alive.
        EXPECT_EQ(CUIFBitmapCBRegistry::getPairCount(), 0U);
    }

    // ---- resources and copies

    TEST_F(UIFWidget, FreeResourcesOfTheWidgetAndItsChildren)
    {
        CHeld<CTestProvider> parentPicture;
        CHeld<CTestProvider> childPicture;
        CTestWidget parent(0, 0, 50, 50, model.get());
        // Asking for an aspect that is missing makes it, so no look has to be set up before the
        // picture is placed.
        parent.getVisualAspect(0)->getBackgroundBitmap()->setProvider(parentPicture.get());
        auto* child = new CTestWidget(0, 0, 10, 10, model.get());
        // Put into state 2, which the child is not in: freeing covers a widget's aspects whether
        // or not they are in use at the moment.
        child->getVisualAspect(2)->getIconBitmap()->setProvider(childPicture.get());
        parent.addChild(child, false);

        parent.freeResources(0);
        EXPECT_EQ(parentPicture->frees, 1);
        EXPECT_EQ(childPicture->frees, 0);
        CHeld<CUIFWidget::CActionFreeResources> freeAll(&parent, 1);
        // The action works on the widget given to its constructor, so a null argument does no
        // harm.
        freeAll->execute(nullptr);
        EXPECT_EQ(parentPicture->frees, 2);
        EXPECT_EQ(childPicture->frees, 1);
        // Only the modes 0 to 2 are known; any other value frees nothing.
        parent.freeResources(3);
        EXPECT_EQ(parentPicture->frees, 2);
    }

    TEST_F(UIFWidget, ACloneCopiesTheLookTheTagTheHelpIdAndTheActions)
    {
        CHeld<CCountingAction> action;
        CHeld<CCountingAction> shown;
        CHeld<CUIFDefaultPresentationModel> visibility;
        // The source gets a value for nearly everything a widget can carry, so that the checks can
        // tell what a copy takes over from what it leaves behind.
        CTestWidget* source = addWidget(3, 4, 30, 40, model.get());
        source->setVisualAspect(makeAspect(0, 4));
        source->setVisualAspect(makeAspect(6));
        source->setTagFromInt(7);
        source->setHelpId("w0315");
        source->setName("list");
        source->setSignals(0x0100);
        source->addActionCB(action.get());
        source->addShowCB(shown.get());
        source->setVisibilityModel(visibility.get());
        // Created but never started. It still holds the action, which adds one to the reference
        // count checked below.
        source->startTimedAction(100, 0, action.get());
        auto* widgetChild = new CTestWidget(1, 1, 5, 5, model.get());
        widgetChild->setTag(2.5F);
        source->addChild(widgetChild, false);
        source->addChild(new PegThing(PegRect(0, 0, 3, 3)), false); // not a widget: not cloned
        // Gives the source the capture, a status that belongs to one widget in the tree and must
        // not come along in the copied status.
        root->capturePointer(source);

        auto* copy = static_cast<CTestWidget*>(source->clone());
        EXPECT_EQ(copy->getPosition(), source->getPosition());
        EXPECT_EQ(copy->getWidth(), 30);
        EXPECT_EQ(copy->getSignals(), 0x0100);
        EXPECT_EQ(copy->getType(), PegThing::typeWidget);
        EXPECT_FALSE(copy->isShown()) << "not in the tree";
        EXPECT_FALSE(copy->hasStatus(PegThing::statusHasCapture));
        EXPECT_EQ(copy->getTag(), 7.0F);
        EXPECT_STREQ(copy->getHelpId(), "w0315");
        for (std::int32_t state : { 0, 6 }) {
            ASSERT_NE(copy->findVisualAspect(state), nullptr) << state;
            EXPECT_NE(copy->findVisualAspect(state), source->findVisualAspect(state)) << "a copy of its own";
            EXPECT_EQ(
                copy->findVisualAspect(state)->getBorderStyle(), source->findVisualAspect(state)->getBorderStyle());
        }
        EXPECT_EQ(action->getRefCount(), 4) << "held, the timed action, the source's list and the copy's";
        EXPECT_EQ(shown->getRefCount(), 2) << "other lists are not copied";
        EXPECT_EQ(copy->getName(), nullptr);
        EXPECT_EQ(copy->getVisibilityModel(), nullptr);
        EXPECT_EQ(copy->getTimedAction(), nullptr);

        ASSERT_NE(copy->first(), nullptr);
        auto* childCopy = dynamic_cast<CTestWidget*>(copy->first());
        ASSERT_NE(childCopy, nullptr);
        EXPECT_NE(childCopy, widgetChild);
        EXPECT_EQ(childCopy->getTag(), 2.5F);
        // The source has a plain kit thing as a second child. The copied child having no sibling
        // shows that this one was left out.
        EXPECT_EQ(childCopy->next(), nullptr) << "only children of type 80";

        root->addChild(copy, false);
        // The stored position and size were copied, so adding the copy to the same parent computes
        // the same rectangles, for its child too.
        EXPECT_EQ(name(copy->outerRect()), name(source->outerRect()));
        EXPECT_EQ(name(childCopy->outerRect()), name(widgetChild->outerRect()));
        // The capture was taken by hand, so it is given back before the fixture tears down the
        // tree.
        root->releasePointer(source);
    }

    // ---- on the kit's 32-bit screen

    // Fills its clip rectangle red.
    class CRedWidget : public CTestWidget {
    public:
        using CTestWidget::CTestWidget;
        // Paints without looking at a model or an aspect, so a pixel is red exactly where the kit
        // let this widget draw.
        void draw() override
        {
            ++draws;
            screen()->beginDraw(this);
            // Filling the clip and not the outer rectangle means that a collapsed widget, whose
            // clip is empty, has no area to paint.
            screen()->rectangle(clipRect(), PegColor(kRed, kRed, PegColor::fill), 0);
            screen()->endDraw();
        }
        static constexpr std::uint32_t kRed = 0x00FF0000;
    };

    class UIFWidgetOnScreen : public test::CUIFKitFixtureOn<L32Screen> {
    protected:
        void TearDown() override
        {
            // As in the other widget fixture, the base teardown comes first so that its assertions
            // are counted too.
            test::CUIFKitFixtureOn<L32Screen>::TearDown();
            EXPECT_EQ(probe.count(), 0);
        }
    };

    TEST_F(UIFWidgetOnScreen, AWidgetHiddenByItsModelLeavesItsAreaToTheRoot)
    {
        constexpr std::uint32_t kWhite = 0x00FFFFFF;
        CHeld<CUIFDefaultPresentationModel> model;
        CHeld<CUIFDefaultPresentationModel> visibility;
        auto* widget = new CRedWidget(100, 100, 40, 30, model.get());
        // Set before the widget joins the tree, so that its visibility is already known when it is
        // shown.
        widget->setVisibilityModel(visibility.get());
        root->addChild(widget, false);
        // Marks the whole root for painting, so the pixels outside the widget are known to be
        // white as well.
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(screen->getPixel(100, 100), CRedWidget::kRed);
        // The last red pixel is at 100 + 40 - 1 and 100 + 30 - 1; the next column, 140, already
        // belongs to the root.
        EXPECT_EQ(screen->getPixel(139, 129), CRedWidget::kRed);
        EXPECT_EQ(screen->getPixel(140, 129), kWhite);

        widget->draws = 0;
        visibility->setVisible(false);
        // The old clip was made dirty by the collapse. This flush lets the root paint white over
        // it, while the widget is not asked to draw.
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(screen->getPixel(100, 100), kWhite);
        EXPECT_EQ(screen->getPixel(139, 129), kWhite);
        EXPECT_EQ(widget->draws, 0);

        visibility->setVisible(true);
        CUIFWidget::flushDirtyRect();
        EXPECT_EQ(screen->getPixel(120, 115), CRedWidget::kRed);
        EXPECT_EQ(widget->draws, 1);
    }

    // ---- timed actions

    TEST_F(UIFWidget, TimedActionDelaysInTicks)
    {
        CHeld<CCountingAction> action;
        CTestWidget widget(0, 0, 10, 10, model.get());
        struct Case {
            std::int32_t delay;
            std::int32_t period;
            int first;
            int every;
        };
        // Whole ticks of 50 ms, rounded down: 120 gives 2, and 30 gives 0, which is raised to 1
        // for the delay. A period of 49 also gives 0 but stays so and means once; 1000 and 500
        // give 20 and 10.
        for (const Case c :
            { Case { 120, 0, 2, 0 }, Case { 30, 0, 1, 0 }, Case { 0, 49, 1, 0 }, Case { 1000, 500, 20, 10 } }) {
            // Each pass replaces the timed action of the pass before, which must release its
            // reference to the shared action.
            CUIFWidget::CActionTimed* timed = widget.startTimedAction(c.delay, c.period, action.get());
            EXPECT_EQ(timed->getFirst(), c.first) << c.delay;
            EXPECT_EQ(timed->getPeriod(), c.every) << c.period;
            EXPECT_EQ(widget.getTimedAction(), timed);
        }
        // The test's own reference and that of the last timed action are left after four rounds.
        EXPECT_EQ(action->getRefCount(), 2) << "the replaced timed actions released theirs";
    }

    class CKitHost;

    // Carries a closure to the thread of the kit host, so that a test can run kit code where the
    // kit lives.
    class evKitRun : public MMU::CTypedEvent<evKitRun, 1, 0, CKitHost> {
    public:
        ZEL_EVENT(evKitRun)
        explicit evKitRun(std::function<void()> work)
            : work(std::move(work))
        {
        }
        std::function<void()> work;
    };

    // The kit on a framework thread of its own, as the UI thread runs it:
    // closures run there, and every 50 ms the queue's timers tick and what they
    // posted is dispatched.
    class CKitHost : public OMReactive {
    public:
        explicit CKitHost(OMThread* thread);

        void run(std::function<void()> work)
        {
            gen(new evKitRun(std::move(work)));
            // The closures capture locals of the test by reference and their results are read
            // right after run returns, so the tests depend on the closure having finished here.
            oxf::test::settle();
        }

        // Made and destroyed by closures on the host's thread, not by the constructor or
        // destructor of the host, which run on the test's thread.
        std::unique_ptr<PegMessageQueue> queue;
        PegPresentationManager* root = nullptr;

    private:
        struct Chart;
        void tick()
        {
            // The timer already runs before the setup closure has made the queue and still runs
            // after teardown has reset it, so a tick may find none.
            if (!queue)
                return;
            queue->timerTick();
            PegMessage m;
            // Goes on until the queue is empty and so also delivers what a handler posts while the
            // loop runs, within the same tick.
            while (!queue->isEmpty()) {
                queue->pop(m);
                root->dispatch(m);
            }
        }

        OMChartPtr<Chart> mChart;
    };

    // ROOT { ticking (initial, 50 ms: one kit tick) }
    struct CKitHost::Chart : OMChart<CKitHost, CKitHost::Chart> {
        using OMChart::OMChart;

        class CKitHost_ROOT : public Root {
        public:
            using Root::Root;
        };

        class CKitHost_ticking : public Leaf {
        public:
            using Leaf::Leaf;
            // The kit's own tick length, so one state timeout is one kit tick and delays in ticks
            // can be checked against milliseconds.
            unsigned timeoutMs() const override { return PegMessageQueue::tickMs; }
            OMTakeResult onTimeout() override
            {
                o().tick();
                // Entering the same state again restarts its timeout; without it the host would
                // tick once and stop.
                return go(*this);
            }
            OMTakeResult handleEvent(OMEvent& ev) override
            {
                if (ev.getId() != evKitRun::kId)
                    return OMTakeResult::NotConsumed;
                // The id has been compared just before, which is what makes this cast valid.
                static_cast<evKitRun&>(ev).work();
                return OMTakeResult::Consumed;
            }
        };

        // Must stay ahead of the leaf, which takes a reference to it: members are built in the
        // order of their declaration.
        CKitHost_ROOT root { *this };
        CKitHost_ticking ticking { *this, root, OMInitial };
    };

    CKitHost::CKitHost(OMThread* thread)
        : OMReactive(thread)
    {
        // Only builds the chart. Its timeouts and events start with startBehavior, once the host
        // is complete.
        mChart.make(*this);
    }

    // Puts the kit on a framework thread and drives it by simulated time, so a test can advance
    // hundreds of milliseconds and know which ticks took place.
    class UIFTimedAction : public oxf::test::Fixture {
    protected:
        void SetUp() override
        {
            oxf::test::Fixture::SetUp();
            thread = std::make_unique<OMThread>("Kit");
            thread->start();
            host = std::make_unique<CKitHost>(thread.get());
            ASSERT_TRUE(host->startBehavior());
            // Queue, root and widget are made on the kit's thread and installed before the first
            // widget is built, so later closures and ticks meet them on one thread.
            host->run([this] {
                host->queue = std::make_unique<PegMessageQueue>();
                host->root = new PegPresentationManager(PegRect(0, 0, 799, 479));
                PegThing::install(nullptr, host->queue.get(), host->root);
                widget = new CTestWidget(0, 0, 10, 10, model.get());
                host->root->addChild(widget, false);
                // The zero point for the firing times, so the expected values are plain delays.
                start = oxf::test::now();
            });
        }
        void TearDown() override
        {
            host->run([this] {
                // The root goes before the queue, because a timed action that ends still kills its
                // timer and drops its messages in that queue.
                delete host->root;
                host->queue.reset();
            });
            // The host is destroyed before the thread it was created on.
            host.reset();
            thread.reset();
            oxf::test::Fixture::TearDown();
            EXPECT_EQ(probe.count(), 0);
        }
        // Simulated milliseconds since the setup closure, not wall-clock time.
        long sinceStart() const { return static_cast<long>((oxf::test::now() - start).count()); }

        OSSWin32::CAssertProbe probe;
        CHeld<CUIFDefaultPresentationModel> model;
        std::unique_ptr<OMThread> thread;
        std::unique_ptr<CKitHost> host;
        CTestWidget* widget = nullptr;
        std::chrono::milliseconds start { 0 };
    };

    TEST_F(UIFTimedAction, FiresAfterItsDelayThenEveryPeriod)
    {
        using namespace std::chrono_literals;
        CHeld<CCountingAction> action;
        std::vector<long> fired;
        action->onExecute = [&](CUIFWidget* given) {
            EXPECT_EQ(given, nullptr) << "a timed action runs with no widget";
            fired.push_back(sinceStart());
        };
        // Making the timed action does not start it; the execute does, with 1000 / 50 = 20 ticks
        // to the first firing and 10 ticks between the next ones.
        host->run([&] { widget->startTimedAction(1000, 500, action.get())->execute(widget); });
        // Covers 1000, 1500 and 2000 and ends well before the next firing at 2500.
        oxf::test::advance(2100ms);
        EXPECT_EQ(fired, (std::vector<long> { 1000, 1500, 2000 }));

        // The stop action ends it.
        host->run([&] {
            IUIFActionCB* stop = widget->createStopTimedAction();
            // Nothing else holds the new stop action, so the pair of addRef and release keeps it
            // for the call and frees it afterwards.
            stop->addRef();
            stop->execute(widget);
            stop->release();
        });
        // Reaches past 2500 and 3000, where two more firings would have come from a timer that was
        // still running.
        oxf::test::advance(1000ms);
        EXPECT_EQ(fired.size(), 3U);
    }

    TEST_F(UIFTimedAction, ANewTimedActionKillsAndReleasesTheOld)
    {
        using namespace std::chrono_literals;
        CHeld<CCountingAction> first;
        CHeld<CCountingAction> second;
        CUIFWidget::CActionTimed* old = nullptr;
        host->run([&] {
            old = widget->startTimedAction(100, 100, first.get());
            old->execute(widget);
            // Keeps the old timed action alive after its replacement, so that its timer and
            // reference count can still be looked at.
            old->addRef();
            widget->startTimedAction(200, 0, second.get())->execute(widget);
            EXPECT_FALSE(host->queue->hasTimer(old, CUIFWidget::kTimedActionTimer));
            EXPECT_EQ(old->getRefCount(), 1) << "the widget released its reference";
            old->release();
        });
        // Long enough for five firings of the first action at 100 ms each, and for the second,
        // which fires once after 200 ms.
        oxf::test::advance(500ms);
        EXPECT_EQ(first->count, 0);
        EXPECT_EQ(second->count, 1);
    }

    // The timed action gives up the widget's reference to itself while its own timer message is
    // being handled, so it has to last until that message is done.
    TEST_F(UIFTimedAction, AnActionMayReplaceTheTimedActionThatRunsIt)
    {
        using namespace std::chrono_literals;
        CHeld<CCountingAction> next;
        CHeld<CCountingAction> replacing;
        replacing->onExecute = [&](CUIFWidget*) { widget->startTimedAction(100, 0, next.get())->execute(widget); };
        host->run([&] { widget->startTimedAction(50, 50, replacing.get())->execute(widget); });
        oxf::test::advance(400ms);
        // With a period of 50 ms it would have run about eight times in 400 ms had its timer
        // survived.
        EXPECT_EQ(replacing->count, 1) << "its repeating timer went with it";
        EXPECT_EQ(next->count, 1);
        EXPECT_EQ(replacing->getRefCount(), 1);
    }

    TEST_F(UIFTimedAction, AQueuedTickNeverReachesAGoneTimedAction)
    {
        CHeld<CCountingAction> action;
        host->run([&] {
            widget->startTimedAction(50, 0, action.get())->execute(widget);
            // Ticks by hand: the delay of 50 ms is one tick, so the timer expires and posts its
            // message. The closure occupies the kit's thread, so the host cannot dispatch that
            // message in between.
            host->queue->timerTick();
            EXPECT_EQ(host->queue->pendingCount(), 1U) << "the tick is queued";
            // Destroying the widget releases its timed action, whose own destruction takes the
            // queued tick out. Left there, the message would later be dispatched to a dead
            // receiver.
            delete widget;
            EXPECT_EQ(host->queue->pendingCount(), 0U);
            widget = nullptr;
        });
        EXPECT_EQ(action->count, 0);
        // The gone timed action has also returned its reference, and only the test's is left.
        EXPECT_EQ(action->getRefCount(), 1);
    }

} // namespace
} // namespace UIF
