/*
 * Runs the history model against a temporary data folder and the parameter messages, and checks
 * its rows, its notifications and the exact bytes it stores. CEncoder builds files independently
 * of the model, so a mistake made alike in writing and reading still shows. The fixture makes
 * models without a control and lets them all report to one listener. A second model on the same
 * file is how a test sees what the first one stored.
 */
#include "ui/uicsew/cuicsewmodelhistory.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pcc/ccatalogentry.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    // Writes the history file's bytes from its tables, little-endian.
    struct CEncoder {
        std::string bytes;
        CEncoder& i16(std::int16_t v) { return raw(&v, 2); }
        CEncoder& u16(std::uint16_t v) { return raw(&v, 2); }
        CEncoder& i32(std::int32_t v) { return raw(&v, 4); }
        CEncoder& u32(std::uint32_t v) { return raw(&v, 4); }
        CEncoder& f32(float v) { return raw(&v, 4); }
        // The bytes are copied as they lie in memory, so their order in the file is that of the
        // host. Returning the encoder lets a whole file be written as one chained expression.
        CEncoder& raw(const void* data, std::size_t n)
        {
            bytes.append(static_cast<const char*>(data), n);
            return *this;
        }
        // A record is the id, a type tag and the value. Tag 1 is a bool in two bytes, 2 an int, 3
        // a float, 4 a text with a 16-bit length before its bytes. An int or float record thus
        // takes 2 + 2 + 4 = 8 bytes.
        CEncoder& intRecord(std::int16_t id, std::int32_t v) { return i16(id).u16(2).i32(v); }
        CEncoder& boolRecord(std::int16_t id, bool v) { return i16(id).u16(1).u16(v ? 1 : 0); }
        CEncoder& floatRecord(std::int16_t id, float v) { return i16(id).u16(3).f32(v); }
        CEncoder& textRecord(std::int16_t id, const std::string& v)
        {
            return i16(id).u16(4).u16(static_cast<std::uint16_t>(v.size())).raw(v.data(), v.size());
        }
        CEncoder& bytesRecord(std::int16_t id, const std::string& v)
        {
            return i16(id)
                .u16(8)
                .u16(0xFFFF)
                .u16(0xAAAA)
                .u32(static_cast<std::uint32_t>(v.size()))
                .raw(v.data(), v.size());
        }
        // An item with its pattern number and identity and one setting.
        CEncoder& item(std::int32_t id, float tension)
        {
            // Each of the two lists starts with its record count. The item takes 4 + 2 * 8 + 4 + 8
            // = 32 bytes. Identity 2 gives the number 102, so a test can tell which of the two a
            // row shows.
            return i32(2).intRecord(43, id + 100).intRecord(45, id).i32(1).floatRecord(14, tension);
        }
        // The count is written as given and need not agree with the items appended after it; the
        // damage cases rely on that.
        static CEncoder file(std::int32_t count, std::int32_t version = 1)
        {
            CEncoder e;
            e.i32(version).i32(count);
            return e;
        }
    };

    PARI::CParameterPtr param(std::int32_t id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value));
    }
    // A setting of the current pattern: a Temp value over a Default.
    PARI::CParameterPtr temp(std::int32_t id, float value)
    {
        // The Default is 0 and the wanted value lies in Temp, the layer captureSettings() looks
        // for. The same number set only in User would not be kept.
        PARI::CParameterPtr p = param(id, new PARI::CVariant(0.0F));
        p->setTempFloat(value);
        return p;
    }

    std::string textOf(UIF::CUIFPresentationModel* model)
    {
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "<none>";
    }

    // The data folder's files; while refusing, no file can be opened for
    // writing, as in a folder that is not writable.
    class CFiles : public FSAWin32::CFileAccessFactory {
    public:
        using CFileAccessFactory::CFileAccessFactory;
        std::unique_ptr<FSAI::IWriter> createWriter(void* reserved, const std::string& path, bool truncate) override
        {
            // The refusal comes before the base class opens anything, so an existing file is not
            // truncated and the caller gets a null writer.
            return refuseWrites ? nullptr : CFileAccessFactory::createWriter(reserved, path, truncate);
        }
        bool refuseWrites = false;
    };

    // The listener is declared before the models because their deleter still uses it: members are
    // destroyed in reverse order.
    class SewHistory : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&files);
            // The owner is the receiving side of the change requests. It is made, subscribed and
            // destroyed on the peer's thread.
            runOn(peer, [this] { owner = std::make_unique<PARI::test::COwner>(); });
            for (std::int32_t id : { 14, 12, 203 })
                runOn(peer, [&] { owner->listenToParameter(id, true); });
            // Members are destroyed only after TearDown(), so the cleanup is registered here
            // instead. The models go first, so that none is left when the nodes and the owner
            // disappear.
            atEnd([this] {
                models.clear();
                entries.clear();
                runOn(peer, [this] { owner.reset(); });
            });
        }
        CUICSewModelHistory& make(std::int32_t capacity)
        {
            // The model counts references: the one taken here is given back by the deleter, after
            // the listener is removed. As the listener is shared, take() counts the notifications
            // of every model made so far, so a test that makes a second one has to empty it again
            // before counting.
            auto* model = new CUICSewModelHistory(nullptr);
            model->addRef();
            model->addListener(&listener);
            model->setCapacity(capacity);
            models.emplace_back(model, [this](CUICSewModelHistory* m) {
                m->removeListener(&listener);
                m->release();
            });
            return *model;
        }
        std::filesystem::path file() const { return data / CUICSewModelHistory::kFileName; }
        void writeFile(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
        std::string readFile() const
        {
            std::ifstream in(file(), std::ios::binary);
            return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        }
        PCC::CCatalogNodePtr entry(std::vector<PARI::CParameterPtr> properties)
        {
            PCC::CCatalogNodePtr node(new PCC::CCatalogEntry("p", nullptr));
            for (const PARI::CParameterPtr& p : properties)
                node->setProperty(p.get());
            entries.push_back(node);
            return node;
        }
        PCC::CCatalogNodePtr pattern(std::int32_t id)
        {
            // The third property is not one of the row's ids. It is there to show, in the byte
            // comparison, that it is left out.
            return entry({ param(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(id + 100)),
                param(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(id)),
                param(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true)) });
        }
        std::vector<std::int32_t> ids(CUICSewModelHistory& model)
        {
            std::vector<std::int32_t> out;
            for (std::int32_t i = 0; i < model.getCount(); ++i)
                out.push_back(model.getItem(i)->getPersistentId());
            return out;
        }
        // The identities a fresh model reads from the file.
        std::vector<std::int32_t> idsInFile(std::int32_t capacity = 100)
        {
            // getCount() only gives the size of the list and does not read the file, so getMax()
            // has to come first; without it a fresh model would look empty. The default capacity
            // of 100 is above the number of items any test writes, so the reader's own limit hides
            // nothing.
            CUICSewModelHistory& fresh = make(capacity);
            fresh.getMax();
            return ids(fresh);
        }
        float settingOf(CUICSewModelHistory& model, std::int32_t index, std::int32_t id)
        {
            // -1 marks an absent setting, distinct from a Default of 0 and from the tensions the
            // tests publish.
            PARI::CParameter* p = model.getItem(index)->getStitchSettings().find(static_cast<PARI::PARAM_ID>(id));
            return p != nullptr ? p->getValue(PARI::LAYER_TEMP)->getFloat() : -1.0F;
        }

        platform::testing::TempDataFolder data;
        CFiles files { data.path() };
        std::unique_ptr<PARI::test::COwner> owner;
        UICI::test::CCountingListener listener;
        std::vector<std::unique_ptr<CUICSewModelHistory, std::function<void(CUICSewModelHistory*)>>> models;
        std::vector<PCC::CCatalogNodePtr> entries;
    };

    TEST_F(SewHistory, TheFileHoldsTheItemsNewestFirstInTheByteForm)
    {
        CUICSewModelHistory& model = make(5);
        publish(temp(PARI::SEW_THREAD_TENSION, 2.5F));
        model.addEntry(pattern(1));
        publish(temp(PARI::SEW_THREAD_TENSION, 3.5F));
        model.addEntry(pattern(2));
        // Each item keeps the tension in force when it was added: the later 3.5 belongs to pattern
        // 2 and must not reach pattern 1, which stays at 2.5.
        const std::string expected = CEncoder::file(2).item(2, 3.5F).item(1, 2.5F).bytes;
        EXPECT_EQ(readFile(), expected) << "only the row's ids and the Temp settings are stored";

        CUICSewModelHistory& again = make(5);
        // The maximum is the last row index, so two rows give 1 and an empty history gives -1.
        EXPECT_EQ(again.getMax(), 1.0F);
        EXPECT_EQ(ids(again), (std::vector<std::int32_t> { 2, 1 }));
        EXPECT_EQ(settingOf(again, 1, PARI::SEW_THREAD_TENSION), 2.5F);
        EXPECT_EQ(textOf(again.getItemModel(0)), "102");
    }

    TEST_F(SewHistory, TheCapacityBoundsWhatIsReadAddedAndWritten)
    {
        CUICSewModelHistory& off = make(0);
        off.addEntry(pattern(1));
        EXPECT_EQ(off.getMax(), -1.0F);
        EXPECT_FALSE(std::filesystem::exists(file())) << "history off writes nothing";

        CUICSewModelHistory& negative = make(-3);
        negative.addEntry(pattern(1));
        EXPECT_EQ(negative.getMax(), -1.0F) << "a negative capacity is off";

        CUICSewModelHistory& three = make(3);
        // The fourth entry pushes out the oldest one, pattern 1, and the file follows the list.
        for (std::int32_t id : { 1, 2, 3, 4 })
            three.addEntry(pattern(id));
        EXPECT_EQ(idsInFile(), (std::vector<std::int32_t> { 4, 3, 2 }));

        CEncoder ten = CEncoder::file(10);
        for (std::int32_t id = 1; id <= 10; ++id)
            ten.item(id, 1.0F);
        writeFile(ten.bytes);
        CUICSewModelHistory& five = make(5);
        // Of the ten stored items only the first five are taken up, and the next save writes from
        // those: 20 goes in front, 5 drops out, and 6 to 10 are gone from the file as well.
        EXPECT_EQ(five.getMax(), 4.0F);
        EXPECT_EQ(ids(five), (std::vector<std::int32_t> { 1, 2, 3, 4, 5 }));
        five.addEntry(pattern(20));
        EXPECT_EQ(idsInFile(), (std::vector<std::int32_t> { 20, 1, 2, 3, 4 }));

        writeFile(CEncoder::file(1, 2).item(1, 1.0F).bytes);
        CUICSewModelHistory& newer = make(5);
        EXPECT_EQ(newer.getMax(), -1.0F) << "another version reads as empty";
        // The unread file is not preserved: the first entry added replaces it with one in the
        // known version, holding pattern 7 alone.
        newer.addEntry(pattern(7));
        EXPECT_EQ(idsInFile(), (std::vector<std::int32_t> { 7 }));
    }

    TEST_F(SewHistory, AddingMovesThePatternToTheFront)
    {
        CUICSewModelHistory& model = make(5);
        for (std::int32_t id : { 1, 2, 3 })
            model.addEntry(pattern(id));
        // The rows are 3, 2, 1 here, so pattern 2 is row 1. The listener is emptied afterwards so
        // that the counts below start from zero.
        model.locateEntry(pattern(2));
        EXPECT_EQ(model.getValue(), 1.0F);
        listener.take();

        publish(temp(PARI::SEW_THREAD_TENSION, 4.0F));
        // Pattern 3 is already in front, so no row moves and the highlight stays on row 1, but its
        // stored tension is replaced by the new 4.0.
        model.addEntry(pattern(3));
        EXPECT_EQ(listener.take(), 0) << "the front item is only refreshed";
        EXPECT_EQ(model.getValue(), 1.0F);
        EXPECT_EQ(settingOf(model, 0, PARI::SEW_THREAD_TENSION), 4.0F);
        CUICSewModelHistory& stored = make(5);
        stored.getMax();
        EXPECT_EQ(settingOf(stored, 0, PARI::SEW_THREAD_TENSION), 4.0F) << "and the file rewritten";
        // The second model reports to the same listener, so its notifications are dropped before
        // the next count.
        listener.take();

        // Pattern 1 moves from row 2 to the front instead of appearing twice. The highlight goes
        // to row 0, and the listeners hear of the move once, not separately for removal and
        // insertion.
        model.addEntry(pattern(1));
        EXPECT_EQ(ids(model), (std::vector<std::int32_t> { 1, 3, 2 }));
        EXPECT_EQ(model.getValue(), 0.0F);
        EXPECT_EQ(listener.take(), 1);

        model.addEntry(entry({ param(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(9)) }));
        EXPECT_EQ(model.getCount(), 3) << "no identity, no item";
        // An entry without an identity cannot match a row, so the highlight is taken away rather
        // than left on the old row.
        model.locateEntry(entry({ param(PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(9)) }));
        EXPECT_EQ(model.getValue(), -1.0F);
    }

    TEST_F(SewHistory, CaptureKeepsOnlyPatternSettings)
    {
        CUICSewModelHistory& model = make(5);
        // Four cases follow: a history id in Temp is kept, one set only in User is not, the family
        // index is kept with just a Default, and a Temp value of an id outside the history is not.
        publish(temp(PARI::SEW_BALANCE_X, 1.5F));
        PARI::CParameterPtr userOnly = param(PARI::SEW_THREAD_TENSION, new PARI::CVariant(0.0F));
        userOnly->setUserFloat(3.0F);
        publish(userOnly);
        publish(param(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(6)));
        PARI::CParameterPtr other = param(PARI::ZEL_DISPLAY_CONTRAST, new PARI::CVariant(0));
        other->setTempInt(1);
        publish(other);
        model.addEntry(pattern(1));
        PARI::CRwParamSet& settings = model.getItem(0)->getStitchSettings();
        std::vector<std::int32_t> kept;
        for (const auto& [id, p] : settings.getMembers())
            kept.push_back(id);
        EXPECT_EQ(kept, (std::vector<std::int32_t> { PARI::SEW_BALANCE_X, PARI::SEW_PATTERN_FAMILY_INDEX }));
    }

    TEST_F(SewHistory, StoredSettingsGoOutOnceAfterAChoice)
    {
        CUICSewModelHistory& model = make(5);
        publish(temp(PARI::SEW_THREAD_TENSION, 2.0F));
        publish(temp(PARI::SEW_BALANCE_X, 1.0F));
        model.addEntry(pattern(1));
        model.addEntry(pattern(2));
        model.applyStoredSettingsOnce();
        // Delivery is asynchronous, so an empty list proves something only once the messages have
        // settled. The owner records change requests, not publications, which is why the two
        // values published above do not appear in it.
        oxf::test::settle();
        EXPECT_TRUE(owner->take().empty()) << "no choice, nothing sent";

        model.setValue(1.0F);
        model.applyStoredSettingsOnce();
        model.applyStoredSettingsOnce();
        oxf::test::settle();
        // Both settings come from the chosen row and arrive in the order 12, 14, although 14 was
        // published first. The second call adds nothing to the list.
        const std::vector<PARI::test::CSeen> expected { { 12, PARI::test::valueText(temp(12, 1.0F).get()) },
            { 14, PARI::test::valueText(temp(14, 2.0F).get()) } };
        EXPECT_EQ(owner->take(), expected);

        // A value past the rows only highlights: nothing is chosen or sent.
        for (const float value : { -3.0F, 7.9F }) {
            model.setValue(value);
            // The value is not clamped to the two rows: 7.9 reads back as 7 and -3 as -3.
            EXPECT_EQ(model.getValue(), std::trunc(value));
        }
        model.applyStoredSettingsOnce();
        oxf::test::settle();
        EXPECT_TRUE(owner->take().empty());
    }

    TEST_F(SewHistory, RowTextsAndItemIndexes)
    {
        struct Case {
            PARI::CVariant* number;
            std::string text;
        };
        const std::string longText(120, 'x');
        // A float is shown with two decimals, a text of 120 characters is cut to 99, and an empty
        // text counts as no text.
        const std::vector<Case> cases { { new PARI::CVariant(43), "43" }, { new PARI::CVariant(4.5F), "4.50" },
            { new PARI::CVariant(longText), std::string(99, 'x') }, { new PARI::CVariant(std::string()), "<none>" } };
        CUICSewModelHistory& model = make(10);
        std::int32_t id = 1;
        // Every entry needs its own identity; with a repeated one, the earlier row would be moved
        // to the front instead of a new row being added.
        for (const Case& c : cases)
            model.addEntry(entry({ param(PARI::SEW_COMBINATION_NUMBER, c.number),
                param(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(id++)) }));
        // The newest row comes first, so the cases are read backwards: with four of them, case 0
        // ("43") is row 3.
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(textOf(model.getItemModel(static_cast<float>(cases.size() - 1 - i))), cases[i].text) << i;
        EXPECT_EQ(model.getItemModel(-1.0F), nullptr);
        EXPECT_EQ(model.getItemModel(static_cast<float>(model.getCount())), nullptr);
        EXPECT_NE(model.getItemModel(0.7F), nullptr) << "an index is truncated";
    }

    TEST_F(SewHistory, TheFilterMarksRowsThatDoNotMatch)
    {
        CUICSewModelHistory& model = make(5);
        model.addEntry(entry({ param(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(1)),
            param(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(false)) }));
        model.addEntry(entry({ param(PARI::ZEL_PERSISTENT_OBJECT_ID, new PARI::CVariant(2)) }));
        listener.take();
        // Pattern 1 was added first and is therefore row 1. Its false differs from the wanted
        // true, so the row is disabled but stays in the list.
        model.setPropertyFilter(param(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(true)));
        EXPECT_EQ(listener.take(), 1);
        EXPECT_FALSE(model.getItem(1)->isEnabled());
        EXPECT_TRUE(model.getItem(0)->isEnabled()) << "an id the item lacks is ignored";
        model.setPropertyFilter(param(PARI::ZEL_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray(2))));
        EXPECT_TRUE(model.getItem(0)->isEnabled()) << "no thumbnail held: ignored";
        // An id without a value takes back the filter for that id.
        model.setPropertyFilter(param(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, nullptr));
        EXPECT_TRUE(model.getItem(1)->isEnabled()) << "the id's filter went";
        model.setPropertyFilter(PARI::CParameterPtr());
        EXPECT_TRUE(model.getItem(1)->isEnabled());
    }

    TEST_F(SewHistory, ADamagedFileKeepsTheWholeItemsBeforeTheDamage)
    {
        const std::string whole = CEncoder::file(2).item(1, 1.0F).item(2, 2.0F).bytes;
        const std::size_t firstEnds = CEncoder::file(2).item(1, 1.0F).bytes.size();
        // The head takes 8 bytes and each item 32, so the first item ends at byte 40 of 72. A cut
        // at 39 leaves no row and cuts from 40 to 71 leave pattern 1: a partly read item is not
        // shown.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            writeFile(whole.substr(0, cut));
            const std::vector<std::int32_t> read = idsInFile();
            EXPECT_EQ(read, cut < firstEnds ? std::vector<std::int32_t>() : std::vector<std::int32_t> { 1 })
                << "cut at " << cut;
        }
        struct Case {
            const char* name;
            std::string bytes;
            std::vector<std::int32_t> kept;
        };
        // Counts and lengths taken from the file must be checked against what is left of it. In
        // the last case the data would start at byte 56, and 56 + 0xFFFFFFF0 wraps to 40 in 32
        // bits, so an end computed that way would seem to lie inside the file.
        const std::vector<Case> cases {
            { "unknown id", CEncoder::file(2).item(1, 1.0F).i32(1).intRecord(9999, 1).bytes, { 1 } },
            { "count -1", CEncoder::file(-1).item(1, 1.0F).bytes, {} },
            { "huge count", CEncoder::file(0x7FFFFFFF).item(1, 1.0F).bytes, { 1 } },
            { "text beyond the file",
                CEncoder::file(2).item(1, 1.0F).i32(1).i16(43).u16(4).u16(60000).raw("ab", 2).bytes, { 1 } },
            { "bytes beyond the file",
                CEncoder::file(2).item(1, 1.0F).i32(1).i16(44).u16(8).u16(0xFFFF).u16(0xAAAA).u32(0xFFFFFFF0u).bytes,
                { 1 } },
        };
        for (const Case& c : cases) {
            writeFile(c.bytes);
            EXPECT_EQ(idsInFile(), c.kept) << c.name;
        }
        // Items are numbered from 0 in the trace, so damage in the second one is reported as item
        // 1.
        EXPECT_TRUE(traced("No valid ParamId: 9999. Stop!"));
        EXPECT_TRUE(traced("sewhistory.bin is damaged at item 1"));
    }

    TEST_F(SewHistory, AFailedWriteKeepsTheOldFileAndTheList)
    {
        CUICSewModelHistory& model = make(5);
        model.addEntry(pattern(1));
        const std::string before = readFile();
        files.refuseWrites = true;
        model.addEntry(pattern(2));
        files.refuseWrites = false;
        // List and file differ after the failure: pattern 2 stays in front in memory, while the
        // file still holds pattern 1 alone.
        EXPECT_EQ(readFile(), before);
        EXPECT_EQ(ids(model), (std::vector<std::int32_t> { 2, 1 }));
        EXPECT_TRUE(traced("sewhistory.bin could not be written"));
    }

} // namespace
} // namespace UICSew
