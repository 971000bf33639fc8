#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/usptestsupport.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccombinationsuppliercombimode.h"
#include "usp/usp/cswccombinationsuppliersinglemode.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/iuspmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace USP::test {
namespace {

    // The one file access of a test: the entries keep their text in it.
    SERI::CTestFileAccess* gFiles = nullptr;

    // A catalogue entry holding the text of a stored tree.
    class CStoredEntry : public SDDI::CDeviceCatalogReader {
    public:
        explicit CStoredEntry(std::string text)
            : text(std::move(text))
        {
        }
        bool read(SERI::ISerializable& object) override
        {
            auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
            if (complex == nullptr)
                return false;
            gFiles->files["entry.usd"] = text;
            SERI::CTextFileInput input("entry.usd", SERI::CTextFileOutput::eCompactXml);
            input.streamObject(*complex);
            return input.isGood();
        }
        std::string text;
    };

    // Keeps the text of what it is handed.
    class CEntryWriter : public SDDI::CDeviceCatalogWriter {
    public:
        bool write(SERI::ISerializable& object) override
        {
            auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
            if (complex == nullptr)
                return false;
            {
                SERI::CTextFileOutput output("written.usd", SERI::CTextFileOutput::eCompactXml);
                output.streamObject(*complex);
            }
            text = gFiles->files["written.usd"];
            return true;
        }
        std::string text;
    };

    class CSupplierTest : public CUspTest {
    protected:
        void SetUp() override
        {
            CUspTest::SetUp();
            gFiles = &mFiles;
            mFacade = std::make_unique<CUniversalSewingProcessor>();
            mFacade->setUserCallback(&mUser);
            mFacade->initializeMachineDefaults(0);
        }
        void TearDown() override
        {
            mFacade.reset();
            gFiles = nullptr;
            CUspTest::TearDown();
        }
        IUspManager& root() { return *mFacade->getRoot(); }
        std::string stored(const std::vector<std::vector<float>>& patterns, std::uint16_t id)
        {
            RcElementPtr made = makeCombination(*root().getElementFactory(), patterns);
            made->setTitle("Two");
            std::unique_ptr<CElementTreePacker> packer(root().createElementTreePacker());
            packer->setCombination(made);
            packer->setObjectId(id);
            {
                SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
                output.streamObject(*packer);
            }
            return mFiles.files["out.usd"];
        }

        SERI::CTestFileAccess mFiles;
        CRecordingUserCB mUser;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    TEST_F(CSupplierTest, AStoredTwoPatternCombinationLoadsThroughTheProcessorAndSavesBackTheSameTree)
    {
        CStoredEntry entry(stored({ { 0.0F, 0.5F, -0.5F }, { 0.0F, 1.0F, -1.0F } }, 7));
        ASSERT_TRUE(mFacade->loadNewCombination(&entry));
        EXPECT_TRUE(mFacade->isProcessed());
        const RcElementPtr active = root().getProcessor()->getCombination();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->getChildCount(), 2);
        EXPECT_EQ(mFacade->getCombinationObjectId(), 7);

        auto* single = dynamic_cast<CSwcCombinationSupplierSingleMode*>(
            root().getUspStitchManager()->getCurrentSupplier());
        ASSERT_NE(single, nullptr);
        CEntryWriter writer;
        single->saveCombination(&writer);
        ASSERT_FALSE(writer.text.empty());
        CStoredEntry again(writer.text);
        ASSERT_TRUE(mFacade->loadNewCombination(&again));
        const RcElementPtr reloaded = root().getProcessor()->getCombination();
        ASSERT_EQ(reloaded->getChildCount(), 2);
        for (std::int32_t p = 0; p < 2; ++p) {
            const RcElementPtr a = active->getChildByNumber(p)->getChildByNumber(0);
            const RcElementPtr b = reloaded->getChildByNumber(p)->getChildByNumber(0);
            ASSERT_EQ(a->getChildCount(), b->getChildCount());
            for (std::int32_t i = 0; i < a->getChildCount(); ++i)
                EXPECT_FLOAT_EQ(a->getChildByNumber(i)->getX(), b->getChildByNumber(i)->getX());
        }
    }

    TEST_F(CSupplierTest, ABrokenStoredCombinationFailsAndTheActiveOneStays)
    {
        CStoredEntry good(stored({ { 0.0F, 0.5F, -0.5F } }, 3));
        ASSERT_TRUE(mFacade->loadNewCombination(&good));
        const RcElementPtr active = root().getProcessor()->getCombination();
        const std::string whole = stored({ { 0.0F, 0.5F, -0.5F }, { 0.0F, 1.0F } }, 4);
        // Only what the broken entries bring counts.
        trace.assertions.clear();
        for (const std::string& broken : { whole.substr(0, whole.size() / 2), std::string("<root><x") }) {
            CStoredEntry entry(broken);
            EXPECT_FALSE(mFacade->loadNewCombination(&entry));
            EXPECT_EQ(root().getProcessor()->getCombination().get(), active.get());
            EXPECT_EQ(mFacade->getCombinationObjectId(), 3);
        }
        for (const auto& assertion : trace.assertions)
            ADD_FAILURE() << assertion.file << ":" << assertion.line;
    }

    TEST_F(CSupplierTest, InsertedPatternsFollowTheIndexAndTakeTheDefaults)
    {
        IElementTreeEditor& editor = *root().getElementTreeEditor();
        CSwcCombinationSupplierCombiMode combi(
            root().getUspStitchManager(), root().getProcessor(), &editor, root().getElementTreePacker());
        ASSERT_TRUE(combi.isCombinationEmpty());
        CStoredEntry two(stored({ { 0.0F, 0.5F }, { 0.0F, 1.0F } }, 5));
        combi.loadAndInsertPattern(&two, 2, &mUser, nullptr);
        const RcElementPtr edited = combi.getEditedCombination();
        ASSERT_EQ(edited->getChildCount(), 2);
        const RcElementPtr first = edited->getChildByNumber(0);
        EXPECT_EQ(valueOf(first->getProperty(PARI::SEW_MAX_SPEED)), 2147483647);
        EXPECT_EQ(first->getProperty(PARI::SEW_MAX_SPEED)->getMinValue()->getInt(), 100);
        EXPECT_TRUE(first->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y));
        EXPECT_TRUE(edited->hasProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE));
        // Inserted after 0: the new ones land at 1 and 2.
        RcElementPtr marker = first;
        combi.loadAndInsertPattern(&two, 0, &mUser, nullptr);
        ASSERT_EQ(edited->getChildCount(), 4);
        EXPECT_EQ(edited->getChildByNumber(0).get(), marker.get());
        EXPECT_NE(edited->getChildByNumber(1).get(), marker.get());
        // A pattern not allowed in a combination is skipped.
        RcElementPtr made = makeCombination(*root().getElementFactory(), { { 0.0F, 0.5F }, { 0.0F, 1.0F } });
        made->getChildByNumber(0)->addPropertyParameter(
            boolParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, false).get());
        std::unique_ptr<CElementTreePacker> packer(root().createElementTreePacker());
        packer->setCombination(made);
        {
            SERI::CTextFileOutput output("out.usd", SERI::CTextFileOutput::eCompactXml);
            output.streamObject(*packer);
        }
        CStoredEntry mixed(mFiles.files["out.usd"]);
        combi.loadAndInsertPattern(&mixed, 3, &mUser, nullptr);
        EXPECT_EQ(edited->getChildCount(), 5);
        editor.setCombination(RcElementPtr());
    }

} // namespace
} // namespace USP::test
