#include "ui/uicsrc/cuiactionfilldealerdatafromfile.h"

#include "parameters/pari/cparametercmd.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace UICSrc {
namespace {

    using PARI::test::CSeen;
    using Seen = std::vector<CSeen>;
    using Texts = std::vector<std::string>;

    // What the owner saw, texts without their quotes and numbers without
    // the trailing blank of the value text.
    Seen plain(Seen seen)
    {
        for (CSeen& one : seen) {
            // Blanks go first, because one behind the closing quote would hide it from the check
            // below: "0 " becomes "0".
            std::string& v = one.value;
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            // The size check keeps a lone quote, whose front and back are the same character.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
        }
        return seen;
    }

    // Records each box; the edit box gets the text given and the answer.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        CBoxes(Texts& shown, std::string typed, std::int32_t answer)
            : mShown(shown)
            , mTyped(std::move(typed))
            , mAnswer(answer)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            // The id is added only when the box was given a parameter, so the log line also shows
            // which entry was offered for editing.
            mShown.push_back(std::to_string(type) + " " + text + (value ? " " + std::to_string(value->getId()) : ""));
            // The text is written whatever the answer is, so a cancelled box also leaves a filled
            // parameter behind.
            if (value)
                value->setTempValue(new PARI::CVariant(mTyped));
            return mAnswer;
        }

    private:
        Texts& mShown;
        std::string mTyped;
        std::int32_t mAnswer;
    };

    class UICSrcServiceActions : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            FSAI::IAbstractFactory::registerInstance(&files);
            runOn(peer, [this] {
                owner = std::make_unique<PARI::test::COwner>();
                // These are all the parameters the two actions can write, so a change to a wrong
                // one shows up in the comparison too.
                for (std::int32_t id : { 252, 284, 285, 286, 287, 478, 479, 480, 481, 482 })
                    owner->listenToParameter(id, true);
            });
        }
        void TearDown() override
        {
            onUi([] { UICUtil::IUIWinMsgBox::uninstallFactory(); });
            // The owner was made on the peer thread and ends there too, before the file factory is
            // unregistered.
            runOn(peer, [this] { owner.reset(); });
            FSAI::IAbstractFactory::unregisterInstance(&files);
            CUIKitWorkerFixture::TearDown();
        }
        void writeDealerFile(const std::string& bytes)
        {
            std::filesystem::create_directories(data.path() / "PC_CARD");
            // Binary mode keeps CR and LF as given. The temporary stream closes at the end of the
            // statement, so the action finds the whole file.
            std::ofstream(data.path() / "PC_CARD" / "dealerdata.txt", std::ios::binary) << bytes;
        }
        void boxes(std::string typed = "", std::int32_t answer = UICUtil::IUIWinMsgBox::kResultConfirmed)
        {
            onUi([&] { UICUtil::IUIWinMsgBox::installFactory(new CBoxes(shown, typed, answer)); });
        }
        template <class A> void fire(A& action)
        {
            onUi([&] { action.doAction(UICI::CUIConfirmationTokenPtr()); });
        }

        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PARI::test::COwner> owner;
        Texts shown;
    };

    TEST_F(UICSrcServiceActions, TheFirstFourNonEmptyLinesBecomeTheDealerData)
    {
        const std::string longLine(3000, 'x');
        // The counts 9 and 8 keep the zero byte inside the strings, and the literal is split after
        // \x1b because the hex escape would otherwise take in the D. In the last case 10000 line
        // ends come before the text, so with reads of at most 4096 bytes it takes at least three
        // to reach it.
        const struct {
            const char* name;
            std::string bytes;
            Seen sent;
        } cases[] = {
            { "four CR LF lines", "A\r\nB\r\nC\r\nD\r\n", { { 284, "A" }, { 285, "B" }, { 286, "C" }, { 287, "D" } } },
            { "two CR LF lines", "A\r\nB\r\n", { { 284, "A" }, { 285, "B" } } },
            { "two LF lines", "A\nB\n", { { 284, "A" }, { 285, "B" } } },
            { "empty lines and no last end", "A\n\n\nB", { { 284, "A" }, { 285, "B" } } },
            { "six lines", "1\n2\n3\n4\n5\n6\n", { { 284, "1" }, { 285, "2" }, { 286, "3" }, { 287, "4" } } },
            { "an empty file", "", {} },
            { "a long line stays whole", longLine + "\nB", { { 284, longLine }, { 285, "B" } } },
            { "bytes as they are", std::string("A\0B\tC\x1b" "D\xE4\n", 9), { { 284, std::string("A\0B\tC\x1b" "D\xE4", 8) } } },
            { "lines far into the file", std::string(10000, '\n') + "late", { { 284, "late" } } },
        };
        for (const auto& c : cases) {
            // Opening the file again truncates it, so no bytes of the previous case remain.
            writeDealerFile(c.bytes);
            CUIActionFillDealerDataFromFile action("PC_CARD\\dealerdata.txt");
            fire(action);
            EXPECT_EQ(plain(owner->take()), c.sent) << c.name;
        }
        EXPECT_TRUE(shown.empty());
    }

    TEST_F(UICSrcServiceActions, AMissingDealerFileShowsItsNameAndChangesNothing)
    {
        boxes();
        CUIActionFillDealerDataFromFile missing("PC_CARD\\dealerdata.txt");
        fire(missing);
        // A folder with the right name exists but cannot be read as a file, and it must lead to
        // the same box.
        std::filesystem::create_directories(data.path() / "folder.txt");
        CUIActionFillDealerDataFromFile folder("folder.txt");
        fire(folder);
        EXPECT_EQ(shown, (Texts { "0 File dealerdata.txt not found!", "0 File folder.txt not found!" }));
        EXPECT_TRUE(plain(owner->take()).empty());
        EXPECT_EQ(CUIActionFillDealerDataFromFile::fileName("a\\b\\c.txt"), "c.txt");
        EXPECT_EQ(CUIActionFillDealerDataFromFile::fileName("plain.txt"), "plain.txt");
    }

    TEST_F(UICSrcServiceActions, AServiceRecordGoesToTheFirstEmptyLogEntry)
    {
        // Empty log: the record goes to 478, 479 is emptied, then the
        // stitch counter starts again.
        boxes("Oiled");
        CUIActionResetServiceStitches record;
        fire(record);
        // Box type 5, the empty text and id 478 are joined by blanks, hence two blanks in a row.
        EXPECT_EQ(shown, (Texts { "5  478" }));
        EXPECT_EQ(plain(owner->take()), (Seen { { 478, "Oiled" }, { 479, "NULL" }, { 252, "0" } }));

        // 478 to 481 filled: to 482, then 478 emptied.
        for (std::int32_t id = 478; id <= 481; ++id)
            publish(PARI::makeParameter(id, new PARI::CVariant(std::string("done"))));
        // The search reads the published values, so with 478 to 481 filled only 482 is free, and
        // the entry after it wraps round to 478.
        fire(record);
        EXPECT_EQ(plain(owner->take()), (Seen { { 482, "Oiled" }, { 478, "NULL" }, { 252, "0" } }));

        // All five filled: nothing shown.
        shown.clear();
        // Publishing 482 alone fills the log: the action's request to empty 478 has not changed
        // the value published for it.
        publish(PARI::makeParameter(482, new PARI::CVariant(std::string("done"))));
        fire(record);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(plain(owner->take()).empty());
    }

    TEST_F(UICSrcServiceActions, ACancelledOrEmptyServiceRecordSendsNothing)
    {
        // The parameter holds "Oiled" after this box, so only the cancelled result keeps it from
        // being sent. The second run confirms an empty text instead.
        boxes("Oiled", UICUtil::IUIWinMsgBox::kResultCancelled);
        CUIActionResetServiceStitches record;
        fire(record);
        onUi([] { UICUtil::IUIWinMsgBox::uninstallFactory(); });
        boxes("");
        fire(record);
        // One box for each run shows that both got as far as asking.
        EXPECT_EQ(shown.size(), 2U);
        EXPECT_TRUE(plain(owner->take()).empty());
    }

} // namespace
} // namespace UICSrc
