// The service pages of the setup over the real window: the service menu in
// both layouts, the software update page and the upload, save and restore
// pages with their progress decks driven by test responses.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    constexpr int kMachineSettings = 4;
    constexpr int kServicePages = 4;

    class UIMRXSetupService : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            SRCI::CMsgSRCTestResponse::resetLastResponse();
            runOn(peer, [this] {
                mCommandLog = std::make_unique<CLog<SRCI::CMsgSRCTestCommand>>([this](const auto& m) {
                    std::lock_guard<std::mutex> lock(mCommandMutex);
                    mCommands.push_back("command " + std::to_string(m.mCommand));
                    return std::string();
                });
            });
        }
        void TearDown() override
        {
            runOn(peer, [this] { mCommandLog.reset(); });
            CSetupWindowFixture::TearDown();
            SRCI::CMsgSRCTestResponse::resetLastResponse();
        }
        // The setup entered and the service pages shown, requests dropped.
        void open()
        {
            onUi([this] {
                enter(1);
                ticks(1);
                select("setupDeck", kMachineSettings);
                select("machineDeck", kServicePages);
                ticks(11);
            });
            requests();
            commands();
        }
        // The service deck to the card, its slide played. UI thread.
        void page(int card)
        {
            select("serviceDeck", card);
            ticks(11);
        }
        void respond(std::int32_t response)
        {
            runOn(peer, [response] { SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender().send(response); });
            onUi([this] { drain(); });
        }
        Texts commands()
        {
            oxf::test::settle();
            std::lock_guard<std::mutex> lock(mCommandMutex);
            return std::exchange(mCommands, {});
        }
        // The card a deck's value selects, also an empty one. UI thread.
        int selected(const std::string& name) const
        {
            UIF::CUIFValueModel* model = deck(name)->getValueModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        PegRect place(const std::string& name) const { return built(name)->outerRect(); }
        static PegRect rect(int x, int y, int w, int h)
        {
            return PegRect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + w - 1), static_cast<std::int16_t>(y + h - 1));
        }

    private:
        std::unique_ptr<CLog<SRCI::CMsgSRCTestCommand>> mCommandLog;
        std::mutex mCommandMutex;
        Texts mCommands;
    };

    struct SCell {
        const char* name;
        int x, y;
        const char* help;
        int card;
    };

    TEST_F(UIMRXSetupService, WithoutSewingTheMenuHasFourLargeCellsAndRequestsNoMode)
    {
        open();
        EXPECT_EQ(requests(), Texts {});
        for (const SCell c : { SCell { "serviceFourUpdate", 45, 85, "w4613", 1 },
                 SCell { "serviceFourCleaning", 400, 85, "w5071", 3 }, SCell { "serviceFourOiling", 400, 265, "w5072", 4 },
                 SCell { "serviceFourPacking", 45, 265, "w5073", 5 } }) {
            onUi([&] {
                EXPECT_EQ(shown("serviceLayoutDeck"), 0);
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 350, 170)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(selected("serviceDeck"), c.card) << c.name;
                page(0);
            });
        }
        requests();
        onUi([this] {
            click("serviceFourClose");
            EXPECT_EQ(shown("serviceDeck"), 0);
            EXPECT_EQ(shown("machineDeck"), kServicePages);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    TEST_F(UIMRXSetupService, WithSewingAndNoSensorTheMenuHasFiveOfItsSixCells)
    {
        registered({ "SWC" });
        open();
        for (const SCell c : { SCell { "serviceSixUpdate", 285, 85, "w4613", 1 },
                 SCell { "serviceSixCleaning", 525, 85, "w5071", 3 }, SCell { "serviceSixOiling", 45, 265, "w5072", 4 },
                 SCell { "serviceSixPacking", 285, 265, "w5073", 5 }, SCell { "serviceSixClock", 525, 265, "w5101", 10 } }) {
            onUi([&] {
                EXPECT_EQ(shown("serviceLayoutDeck"), 1);
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 230, 170)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(selected("serviceDeck"), c.card) << c.name;
                page(0);
            });
        }
        onUi([this] { EXPECT_FALSE(built("serviceSixButtonhole")->isVisible()); });
    }

    TEST_F(UIMRXSetupService, WithTheSensorTheButtonholeCellOpensItsCard)
    {
        registered({ "SWC", "LMS" });
        open();
        onUi([this] {
            EXPECT_TRUE(built("serviceSixButtonhole")->isVisible());
            EXPECT_EQ(place("serviceSixButtonhole"), rect(45, 85, 230, 170));
            click("serviceSixButtonhole");
            EXPECT_EQ(selected("serviceDeck"), 2);
        });
    }

    TEST_F(UIMRXSetupService, TheServicePagesKeepTheirLastCardAcrossTheMachineSettingsCrumb)
    {
        open();
        onUi([this] {
            page(1);
            click("updateMachine");
            EXPECT_EQ(selected("machineDeck"), 0);
            select("machineDeck", kServicePages);
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateService");
            EXPECT_EQ(shown("serviceDeck"), 0);
            page(1);
            click("updateCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
    }

    TEST_F(UIMRXSetupService, TheUpdatePageRequestsIdleOnEveryShowAndLeadsToTheOperations)
    {
        open();
        onUi([this] { page(1); });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        // Software, data, bootloader from the top.
        onUi([this] {
            EXPECT_EQ(place("updateSoftware").top, 96);
            EXPECT_EQ(place("updateData").top, 125);
            EXPECT_EQ(place("updateBootloader").top, 155);
        });
        for (const SCell c : { SCell { "updateSave", 495, 240, "w5069", 7 }, SCell { "updateRestore", 495, 325, "w5070", 9 },
                 SCell { "updateUpload", 135, 285, "w4709", 6 } }) {
            onUi([&] {
                EXPECT_EQ(place(c.name), rect(c.x, c.y, 165, 70)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(shown("serviceDeck"), c.card) << c.name;
            });
            requests();
            // Back from the sub-page: the request again.
            onUi([this] { page(1); });
            EXPECT_EQ(requests(), Texts { "mode 3,1" }) << c.name;
        }
        onUi([this] {
            click("updateClose");
            EXPECT_EQ(shown("serviceDeck"), 1);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
    }

    struct SOperation {
        int card;
        const char* page;
        int subMode;
        const char* button;
        int x, y;
    };
    const SOperation kOperations[] = {
        { 6, "upload", 165, "uploadOperation", 268, 286 },
        { 7, "save", 20, "saveOperation", 628, 241 },
        { 8, "settingsRestore", 21, "settingsRestoreOperation", 628, 326 },
    };

    TEST_F(UIMRXSetupService, AnOperationPageStartsItsOperationHalfASecondAfterItShows)
    {
        open();
        for (const SOperation& o : kOperations) {
            const std::string progress = std::string(o.page) + "Progress";
            requests();
            onUi([&] {
                select("serviceDeck", o.card);
                EXPECT_EQ(place(progress), rect(o.x, o.y, 130, 68)) << o.page;
                EXPECT_EQ(shown(progress), 0) << o.page;
                ticks(9);
            });
            EXPECT_EQ(requests(), Texts { "mode 3," + std::to_string(o.subMode) }) << o.page;
            EXPECT_EQ(commands(), Texts {}) << o.page;
            onUi([this] { ticks(1); });
            EXPECT_EQ(commands(), Texts { "command 0" }) << o.page;
            // Left within the half second: nothing.
            onUi([this] { page(1); });
            onUi([&] {
                select("serviceDeck", o.card);
                ticks(5);
                page(1);
                ticks(10);
            });
            EXPECT_EQ(commands(), Texts {}) << o.page;
        }
    }

    TEST_F(UIMRXSetupService, TheProgressDeckFollowsTheResponsesAndReturnsToTheUpdatePage)
    {
        struct SCase {
            std::int32_t response;
            int card;
            int ticksBack;
        };
        open();
        for (const SOperation& o : kOperations) {
            const std::string progress = std::string(o.page) + "Progress";
            for (const SCase c : { SCase { 1, 1, 0 }, SCase { 2, 2, 0 }, SCase { 3, 3, 24 }, SCase { 4, 4, 40 },
                     SCase { 7, 4, 40 } }) {
                respond(0);
                onUi([&] { page(o.card); });
                respond(c.response);
                onUi([&] {
                    EXPECT_EQ(shown(progress), c.card) << o.page << " " << c.response;
                    if (c.ticksBack == 0)
                        return;
                    ticks(c.ticksBack - 1);
                    EXPECT_EQ(shown("serviceDeck"), o.card) << o.page << " " << c.response;
                    ticks(1);
                    EXPECT_EQ(shown("serviceDeck"), 1) << o.page << " " << c.response;
                });
            }
            // Still done: the page shows the banner again and returns.
            respond(3);
            onUi([&] {
                page(o.card);
                EXPECT_EQ(shown(progress), 3);
                click(std::string(o.page) + "DoneBack");
                EXPECT_EQ(shown("serviceDeck"), 1) << o.page;
            });
            respond(0);
        }
    }

    TEST_F(UIMRXSetupService, TheOperationButtonStartsWhileIdleAndStopsWhileRunning)
    {
        open();
        for (const SOperation& o : kOperations) {
            onUi([&] { page(o.card); });
            commands();
            respond(0);
            onUi([&] { click(o.button); });
            EXPECT_EQ(commands(), Texts { "command 0" }) << o.page;
            respond(1);
            onUi([&] {
                click(o.button);
                EXPECT_EQ(shown("serviceDeck"), o.card) << o.page;
            });
            EXPECT_EQ(commands(), Texts { "command 2" }) << o.page;
        }
    }

    TEST_F(UIMRXSetupService, OnlyTheUploadPageClosesWithoutARequest)
    {
        open();
        for (const SOperation& o : kOperations) {
            onUi([&] { page(o.card); });
            requests();
            onUi([&] {
                click(std::string(o.page) + "Close");
                EXPECT_EQ(shown("serviceDeck"), o.card);
            });
            EXPECT_EQ(requests(), o.card == 6 ? Texts {} : Texts { "previous run mode" }) << o.page;
        }
    }

    TEST_F(UIMRXSetupService, TheRestoreWaitsBehindItsConfirmation)
    {
        open();
        onUi([this] {
            page(1);
            click("updateRestore");
            EXPECT_EQ(shown("serviceDeck"), 9);
            click("confirmNo");
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateRestore");
            click("confirmClose");
            EXPECT_EQ(shown("serviceDeck"), 1);
            click("updateRestore");
            EXPECT_EQ(place("confirmYes"), rect(565, 390, 130, 60));
            EXPECT_EQ(built("confirmYes")->getHelpId(), std::string("w0315"));
            ticks(20);
        });
        EXPECT_EQ(commands(), Texts {});
        onUi([this] {
            click("confirmYes");
            EXPECT_EQ(shown("serviceDeck"), 8);
        });
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,1", "mode 3,1", "mode 3,21" }));
    }

    TEST_F(UIMRXSetupService, TestCommandsFromAPcChangeNothingOnThePages)
    {
        open();
        onUi([this] {
            page(7);
            ticks(10);
        });
        commands();
        requests();
        for (const std::int32_t command : { 0, 1, 2 }) {
            runOn(peer, [command] { SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender().send(command); });
            onUi([&] {
                drain();
                ticks(40);
                EXPECT_EQ(shown("serviceDeck"), 7) << command;
                EXPECT_EQ(selected("saveProgress"), 0) << command;
            });
        }
        EXPECT_EQ(commands(), (Texts { "command 0", "command 1", "command 2" })) << "only the PC's own";
        EXPECT_EQ(requests(), Texts {});
    }

} // namespace
} // namespace UIMRX
