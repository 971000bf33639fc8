// Facts of the whole sewing tree, screen by screen: the named stitch views,
// the side bar of eight screens, the images of its faces and the widget
// pools over repeated builds.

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
#include "ui/uif/cuifstreamedbitmapprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifbitmapdescriptor.h"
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

    // Both helpers read the tree that sewing->init() has built, so call them between init() and
    // deinit(), on the UI thread like the tests here do.
    class UIMRXSewingTree : public test::CSewingWindowFixture {
    protected:
        // The widgets of screen k (card k of the screen deck).
        std::set<UIF::CUIFWidget*> screen(int k) const
        {
            // A set, so a widget that the walk reaches by two ways still counts once.
            std::set<UIF::CUIFWidget*> out;
            // The name is put together from the number, so screen 11 is looked up as "screen11".
            collect(built(("screen" + std::to_string(k)).c_str()), out);
            return out;
        }
        // How many widgets of each screen pass the test, by screen; screens
        // without one left out.
        std::map<int, int> perScreen(const std::function<bool(UIF::CUIFWidget*)>& test) const
        {
            // An entry appears with its first match, starting from zero. A screen without a match
            // has no key at all, so comparing the whole map with an expected one also proves that
            // no other screen has such a widget.
            std::map<int, int> out;
            // Screens 0 to 15 are asked for. A screen added beyond them would go uncounted until
            // this bound grows with it.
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
        // A widget may have no name, and strcmp must not be given null, so that is tested first.
        // The whole text is compared: "BalanceView" does not match "BalanceViewSideWay".
        return w->getName() != nullptr && std::strcmp(w->getName(), name) == 0;
    }

    // Compares exact counts rather than mere presence, so a view drawn once too often, or on a
    // further screen, fails as well as a missing one.
    TEST_F(UIMRXSewingTree, EachStitchViewIsDrawnByItsWidgetsOnItsScreens)
    {
        struct SView {
            const char* name;
            std::map<int, int> screens;
        };
        // Each inner pair is screen and count. CombiActionView, for example, must have 6 widgets
        // on screen 0 and 42 on screen 11, and none on the other fourteen screens.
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
            // Gathered once before the loop, because the same widgets are checked against every
            // view name.
            collect(built("overlayPanel"), outside);
            for (const SView& v : views) {
                // The lambda takes v by reference, which is fine because perScreen has finished
                // with it before the loop moves on.
                EXPECT_EQ(perScreen([&](UIF::CUIFWidget* w) { return named(w, v.name); }), v.screens) << v.name;
                for (UIF::CUIFWidget* w : outside)
                    EXPECT_FALSE(named(w, v.name)) << v.name;
            }
            // The set above holds plain pointers into the tree, so the tree is closed only after
            // the last look at them.
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingTree, TheSideBarStandsOnEightScreensWithItsButtonsOnce)
    {
        // Screens 1 to 6, 11 and 15 are missing here on purpose: the comparison then demands that
        // they have none of these buttons.
        const std::map<int, int> eight { { 0, 1 }, { 7, 1 }, { 8, 1 }, { 9, 1 }, { 10, 1 }, { 12, 1 }, { 13, 1 },
            { 14, 1 } };
        onUi([&] {
            sewing->init();
            for (const char* id : { "w0230", "w0236", "w5010", "w4934", "w4604", "w4911", "w5124" }) {
                // Held as a std::string so that the comparison below goes by text and not by
                // pointer.
                const std::string help(id);
                EXPECT_EQ(perScreen([&](UIF::CUIFWidget* w) {
                    // A widget may have no help id. Comparing a std::string with a null pointer is
                    // undefined, hence the test before the comparison.
                    const char* own = w->getHelpId();
                    return own != nullptr && help == own;
                }),
                    eight)
                    << id;
            }
            sewing->deinit();
        });
    }

    // The image a face of the widget shows on its background or icon layer;
    // empty when none.
    std::string image(UIF::CUIFWidget* widget, std::int32_t state, bool icon)
    {
        // Each step passes null on to the next: no widget gives no aspect, no aspect no layer, and
        // no layer no provider. A wrong name in a table thus ends as a readable mismatch against
        // an empty text and not as a crash.
        UIF::CUIFVisualAspect* aspect = widget != nullptr ? widget->findVisualAspect(state) : nullptr;
        UIF::CUIFBitmapDescriptor* layer
            = aspect == nullptr ? nullptr : icon ? aspect->findIconBitmap() : aspect->findBackgroundBitmap();
        // A layer whose provider is of another kind also counts as having no image, since the cast
        // then yields null.
        auto* provider
            = layer != nullptr ? dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(layer->getProvider()) : nullptr;
        return provider != nullptr ? provider->getName() : std::string();
    }

    TEST_F(UIMRXSewingTree, TheSideBarLengthFieldsAndSlitDialShowTheFacesOfTheirDesign)
    {
        struct SFace {
            const char* widget;
            std::int32_t state;
            bool icon;
            const char* image;
        };
        // The third value picks the layer. The slit dial has its image on the icon layer in faces
        // 0 and 2 but on the background layer in face 6, so a row with the wrong flag reads
        // another layer and fails.
        const SFace faces[] = {
            // Held down, the slit dial shows its own upright image.
            { "stHoleDial", 0, true, "BUTTONIDIALOGVALUEEDITDIALNORMALVERTBOTH" },
            { "stHoleDial", 2, true, "BUTTONIDIALOGVALUEEDITDIALSELECTEDVERTBOTH" },
            { "stHoleDial", 6, false, "BUTTONIDIALOGVALUEEDITDIALPRESSEDVERTBOTH" },
            // The length read-outs: the plain length centred, the stitch
            // length beside its alternate image.
            { "singleLength0", 0, false, "ICONSAASTITCHHEIGHT" },
            { "singleLength0", 4, false, "ICONSAASTITCHWIDTHLOCKED" },
            { "singleLength1", 0, false, "ICONSAASTITCHHEIGHTALTERNATE" },
            { "singleLength2Field", 0, false, "ICONSAASTITCHHEIGHTALTERNATE" },
            { "combiLength0", 0, false, "ICONSAASTITCHHEIGHT" },
            { "combiLength1", 0, false, "ICONSAASTITCHHEIGHTALTERNATE" },
            { "mainSideFootButton", 6, true, "ICONSTATUSBARPRESSERFOOTNORMAL" },
            { "mainSidePressureButton", 6, true, "ICONSTATUSBARPRESSERFOOTPRESSURENORMAL" },
            { "mainSidePlateButton", 0, false, "ICONSTATUSBARSTITCHPLATENORMAL" },
            { "mainSideBobbinPlain", 0, true, "ICONSTATUSBARBOBBINNORMAL" },
            { "mainSideBlinkOn", 0, false, "ICONSTATUSBARBOBBINNORMAL" },
            { "mainSideBlinkOff", 0, false, "ICONSTATUSBARICONSBOBBINALTERNATE" },
            { "mainSideLevel2Mark", 0, false, "ICONSTATUSBARICONSBOBBINALTERNATE02" },
            { "mainSideLevel1Mark", 0, false, "ICONSTATUSBARICONSBOBBINALTERNATE03" },
            { "mainSideLevel0", 0, false, "ICONSTATUSBARBOBBINNORMAL" },
        };
        onUi([&] {
            sewing->init();
            // A mismatch is reported and the loop goes on, so one run lists every wrong face.
            for (const SFace& f : faces)
                EXPECT_EQ(image(built(f.widget), f.state, f.icon), f.image) << f.widget << " face " << f.state;
            // The foot and pressure read-outs keep their grey while held.
            for (const char* name : { "mainSideFootButton", "mainSidePressureButton" }) {
                UIF::CUIFVisualAspect* held = built(name)->findVisualAspect(6);
                // ASSERT and not EXPECT, because the lines after it use the pointer.
                ASSERT_NE(held, nullptr) << name;
                ASSERT_NE(held->findSecondTextDescriptor(), nullptr) << name;
                // Starts at zero, which differs from the expected 150, so the check cannot pass
                // unless getRGB has written all three values.
                std::uint8_t r = 0, g = 0, b = 0;
                held->findSecondTextDescriptor()->getColor().getRGB(r, g, b);
                EXPECT_EQ((std::vector<int> { r, g, b }), (std::vector<int> { 150, 150, 150 })) << name;
            }
            // The bobbin image is keyed black for all who show it, whichever
            // look came last.
            UIF::CUIFVisualAspect* plain = built("mainSideBobbinPlain")->findVisualAspect(0);
            // Three widgets in the table above show this image: mainSideBobbinPlain,
            // mainSideBlinkOn and mainSideLevel0. The provider is fetched through the first of
            // them.
            auto* bobbin = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(plain->findIconBitmap()->getProvider());
            ASSERT_NE(bobbin, nullptr);
            // The colour alone would not be enough: the provider must also be set to apply it.
            EXPECT_TRUE(bobbin->appliesTransparentColor());
            // Starts at one because the expected black is all zeros; values left untouched would
            // otherwise pass for it.
            std::uint8_t r = 1, g = 1, b = 1;
            bobbin->getTransparentColor().getRGB(r, g, b);
            EXPECT_EQ((std::vector<int> { r, g, b }), (std::vector<int> { 0, 0, 0 }));
            sewing->deinit();
        });
    }

    TEST_F(UIMRXSewingTree, TheLengthDefaultBarsDrawOnlyTheirBorderWhereTheWidthBarsShowText)
    {
        onUi([&] {
            sewing->init();
            for (const char* name : { "edit4LengthSliderDefault", "edit6LengthSliderDefault",
                     "edit6CombiLengthSliderDefault" })
                for (const std::int32_t state : { 0, 2, 4 }) {
                    // Three bars with three faces each make nine faces, and every message names
                    // the bar and the face that failed.
                    UIF::CUIFVisualAspect* face = built(name)->findVisualAspect(state);
                    ASSERT_NE(face, nullptr) << name << " face " << state;
                    EXPECT_EQ(face->getBorderStyle(), 1) << name << " face " << state;
                    // A face has two places for a text, and both must be empty here. The width
                    // bars below need just one of them filled.
                    EXPECT_TRUE(face->findTextDescriptor() == nullptr && face->findSecondTextDescriptor() == nullptr)
                        << name << " face " << state << " shows a text";
                }
            for (const char* name : { "edit3WidthSliderDefault", "edit5WidthSliderDefault",
                     "edit5CombiWidthSliderDefault" }) {
                // The width bars are checked in face 4 alone, the counterpart to the last of the
                // three faces above.
                UIF::CUIFVisualAspect* face = built(name)->findVisualAspect(4);
                ASSERT_NE(face, nullptr) << name;
                EXPECT_TRUE(face->findTextDescriptor() != nullptr || face->findSecondTextDescriptor() != nullptr)
                    << name;
            }
            sewing->deinit();
        });
    }

    // Build 0 sets the measure and builds 1 to 3 are the three rebuilds. A block lost on each
    // round would show as a count that moves away from it.
    TEST_F(UIMRXSewingTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        onUi([&] {
            // Taken before the first init(), so it is the level to which every closed tree must
            // return.
            const SPoolCounts before = poolCounts();
            SPoolCounts first;
            for (int build = 0; build < 4; ++build) {
                sewing->init();
                // The walk starts at the root, so without one the test cannot go on.
                ASSERT_NE(window->getRoot(), nullptr);
                std::set<UIF::CUIFWidget*> all;
                collect(window->getRoot(), all);
                int heap = 0;
                // heapWidget gives the kind of a widget that came from the heap and null for the
                // others. Each offender is reported by kind and name, which tells which pool to
                // look at.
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
                // The counts are compared only once deinit() and the queued work after it are both
                // done.
                drain();
                // A closed tree gives every block back.
                EXPECT_EQ(poolCounts(), before) << "closed after build " << build;
            }
        });
    }

} // namespace
} // namespace UIMRX
