// Every clickable of the setup tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel; and on each card, and with each clickable
// pressed, every word drawn is whole and stands alone.

#include "ui/uimrx/cuiwinsetup.h"

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"
#include "ui/uimrx/cuiwinmsgbox.h"
#include "ui/uimrx/cuiwinviolatedconditions.h"

#include "ui/testing/csetupwindowfixture.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"

#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "platform/os/Time.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uif/cuifdialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    // The condition item of the buttonhole foot.
    constexpr std::int32_t kFootItem = 23;

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "menuClose", "menuSixClose",
            "the menu's own close button lies under the layout deck added after it; each layout card repeats it in "
            "its place with the same action" },
    });

    class UIMRXSetupReach : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            registered({ "SWC", "LMS" });
            onUi([this] { clock = std::make_unique<UICUtil::CUIClock>(); });
        }
        void TearDown() override
        {
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    leave();
                clock.reset();
            });
            CSetupWindowFixture::TearDown();
            platform::os::resetLocalTimeOffset();
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    TEST_F(UIMRXSetupReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            enter(1);
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 250);
        });
    }

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "*", "picture BUTTONPANELSWITCHSLIDER over",
            "a switch's thumb lies over the half of its track whose word is not the switch's state; the other half's "
            "word shows" },
        { "*", "SliderMarker: picture BUTTONIDIALOGSLIDERDEFAULTVALUE",
            "a slider's handle lies over its default marker while the value is the default, as the walk's "
            "parameters have it; elsewhere the marker shows beside it" },
        { "*", "picture BUTTONPANELMORENORMAL",
            "the rows lay a menu tile's 'more' marker in its corner, under the edge of "
            "its icon's picture" },
    };

    // The same walk over the run folder's pictures and fonts, on every
    // parameter a widget of the setup tables stands on, with a value of its
    // type as on the machine, so that the widgets it hides show and write
    // their texts: switches on, numbers inside their ranges.
    class UIMRXSetupWords : public test::CSaysFixture<UIMRXSetupReach> {
    protected:
        void machine()
        {
            for (std::int32_t id : { 15, 16, 58, 75, 84, 85, 86, 89, 90, 101, 104, 136, 259, 268, 269, 284, 285, 286,
                     287, 295, 296, 297, 298, 307, 308, 321, 322, 343, 398, 399, 400, 403, 407, 425, 432, 445, 449,
                     454, 455, 474, 491, 507, 510, 573, 578, 579, 580, 620, 621, 622, 623, 624, 625, 778, 780, 781,
                     783, 813, 817, 819, 833, 839 })
                publish(valueOfItsType(id));
        }

        static PARI::CParameterPtr valueOfItsType(std::int32_t id)
        {
            const auto param = static_cast<PARI::PARAM_ID>(id);
            switch (PARI::getParameterType(id)) {
            case PARI::BOOL:
                return PARI::CParameterPtr(new PARI::CParameter(param, new PARI::CVariant(true)));
            case PARI::LONG:
                return intParameter(param, 1, 0, 100);
            case PARI::STRING:
                return PARI::CParameterPtr(new PARI::CParameter(param, new PARI::CVariant("Text")));
            case PARI::VECT_STRING:
                return PARI::CParameterPtr(
                    new PARI::CParameter(param, new PARI::CVariant(std::vector<std::string> { "One", "Two" })));
            default:
                return PARI::CParameterPtr(new PARI::CParameter(
                    param, new PARI::CVariant(50.0F), new PARI::CVariant(0.0F), new PARI::CVariant(100.0F)));
            }
        }
    };

    TEST_F(UIMRXSetupWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        // "MyDesign" is the name of the embroidery designs' own folder.
        sayAllowed = {
            { "resetSixMyDesign", "resets the designs of the folder MyDesign" },
            { "resetThreeMyDesign", "resets the designs of the folder MyDesign" },
            { "uploadStart",
                "the upload's idle progress card is blank, its hidden button starts the upload 500 ms after it shows" },
            // The done banner's tick lies right of its hidden button, which
            // goes back to the update page by itself after 1.2 s.
            { "uploadDoneBack", "the done banner's hidden button, left of its tick; it goes back by itself" },
            { "saveDoneBack", "the done banner's hidden button, left of its tick; it goes back by itself" },
            { "settingsRestoreDoneBack", "the done banner's hidden button, left of its tick; it goes back by itself" },
        };
        machine();
        walkWords(
            [this] {
                enter(1);
                ticks(1);
            },
            // Each rest lets the slides end (a crumb's tail slides in over
            // 500 ms).
            [this] { ticks(11); }, kWordFaults);
    }

    TEST_F(UIMRXSetupReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel)
    {
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        UICUtil::CUIModelViolatedConditions* conditions = nullptr;
        std::unique_ptr<CUIWinViolatedConditions> violated;
        onUi([&] {
            UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
            // The popup of the conditions a mode request finds violated, as
            // the main application keeps it.
            conditions = new UICUtil::CUIModelViolatedConditions();
            conditions->addRef();
            ASSERT_TRUE(conditions->create());
            ASSERT_TRUE(conditions->startBehavior(worker.thread.get()));
            violated = std::make_unique<CUIWinViolatedConditions>(conditions);
            enter(1);
            ticks(1);
            // The machine refuses the buttonhole calibration's mode as a
            // machine without the foot it needs does: its condition check
            // finds the foot's item violated, at every request.
            const auto settle = [&] {
                // Until the screens and the machine are quiet: a request
                // answered may lead to another.
                for (bool busy = true; busy;) {
                    busy = false;
                    drain();
                    // What the screens sent this thread, as its loop would.
                    while (OMEvent* ev = worker.thread->tryTakeEvent()) {
                        worker.thread->dispatch(ev);
                        busy = true;
                    }
                    drain();
                    runOn(peer, [] {});
                    for (const std::string& request : notedRequests()) {
                        busy = true;
                        if (request != "mode 3,110")
                            continue;
                        runOn(peer,
                            [] { CCVI::CMsgCCVConditionItemStateChanged::Sender().send(kFootItem, false, false); });
                        conditions->onMessage(CCVI::CMsgCCVConditionItemViolated(kFootItem));
                        drain();
                    }
                }
            };
            test::CTouchReach reach(root, window->getBuiltIndex(), settle);
            reach.setPress([](const std::string&) { return true; });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                      << test::describe(found.boxes);
            EXPECT_EQ(test::silent(found.boxes), "") << "each box a press opens says what it is for";
            std::set<std::string> calibration;
            for (const test::SBox& box : found.boxes)
                if (box.opener == "serviceSixButtonhole")
                    calibration.insert(box.closer + ": " + box.end);
            EXPECT_EQ(calibration, (std::set<std::string> { "close: ended", "cancelButton: ended" }))
                << test::describe(found.boxes);
            // The walk's own showing of the calibration page asked for its
            // mode too: that box is up, and its Close ends it.
            EXPECT_TRUE(root->first() != nullptr && root->first()->hasStatus(UIF::CUIFDialog::kDialogLayer));
            for (std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp })
                touchAt(PegPoint { 692, 34 }, type);
            settle();
            EXPECT_FALSE(root->first() != nullptr && root->first()->hasStatus(UIF::CUIFDialog::kDialogLayer))
                << "the box closed and did not open again";
            EXPECT_EQ(conditions->getMax(), 0.0F) << "no condition is left listed";
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
        onUi([&] {
            violated.reset();
            drain();
            conditions->terminate();
        });
        oxf::test::settle();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
    }

} // namespace
} // namespace UIMRX
