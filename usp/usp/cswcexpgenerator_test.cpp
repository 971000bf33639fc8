/*
 * Checks the stitch image byte by byte and then the way it reaches a storage device, with an
 * in-memory device in place of a real one. The first two tests call the generator directly and
 * compare the bytes and remainders it leaves. The save tests install CDesignDevice as both device
 * manager and device: a save creates an entry there, receives a CBytesWriter and streams the image
 * into the map contents, where the tests read it back. The field refusal picks the step the device
 * turns down, so it has to be set before save() is called.
 */
#include "usp/usp/cswcexpgenerator.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    using TBytes = std::vector<std::uint8_t>;

    TEST(CSwcExpGeneratorTest, StepsBecomeRecordsInTenthsWithTheirRemaindersCarried)
    {
        // One generator serves the whole table, so a row's bytes depend on the remainders left by
        // the rows above it; moving or removing a row changes what the later ones must expect.
        CSwcExpGenerator generator;
        enum ECall { eStitch, eMove, eColor, eEnd };
        // bytes is what the call appends, the remainders are those left after it. 2550 gives 25
        // (0x19) and leaves 50; the next 2550 makes 2600, which gives 26 (0x1A) and leaves 0.
        // Division truncates toward zero, so -1234 gives -12 (0xF4) and leaves -34. The move
        // starts from that -34: 9966 gives 99 (0x63) and leaves 66, then 10066 gives 100 (0x64)
        // twice.
        const struct {
            ECall call;
            std::int32_t x;
            std::int32_t y;
            TBytes bytes;
            std::int32_t remainderX;
            std::int32_t remainderY;
        } table[] = {
            { eStitch, 2550, 1000, { 0x19, 0xF6 }, 50, 0 },
            { eStitch, 2550, -1000, { 0x1A, 0x0A }, 0, 0 },
            { eStitch, -1234, 0, { 0xF4, 0x00 }, -34, 0 },
            // Three pieces of 10000.
            { eMove, 30000, 0, { 0x80, 0x02, 0x63, 0x00, 0x80, 0x02, 0x64, 0x00, 0x80, 0x02, 0x64, 0x00 }, 66, 0 },
            { eColor, 0, 0, { 0x80, 0x01, 0x00, 0x00, 0x00, 0x00 }, 66, 0 },
            // Two pieces of -12500; the odd micrometre is dropped.
            { eStitch, 0, -25001, { 0x00, 0x7D, 0x00, 0x7D }, 66, 0 },
            { eEnd, 0, 0, { 0x80, 0x81 }, 66, 0 },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.call << " " << row.x << " " << row.y);
            // The image grows over the whole table, so the old size marks where this row's bytes
            // begin.
            const std::size_t before = generator.getImage().size();
            switch (row.call) {
            case eStitch:
                generator.addStitch(row.x, row.y);
                break;
            case eMove:
                generator.addMove(row.x, row.y);
                break;
            case eColor:
                generator.addColorChange();
                break;
            case eEnd:
                generator.finish();
                break;
            }
            EXPECT_EQ(
                TBytes(generator.getImage().begin() + static_cast<std::ptrdiff_t>(before), generator.getImage().end()),
                row.bytes);
            EXPECT_EQ(generator.getXRemainder(), row.remainderX);
            EXPECT_EQ(generator.getYRemainder(), row.remainderY);
        }
        // A new file goes on from the remainders of the last one.
        generator.clear();
        // X still carries 66, so 34 makes exactly 100 and gives 1; from a remainder of 0 the byte
        // would be 0x00.
        generator.addStitch(34, 0);
        EXPECT_EQ(generator.getImage(), (TBytes { 0x01, 0x00 }));
    }

    TEST(CSwcExpGeneratorTest, TheMaximumStepIsOneRecordAndBeyondItTheStepIsCutIntoEqualPieces)
    {
        const struct {
            std::int32_t x;
            std::int32_t y;
            // The larger of |x| and |y| over 12700, rounded up, and at least 1: 38101 needs 4
            // because 3 records carry only 38100. |INT_MIN| does not fit in 32 bits, so the last
            // row also needs the pieces to be counted in 64 bits.
            std::size_t records;
        } table[] = {
            { 0, 0, 1 },
            { 12700, -12700, 1 },
            { 12701, 0, 2 },
            { 0, -38101, 4 },
            { INT_MIN, INT_MAX, 169094 },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.x << " " << row.y);
            // A fresh generator starts from remainder 0, so the sums below belong to this row's
            // step alone.
            CSwcExpGenerator generator;
            generator.addStitch(row.x, row.y);
            const TBytes& image = generator.getImage();
            ASSERT_EQ(image.size(), 2 * row.records);
            std::int64_t sumX = 0;
            std::int64_t sumY = 0;
            // The largest piece with the largest remainder is 12700 + 99 = 12799, which still
            // gives 127. The byte 0x80 would be -128, and it opens the move, colour change and end
            // records.
            for (std::size_t at = 0; at < image.size(); at += 2) {
                // No record can be taken for a control record.
                EXPECT_NE(image[at], 0x80);
                EXPECT_NE(image[at + 1], 0x80);
                sumX += static_cast<std::int8_t>(image[at]);
                // Y is stored negated; subtracting brings the sum back to the sign of the given
                // step.
                sumY -= static_cast<std::int8_t>(image[at + 1]);
            }
            // Within 0.1 mm, and what the cut drops: under a micrometre a
            // piece.
            EXPECT_LE(std::llabs(100 * sumX - row.x), 100 + static_cast<std::int64_t>(row.records));
            // -38101 becomes four pieces of -9525, written as 95, 95, 95 and 96. That adds up to
            // -38100, one micrometre off against a limit of 104.
            EXPECT_LE(std::llabs(100 * sumY - row.y), 100 + static_cast<std::int64_t>(row.records));
        }
    }

    // A folder whose children are a list.
    class CListFolder : public PCC::IChildNodeFactory {
    public:
        PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
        {
            // The properties are not kept in the folder; CDesignDevice notes the read-only flag
            // itself.
            return createEntry(name);
        }
        PCC::CCatalogNodePtr createEntry(const std::string& name) override
        {
            // Duplicates are not turned away: a second entry of the same name would stand beside
            // the first and show up in names().
            mChildren.emplace_back(new PCC::CCatalogEntry(name, mOwner));
            return mChildren.back();
        }
        PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
        const TNodeList& getChildren() override { return mChildren; }
        void releaseChildren() override {}
        bool removeEntry(const std::string& name) override
        {
            // Removes each child of that name and answers false if there was none.
            return std::erase_if(mChildren, [&](const PCC::CCatalogNodePtr& c) { return c->getName() == name; }) > 0;
        }
        bool removeFolder(const std::string&) override { return false; }
        bool storeChildren() override { return true; }

    private:
        TNodeList mChildren;
    };

    // Writes the object through the byte stream into the device's contents.
    class CBytesWriter : public SDDI::CDeviceCatalogWriter {
    public:
        explicit CBytesWriter(std::string& target)
            : mTarget(target)
        {
        }
        bool write(SERI::ISerializable& object) override
        {
            // Starting from empty makes the contents this image alone, not an addition to earlier
            // bytes.
            mTarget.clear();
            SERI::CBinaryBufferWriter writer(mTarget);
            SERI::CObj2ByteStream streamer(&writer);
            object.writeTo(streamer);
            // Flushed before the length of mTarget is used below and before success is reported.
            streamer.flush();
            // The failure comes after the object has streamed itself in full. A four-byte image
            // leaves two bytes behind, which the save has to remove together with their entry.
            if (!mFails)
                return true;
            // A full medium: part of the bytes are out.
            mTarget.resize(mTarget.size() / 2);
            return false;
        }
        bool mFails = false;

    private:
        // Refers to a value in CDesignDevice::contents. A std::map keeps its elements in place
        // while others come and go, so this holds until the entry itself is erased or renamed.
        std::string& mTarget;
    };

    // What the device refuses.
    enum class ERefusal { None, Entry, Writer, Bytes, Rename };

    // The device "MyDesign", answering at once.
    class CDesignDevice : public SDDI::ILogicDevice, public SDDI::IDeviceMGR {
    public:
        CDesignDevice()
            : root(new PCC::CCatalogFolder("MyDesign", nullptr, new CListFolder))
        {
        }
        // Renames only, never over an existing name.
        void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool,
            SDDI::ILogicDeviceClientCB* callback) override
        {
            // value stays null without a property set, without a name in it or without a value for
            // that name, and the rename is then refused.
            PARI::CParameter* name = properties != nullptr ? properties->find(PARI::ZEL_CATALOG_NODE_NAME) : nullptr;
            const PARI::CVariant* value = name != nullptr ? name->getValue(PARI::LAYER_TEMP, true) : nullptr;
            if (refusal == ERefusal::Rename || !entry || value == nullptr
                || std::find(names().begin(), names().end(), value->getString()) != names().end()) {
                callback->logicDeviceError();
                return;
            }
            // Both names are copied before setName(), because the maps are keyed by name and the
            // old key is still needed to move their values.
            const std::string from = entry->getName();
            const std::string to = value->getString();
            entry->setName(to);
            contents[to] = contents[from];
            contents.erase(from);
            readOnlyEntries[to] = readOnlyEntries[from];
            readOnlyEntries.erase(from);
            callback->logicDeviceReceiveEntry(entry);
        }
        void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties, const PCC::CCatalogNodePtr&,
            SDDI::ILogicDeviceClientCB* callback) override
        {
            // Refused before anything is recorded, so the attempt leaves neither a child nor a
            // flag.
            if (refusal == ERefusal::Entry) {
                callback->logicDeviceError();
                return;
            }
            PARI::CParameter* readOnly
                = properties != nullptr ? properties->find(PARI::ZEL_CATALOG_IS_READ_ONLY) : nullptr;
            const PARI::CVariant* value = readOnly != nullptr ? readOnly->getValue(PARI::LAYER_TEMP, true) : nullptr;
            // Replaces any flag the name had before; an entry created without the property counts
            // as writable.
            readOnlyEntries[name] = value != nullptr && value->getBool();
            // The entry goes into the root folder whichever parent was asked for. Its contents
            // appear only when a writer is opened.
            callback->logicDeviceReceiveEntry(folder().getChildNodeFactory()->createEntry(name));
        }
        void createCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            callback->logicDeviceError();
        }
        void deleteCatalogEntry(
            const std::string& name, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            // Noted even if no such entry exists, and the answer is success in that case too.
            deleted.push_back(name);
            folder().getChildNodeFactory()->removeEntry(name);
            contents.erase(name);
            callback->logicDeviceSuccess();
        }
        void deleteCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            callback->logicDeviceError();
        }
        float getFreeSpace() override { return 1e6F; }
        float getFreeUserSpace() override { return 1e6F; }
        std::string getName() override { return "MyDesign"; }
        float getTotalSpace() override { return 1e6F; }
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            callback->logicDeviceError();
        }
        void openCatalog(SDDI::ILogicDeviceClientCB* callback) override { callback->logicDeviceReceiveFolder(root); }
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* callback) override
        {
            openCatalog(callback);
        }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* callback) override
        {
            callback->logicDeviceError();
        }
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override
        {
            if (refusal == ERefusal::Writer) {
                callback->logicDeviceError();
                return;
            }
            // operator[] makes empty contents for a new entry. The writer is handed to the
            // callback and not deleted here; mFails is set first because write() reads it.
            auto* writer = new CBytesWriter(contents[entry->getName()]);
            writer->mFails = refusal == ERefusal::Bytes;
            callback->logicDeviceReceiveWriter(writer);
        }
        void registerObserver(SDDI::ILogicDeviceClientCB* callback) override { callback->logicDeviceSuccess(); }
        void unregisterObserver(SDDI::ILogicDeviceClientCB*) override {}

        // The device manager: this device by its name, none by another.
        void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback) override
        {
            // The answer is given before this call returns.
            callback->deviceNotificationReceiveDevice(name == "MyDesign" ? this : nullptr);
        }
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider*) override {}
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider*) override {}
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

        // The cast holds because the constructor makes root a CCatalogFolder; it must not be used
        // once root has been reset.
        PCC::CCatalogFolder& folder() { return static_cast<PCC::CCatalogFolder&>(*root); }
        const std::vector<std::string>& names()
        {
            mNames.clear();
            for (const PCC::CCatalogNodePtr& child : folder().getChildNodeFactory()->getChildren())
                mNames.push_back(child->getName());
            return mNames;
        }
        // An entry as an earlier save left it.
        void addEntry(const std::string& name, const std::string& bytes)
        {
            // readOnlyEntries is left alone, so a flag found true after a save was set by that
            // save.
            folder().getChildNodeFactory()->createEntry(name);
            contents[name] = bytes;
        }

        PCC::CCatalogNodePtr root;
        // The bytes are kept here by entry name and not in the nodes, so a rename has to move the
        // key and a deletion has to erase it.
        std::map<std::string, std::string> contents;
        std::map<std::string, bool> readOnlyEntries;
        std::vector<std::string> deleted;
        // Entry stops createCatalogEntry(), Writer stops openCatalogEntryWriter(), Bytes fails the
        // write halfway, and Rename stops changeCatalogEntry(). The value stays in force until a
        // test changes it.
        ERefusal refusal = ERefusal::None;

    private:
        std::vector<std::string> mNames;
    };

    class CSwcExpGeneratorSaveTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // save() gives its catalog only a device name, so the device has to be installed here
            // before the first save.
            SDDI::IDeviceMGR::setInstance(&mDevice);
            // The instance points at a member of this fixture and must be withdrawn before the
            // fixture goes; root is dropped after that.
            atEnd([this] {
                SDDI::IDeviceMGR::clearInstance(&mDevice);
                mDevice.root.reset();
            });
        }
        bool save(CSwcExpGenerator& generator, const std::string& name)
        {
            bool saved = false;
            // saved is a local captured by reference and returned right after, so this relies on
            // runOn() coming back only when the lambda is done.
            runOn(worker, [&] { saved = generator.save(name); });
            return saved;
        }

        CDesignDevice mDevice;
    };

    TEST_F(CSwcExpGeneratorSaveTest, TheFileHoldsTheRecordsAloneAndReplacesOneOfTheSameName)
    {
        mDevice.addEntry("A_Sew-Stitch-Monochrome.exp", "old");
        // Left by a save that was cut off.
        mDevice.addEntry("A_Sew-Stitch-Monochrome.exp.tmp", "part");
        CSwcExpGenerator generator;
        generator.addStitch(2550, 1000);
        generator.finish();
        ASSERT_TRUE(save(generator, "A_Sew-Stitch-Monochrome.exp"));
        // One name remains: the stale temporary entry is deleted first, the image is written under
        // a new one, the old file is deleted and the new entry takes its name.
        EXPECT_EQ(mDevice.names(), std::vector<std::string> { "A_Sew-Stitch-Monochrome.exp" });
        // 0x19 is 25 for X, 0xF6 is -10 for the negated Y, and 0x80 0x81 is the end record. None
        // of the bytes is zero, so the literal is not cut short.
        EXPECT_EQ(mDevice.contents["A_Sew-Stitch-Monochrome.exp"], std::string("\x19\xF6\x80\x81"));
        EXPECT_TRUE(mDevice.readOnlyEntries["A_Sew-Stitch-Monochrome.exp"]);
        // The image stays: it may be saved again, under another name too.
        ASSERT_TRUE(save(generator, "B.exp"));
        EXPECT_EQ(mDevice.contents["B.exp"], std::string("\x19\xF6\x80\x81"));
        EXPECT_TRUE(mDevice.readOnlyEntries["B.exp"]);
    }

    TEST_F(CSwcExpGeneratorSaveTest, ARefusedSaveLeavesTheEarlierFileAndTheImage)
    {
        mDevice.addEntry("A.exp", "old");
        CSwcExpGenerator generator;
        generator.addStitch(2550, 1000);
        generator.finish();
        // A copy, because getImage() returns a reference to the live image and would otherwise be
        // compared with itself.
        const TBytes image = generator.getImage();
        // Entry fails before a temporary entry exists; after Writer and Bytes store() deletes the
        // one it made. The earlier file is deleted only once the image is written whole, so "old"
        // survives all three.
        for (const ERefusal refusal : { ERefusal::Entry, ERefusal::Writer, ERefusal::Bytes }) {
            SCOPED_TRACE(static_cast<int>(refusal));
            mDevice.refusal = refusal;
            EXPECT_FALSE(save(generator, "A.exp"));
            EXPECT_TRUE(traced("CSwcExpGenerator::save() A.exp not written to MyDesign"));
            EXPECT_EQ(mDevice.names(), std::vector<std::string> { "A.exp" });
            EXPECT_EQ(mDevice.contents["A.exp"], "old");
            EXPECT_EQ(generator.getImage(), image);
        }
        // The device accepts everything again, so the refusals that follow come from the name
        // check, which store() makes before it looks for or creates an entry.
        mDevice.refusal = ERefusal::None;
        for (const char* name : { "", "..\\A.exp" }) {
            EXPECT_FALSE(save(generator, name));
            EXPECT_EQ(mDevice.names(), std::vector<std::string> { "A.exp" });
        }
        // Without the device nothing is asked of it.
        mDevice.deleted.clear();
        SDDI::IDeviceMGR::clearInstance(&mDevice);
        EXPECT_FALSE(save(generator, "A.exp"));
        // The list was emptied above because the Writer and Bytes rounds had each added
        // "A.exp.tmp" to it.
        EXPECT_TRUE(mDevice.deleted.empty());
        EXPECT_EQ(mDevice.contents["A.exp"], "old");
        EXPECT_EQ(generator.getImage(), image);
    }

    TEST_F(CSwcExpGeneratorSaveTest, ADeviceThatCannotRenameGetsTheFileUnderItsNameDirectly)
    {
        mDevice.addEntry("A.exp", "old");
        mDevice.refusal = ERefusal::Rename;
        CSwcExpGenerator generator;
        generator.finish();
        // By the time the rename is refused the old "A.exp" is already deleted, so the name is
        // free for a second entry. The image is written again there, and only then is the
        // temporary entry deleted.
        ASSERT_TRUE(save(generator, "A.exp"));
        EXPECT_EQ(mDevice.names(), std::vector<std::string> { "A.exp" });
        EXPECT_EQ(mDevice.contents["A.exp"], std::string("\x80\x81"));
        // The second entry is created from the property set of the temporary one with the name
        // added, so it is read-only as well.
        EXPECT_TRUE(mDevice.readOnlyEntries["A.exp"]);
    }

} // namespace
} // namespace USP::test
