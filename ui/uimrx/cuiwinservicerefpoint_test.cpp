// The reference point of the embroidery module over the real service window,
// its calibration and a real hoop model: the phase deck, the detected
// hoop's picture, the arrows, the centre button and the three ways out.

#include "ui/uimrx/cuiwinservice.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "peg/PegMessage.h"
#include "ui/testing/cservicehoopmodel.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/uici/iuithing.h"
#include "ui/uiceby/cuicebymodeldetectedebyhoop.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // An offset parameter whose value is 0 and whose temporary value is the given one. The arrows
    // count from the temporary value: with 10 for parameter 133, step152Right sends 15 and not 5.
    PARI::CParameterPtr offset(std::int32_t id, std::int32_t value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(0),
            new PARI::CVariant(-100), new PARI::CVariant(100)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXServiceRefPoint : public test::CServiceWindowFixture {
    protected:
        // The fixture's own SetUp comes first, as the hoop model is built with its worker thread
        // and the mode log with its peer. Both offsets, 10 and -20, are published before a test
        // enters the calibration, which remembers them when its card shows.
        void SetUp() override
        {
            CServiceWindowFixture::SetUp();
            hoops.make([this](std::function<void()> work) { onUi(std::move(work)); }, worker.thread.get(), { 2, 5 });
            hoop = hoops.model;
            // The log for the request to go back to the previous mode is made on the peer, and
            // TearDown() destroys it there too.
            runOn(peer, [this] {
                previous = std::make_unique<TLog<MACI::CMsgMACChangeToPreviousSystemMode>>(
                    log, [](const MACI::CMsgMACChangeToPreviousSystemMode&) { return std::string("previous mode"); });
            });
            publish(offset(133, 10));
            publish(offset(134, -20));
            watchParameters({ 133, 134 });
        }
        void TearDown() override
        {
            // The service ends before the hoop model it works with. The fixture's TearDown() comes
            // last, because the peer is still needed to destroy the log.
            endService();
            hoops.end();
            runOn(peer, [this] { previous.reset(); });
            // The last hoop status is reset through a static call and so is not tied to this
            // fixture; without the reset, the hoop 5 reported here could reach the next test,
            // which expects to begin with no hoop found.
            EBYI::CMsgEBYHoopStatus::resetLast();
            CServiceWindowFixture::TearDown();
        }
        // The calibration started in the service run mode, as the main
        // application starts the sub-application it switches to.
        void calibrating()
        {
            enter(2, 1);
            // The calibration is started between the two modes, so it is already running when sub
            // mode 152 shows its card. No hoop is reported yet, which leaves the phase deck at
            // card 0.
            onUi([this] { dynamic_cast<UICI::IUIBehavior*>(window->getReferencePointCalibration())->start(); });
            enter(2, 152);
        }
        // The calibration led to its adjustment card: sub mode 152, the
        // fitted foot forgotten, hoop 5 reported; the logs emptied.
        void adjusting()
        {
            // Runs the whole start again, so a test may call adjusting() after calibrating() or a
            // second time, to get a new show.
            calibrating();
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(369), new PARI::CVariant(false))));
            runOn(peer, [] { EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(5, 1, 0, 0); });
            onUi([this] { drain(); });
            // Empties the logs, so that the next comparison begins with the first button pressed
            // on the adjustment card.
            taken();
        }
        // Gives the position of the card in its deck, whereas shownTag() gives the tag of that
        // card's widget. The start value -2 equals no index a test expects.
        int card(const char* deckName)
        {
            int index = -2;
            onUi([&] { index = shownCard(deckName); });
            return index;
        }
        // The tag of the card a deck shows, -1 for none.
        int shownTag(const char* deckName)
        {
            int tag = -1;
            onUi([&] {
                const int index = shownCard(deckName);
                // A negative index must not reach getCard(): cast to size_t it would become a huge
                // position.
                if (index >= 0)
                    tag = static_cast<int>(deck(deckName)->getCard(static_cast<std::size_t>(index))->getWidget()->getTag());
            });
            return tag;
        }

        UICI::test::CServiceHoopModel hoops;
        // Points into the model that hoops made and is not owned here; it is of no use after
        // hoops.end().
        UICEby::CUICEbyModelHoop* hoop = nullptr;
        std::unique_ptr<TLog<MACI::CMsgMACChangeToPreviousSystemMode>> previous;
    };

    TEST_F(UIMRXServiceRefPoint, TheDeckFollowsTheCalibrationAndShowsTheDetectedHoop)
    {
        calibrating();
        EXPECT_EQ(card("subModeDeck"), 66) << "the sub-mode deck's last card";
        EXPECT_EQ(card("step152Phase"), 0) << "the hourglass while the hoop is found";
        adjusting();
        EXPECT_EQ(card("step152Phase"), 1);
        EXPECT_EQ(shownTag("step152Hoop"), 5) << "the reported hoop's picture";

        // Every id with a picture, the magnetic family by its variant, and
        // ids without one. Tag 0 is no tag to the deck: "no hoop" shows
        // no card, as empty as its frameless card would be.
        const struct {
            std::uint32_t id;
            std::uint32_t variant;
            int tag; // -1: no card
            int magnetic;
        } cases[] = { { 0, 0, -1, -1 }, { 2, 0, 2, -1 }, { 4, 0, 4, -1 }, { 9, 0, 9, -1 }, { 10, 0, 10, -1 },
            { 13, 0, 13, -1 }, { 15, 0, 15, -1 }, { 8, 0, 8, -1 }, { 6, 0, 6, -1 }, { 3, 0, 3, -1 }, { 12, 0, 12, -1 },
            { 1, 0, -1, -1 }, { 7, 0, -1, -1 }, { 11, 0, -1, -1 }, { 99, 0, -1, -1 }, { 0xFFFFFFFFU, 0, -1, -1 },
            { 14, 50, 14, 50 }, { 14, 51, 14, 51 }, { 14, 52, 14, 52 }, { 14, 49, 14, -1 } };
        // The rows run on one window, one after another, so they also check that a picture goes
        // away again when an id without one follows.
        for (const auto& c : cases) {
            onUi([&] {
                // The variant is set before the id and both before a single drain, so the decks
                // settle on the pair. For 14 with 51 the hoop deck shows tag 14 and the magnetic
                // deck tag 51; for 14 with 49 the magnetic deck shows no card.
                hoop->getDetectedHoopTypeModel()->setDetectedValue(c.variant);
                hoop->getDetectedHoopModel()->setDetectedValue(c.id);
                drain();
            });
            EXPECT_EQ(shownTag("step152Hoop"), c.tag) << c.id;
            // The magnetic deck is looked at just for the family that uses it; for other hoops its
            // card is left open.
            if (c.tag == 14) {
                EXPECT_EQ(shownTag("step152Magnetic"), c.magnetic) << c.variant;
            }
        }
        onUi([this] {
            EXPECT_EQ(built("step152Pad")->getHelpId(), std::string("w4949"));
            EXPECT_EQ(built("step152Confirm")->getHelpId(), std::string("w0315"));
            EXPECT_EQ(built("step152Cancel")->getHelpId(), std::string("w0266"));
            EXPECT_EQ(built("step152Hoop")->getHelpId(), std::string("w4724"));
            EXPECT_EQ(built("step152Centre")->getHelpId(), std::string("w5492"));
        });

        // The phase model's setters do nothing.
        onUi([this] {
            window->getReferencePointCalibration()->setValue(2.0F);
            drain();
        });
        EXPECT_EQ(card("step152Phase"), 1);
    }

    TEST_F(UIMRXServiceRefPoint, TheArrowsMoveTheOffsetsByFiveYFirstAndRepeatWhileHeld)
    {
        adjusting();
        const struct {
            const char* button;
            Texts sent;
        } cases[] = { { "step152UpLeft", { "param 134=-15", "param 133=5" } },
            { "step152UpRight", { "param 134=-15", "param 133=15" } }, { "step152Left", { "param 133=5" } },
            { "step152Right", { "param 133=15" } }, { "step152DownLeft", { "param 134=-25", "param 133=5" } },
            { "step152DownRight", { "param 134=-25", "param 133=15" } }, { "step152Down", { "param 134=-25" } },
            { "step152Up", { "param 134=-15" } }, { "step152Centre", { "param 134=0", "param 133=0" } } };
        // The sent values are logged but not published back, so each row starts from 133 = 10 and
        // 134 = -20. For step152UpLeft, -20 + 5 gives -15 and 10 - 5 gives 5, with 134 sent first.
        for (const auto& c : cases) {
            onUi([&] { press(c.button); });
            EXPECT_EQ(taken(), c.sent) << c.button;
        }
        onUi([this] {
            touch("step152Right", PegMessage::pointerDown);
            // Eight ticks of holding must add nothing to the one step sent by the touch itself;
            // the ninth tick, below, brings the first repeat.
            ticks(8);
        });
        EXPECT_EQ(taken(), Texts { "param 133=15" }) << "the press";
        onUi([this] { ticks(1); });
        EXPECT_EQ(taken(), Texts { "param 133=15" }) << "the first repeat after 9 ticks";
        // Ticks 10 to 16 of the hold bring exactly one more step. The value stays 15 in each
        // repeat, because the published offset is still 10.
        onUi([this] { ticks(7); });
        EXPECT_EQ(taken(), Texts { "param 133=15" }) << "then every 7";
        onUi([this] { touch("step152Right", PegMessage::pointerUp); });
    }

    TEST_F(UIMRXServiceRefPoint, CancelAndCloseSendTheOffsetsOfTheLastShowBackAndConfirmStores)
    {
        adjusting();
        onUi([this] { press("step152Cancel"); });
        // Here 133 goes before 134, the reverse of the arrows' order, and the request to leave
        // comes after both offsets.
        EXPECT_EQ(taken(), (Texts { "param 133=10", "param 134=-20", "previous mode" })) << "unchanged values";

        // Changed after the show: the remembered ones go back, also after
        // the centre button.
        publish(offset(133, 40));
        // Centring sends 0 for both offsets; that is dropped from the log, and Close must still
        // send the remembered 10 and not 0 or the newer 40.
        onUi([this] { press("step152Centre"); });
        taken();
        onUi([this] { press("step152Close"); });
        EXPECT_EQ(taken(), (Texts { "param 133=10", "param 134=-20", "previous mode" }));

        // Shown anew: the then current offsets are remembered.
        enter(2, 120);
        adjusting();
        onUi([this] { press("step152Cancel"); });
        EXPECT_EQ(taken(), (Texts { "param 133=40", "param 134=-20", "previous mode" }));

        // The card is still there after Cancel, as the request to leave is just logged. Confirm
        // sends no offsets back: it asks for the save first and then leaves.
        onUi([this] { press("step152Confirm"); });
        EXPECT_EQ(taken(), (Texts { "save", "previous mode" }));
        onUi([this] {
            // Confirm acts as soon as it is pressed, while Close does not.
            EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(built("step152Close"))->firesOnPress());
            EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built("step152Confirm"))->firesOnPress());
        });
    }

} // namespace
} // namespace UIMRX
