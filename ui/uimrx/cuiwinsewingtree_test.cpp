// Facts of the whole sewing tree, screen by screen: the named stitch views,
// the side bar of eight screens and the widget pools over repeated builds.

#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/widgetpools.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpopuppanel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using test::collect;
    using test::heapWidget;
    using test::poolCounts;
    using test::SPoolCounts;

    class UIMRXSewingTree : public test::CSewingWindowFixture {
    protected:
        // The widgets of screen k (card k of the screen deck).
        std::set<UIF::CUIFWidget*> screen(int k) const
        {
            std::set<UIF::CUIFWidget*> out;
            collect(built(("screen" + std::to_string(k)).c_str()), out);
            return out;
        }
        // How many widgets of each screen pass the test, by screen; screens
        // without one left out.
        std::map<int, int> perScreen(const std::function<bool(UIF::CUIFWidget*)>& test) const
        {
            std::map<int, int> out;
            for (int k = 0; k < 16; ++k)
                for (UIF::CUIFWidget* w : screen(k))
                    if (test(w))
                        ++out[k];
            return out;
        }
    };

    // The widget's name, by which the preview drawing finds its view.
    bool named(UIF::CUIFWidget* w, const char* name)
    {
        return w->getName() != nullptr && std::strcmp(w->getName(), name) == 0;
    }

    TEST_F(UIMRXSewingTree, EachStitchViewIsDrawnByItsWidgetsOnItsScreens)
    {
        struct SView {
            const char* name;
            std::map<int, int> screens;
        };
        const SView views[] = {
            { "CombiView", { { 0, 1 } } },
            { "SingleView", { { 0, 1 } } },
            { "BalanceView", { { 0, 1 }, { 11, 1 } } },
            { "BalanceViewSideWay", { { 0, 1 }, { 11, 1 } } },
            { "ModifyView", { { 11, 7 } } },
            { "ModifyPreviewView", { { 11, 7 } } },
            { "EditorView", { { 15, 1 } } },
            { "EditorPreviewView", { { 15, 1 } } },
            { "SaveCombiView", { { 5, 3 } } },
            { "FitToWindowCombi", { { 0, 2 } } },
            { "FitToWindowSingle", { { 0, 1 } } },
            { "SingleActionView", { { 0, 6 } } },
            { "CombiActionView", { { 0, 6 }, { 11, 42 } } },
            { "CombiHorizontalActionView", { { 1, 7 } } },
        };
        onUi([&] {
            sewing->init();
            // Nothing outside the screens draws a view.
            std::set<UIF::CUIFWidget*> outside;
            collect(built("overlayPanel"), outside);
            for (const SView& v : views) {
                EXPECT_EQ(perScreen([&](UIF::CUIFWidget* w) { return named(w, v.name); }), v.screens) << v.name;
                for (UIF::CUIFWidget* w : outside)
                    EXPECT_FALSE(named(w, v.name)) << v.name;
            }
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingTree, TheSideBarStandsOnEightScreensWithItsButtonsOnce)
    {
        const std::map<int, int> eight { { 0, 1 }, { 7, 1 }, { 8, 1 }, { 9, 1 }, { 10, 1 }, { 12, 1 }, { 13, 1 },
            { 14, 1 } };
        onUi([&] {
            sewing->init();
            for (const char* id : { "w0230", "w0236", "w5010", "w4934", "w4604", "w4911", "w5124" }) {
                const std::string help(id);
                EXPECT_EQ(perScreen([&](UIF::CUIFWidget* w) {
                    const char* own = w->getHelpId();
                    return own != nullptr && help == own;
                }),
                    eight)
                    << id;
            }
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        onUi([&] {
            const SPoolCounts before = poolCounts();
            SPoolCounts first;
            for (int build = 0; build < 4; ++build) {
                sewing->init();
                ASSERT_NE(window->getRoot(), nullptr);
                std::set<UIF::CUIFWidget*> all;
                collect(window->getRoot(), all);
                int heap = 0;
                for (UIF::CUIFWidget* w : all)
                    if (const char* kind = heapWidget(w)) {
                        ++heap;
                        ADD_FAILURE() << "build " << build << ": a " << kind << " from the heap, named "
                                      << (w->getName() != nullptr ? w->getName() : "");
                    }
                // The walk reaches every widget of the build's index.
                for (const auto& [name, w] : window->getBuiltIndex())
                    EXPECT_EQ(all.count(w), 1U) << "build " << build << ": " << name;
                EXPECT_EQ(heap, 0) << "build " << build;
                if (build == 0)
                    first = poolCounts();
                else
                    EXPECT_EQ(poolCounts(), first) << "build " << build;
                sewing->deinit();
                drain();
                // A closed tree gives every block back.
                EXPECT_EQ(poolCounts(), before) << "closed after build " << build;
            }
        });
    }

} // namespace
} // namespace UIMRX
