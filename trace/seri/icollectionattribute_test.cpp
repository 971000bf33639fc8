/*
 * Checks in five serial forms that a count or an item the data does not back ends the read as a
 * format error. A test writes an object, alters the data through declare or by swapping a class
 * name, and reads it into a second object. The tail of that object starts at 77 while the data
 * holds 5, so a change would show that reading went on past the failure. The fixture's file store
 * carries the forms read through CTextFileInput, and its trace records are shared by all passes of
 * a test's loop.
 */
#include "trace/seri/icollectionattribute.h"

#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace SERI {
namespace {

    using test::CFormItem;

    // A complex collection followed by a long.
    class CFormItems : public test::CFormTestBase {
    public:
        // The object owns its items, both those a test puts in and those a read creates.
        ~CFormItems() override
        {
            for (CFormItem* item : items)
                delete item;
        }
        const char* getClassName() const override { return "CFormItems"; }
        // Serves writing and reading alike, so the order here is the order in the data. The
        // collection has to stay first, because declare patches the count of the first member.
        void describe(ISerContext& sink) override
        {
            CComplexCollection<std::vector<CFormItem*>> c("Items", &items, &CGlobalFactory::getInstance());
            sink.addCollection(c);
            CSimpleAttribute<std::int32_t> t("Tail", &tail);
            sink.addSimpleAttribute(t);
        }
        std::vector<CFormItem*> items;
        std::int32_t tail = 0;
    };

    // A collection of longs followed by a long.
    class CFormNumbers : public test::CFormTestBase {
    public:
        const char* getClassName() const override { return "CFormNumbers"; }
        // Keeps the same order as CFormItems, collection first and tail last, so that declare and
        // the check on the tail work for both classes.
        void describe(ISerContext& sink) override
        {
            CSimpleCollection<std::vector<std::int32_t>> c("Values", &values);
            sink.addCollection(c);
            CSimpleAttribute<std::int32_t> t("Tail", &tail);
            sink.addSimpleAttribute(t);
        }
        std::vector<std::int32_t> values;
        std::int32_t tail = 0;
    };

    enum class EForm { eByteStream, eBinaryFile, eXml, eCompactXml, eStringForm };

    const char* nameOf(EForm form)
    {
        switch (form) {
        case EForm::eByteStream:
            return "byte stream";
        case EForm::eBinaryFile:
            return "binary file";
        case EForm::eXml:
            return "XML";
        case EForm::eCompactXml:
            return "compact XML";
        case EForm::eStringForm:
            return "string form";
        }
        return "";
    }

    // Byte stream and XML go through memory buffers both ways and need no file name; the binary
    // file needs one only for reading.
    const char* fileOf(EForm form)
    {
        return form == EForm::eCompactXml ? "object.xml" : form == EForm::eStringForm ? "object.txt" : "object.bin";
    }

    class ICollectionAttributeTest : public ::testing::Test {
    protected:
        // Each test gets a fixture of its own, so files and trace records do not carry over from
        // one test to the next.
        void SetUp() override
        {
            test::registerFormClasses();
            trace.connected = true;
        }

        // Byte stream and binary file yield the same bytes here and part ways only in read.
        std::string write(EForm form, IComplexType& object)
        {
            std::string data;
            if (form == EForm::eByteStream || form == EForm::eBinaryFile) {
                CBinaryBufferWriter writer(data);
                CObj2ByteStream streamer(&writer);
                streamer.streamObject(object);
            } else if (form == EForm::eXml) {
                CStringBufferWriter writer(data);
                CObj2XMLStreamer streamer(&writer);
                streamer.streamObject(object);
                writer.flush();
            } else {
                {
                    // The inner scope destroys the output before the file is picked up, so
                    // whatever its destructor still writes is included.
                    CTextFileOutput output(fileOf(form));
                    output.streamObject(object);
                }
                data = files.files[fileOf(form)];
            }
            return data;
        }

        int read(EForm form, const std::string& data, IComplexType& object)
        {
            if (form == EForm::eByteStream) {
                // The size is passed along because binary data holds zero bytes, for one in the
                // count itself.
                CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
                CByteStream2Obj streamer(&reader);
                streamer.streamObject(object);
                return streamer.getState();
            }
            if (form == EForm::eXml) {
                CStringBufferReader reader(data.c_str(), static_cast<std::int32_t>(data.size()));
                CXML2ObjStreamer streamer(&reader);
                streamer.streamObject(object);
                return streamer.getState();
            }
            // Replaces the file that write left for the text forms, so that the altered data is
            // what gets read.
            files.files[fileOf(form)] = data;
            CTextFileInput input(fileOf(form));
            input.streamObject(object);
            return input.getState();
        }

        // The data of the form with the collection's count made `count`; the
        // collection is the object's first member.
        static std::string declare(EForm form, std::string data, const char* className, const char* name,
            std::int32_t count, std::int32_t written)
        {
            const std::string number = std::to_string(count);
            // In the text forms a pattern that is not found hands npos to replace, which throws
            // std::out_of_range: a changed layout fails the test instead of slipping through with
            // its true count.
            switch (form) {
            case EForm::eByteStream:
            case EForm::eBinaryFile: {
                // The count follows the class name and eight further bytes: offset 20 for
                // CFormNumbers with its 12 letters, 18 for CFormItems with its 10.
                const std::size_t at = 2 + std::strlen(className) + 2 + 4;
                // Overwrites four bytes in place, in the byte order of the machine; the length of
                // the data stays the same.
                std::memcpy(data.data() + at, &count, 4);
                break;
            }
            case EForm::eXml: {
                // The blank before the closing quote is part of the written form: SIZE="2 "
                // becomes SIZE="1000000 ". The first match is the one replaced, hence the need for
                // the collection to come first.
                const std::string size = "SIZE=\"" + std::to_string(written) + " \"";
                data.replace(data.find(size), size.size(), "SIZE=\"" + number + " \"");
                break;
            }
            case EForm::eStringForm: {
                // The blank after the number is part of the pattern, so a count of 2 cannot match
                // the start of 20.
                const std::string size = std::string(name) + " " + std::to_string(written) + " ";
                data.replace(data.find(size), size.size(), std::string(name) + " " + number + " ");
                break;
            }
            case EForm::eCompactXml: {
                // A count in this form is the SIZE of a value list.
                const std::size_t from = data.find(std::string("<") + name + ">");
                const std::string end = std::string("</") + name + ">";
                // Points behind the end tag, so the whole element gives way to a list of the same
                // two values, 1 and 2, under the false count. The written count plays no part
                // here.
                const std::size_t to = data.find(end, from) + end.size();
                data.replace(from, to - from, std::string("<") + name + " SIZE=\"" + number + "\">1 2</" + name + ">");
                break;
            }
            }
            return data;
        }

        // Looks for the text anywhere in a record, so whatever else a record holds does not
        // matter.
        std::size_t records(const std::string& text) const
        {
            const auto holds = [&](const std::string& record) { return record.find(text) != std::string::npos; };
            return static_cast<std::size_t>(std::count_if(trace.records.begin(), trace.records.end(), holds));
        }

        CTestFileAccess files;
        TCSI::CTestTraceController trace;
    };

    constexpr EForm ALL_FORMS[]
        = { EForm::eByteStream, EForm::eBinaryFile, EForm::eXml, EForm::eCompactXml, EForm::eStringForm };

    // A count that the data does not hold ends the read as a format error at
    // the first item that is not there; the members after it stay untouched.
    TEST_F(ICollectionAttributeTest, CountBeyondTheDataIsAFormatError)
    {
        for (const EForm form : ALL_FORMS) {
            CFormNumbers numbers;
            numbers.values = { 1, 2 };
            numbers.tail = 5;
            const std::string data = declare(form, write(form, numbers), "CFormNumbers", "Values", 1000000, 2);
            CFormNumbers back;
            back.tail = 77;
            EXPECT_EQ(read(form, data, back), IStreamer::eBadFormat) << nameOf(form) << "\n" << data;
            EXPECT_EQ(back.tail, 77) << nameOf(form);
            // Leaves room for one value beyond the two in the data, added before the failure was
            // noticed; more would mean that the loop followed the declared count.
            EXPECT_LE(back.values.size(), 3u) << nameOf(form);

            // The form has no count for complex items: their number is what
            // the file holds.
            if (form == EForm::eCompactXml)
                continue;
            CFormItems items;
            // Both items belong to the object from here on and are deleted by its destructor.
            items.items = { new CFormItem, new CFormItem };
            items.items[1]->text = "last";
            items.tail = 5;
            const std::string itemData = declare(form, write(form, items), "CFormItems", "Items", 1000000, 2);
            CFormItems itemsBack;
            itemsBack.tail = 77;
            EXPECT_EQ(read(form, itemData, itemsBack), IStreamer::eBadFormat) << nameOf(form) << "\n" << itemData;
            EXPECT_EQ(itemsBack.tail, 77) << nameOf(form);
            // One record for 999998 absent items shows that the loop ended at the first of them.
            EXPECT_EQ(records("Failed to read a ComplexCollection-Item of Items"), 1u) << nameOf(form);
            // The count above has to start from zero for each form; without this the second form
            // would find two records.
            trace.records.clear();
        }
        // Bad data must end in a state and a trace, never in a failed assertion.
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    // An item that fails ends the read there, whatever count the data
    // declared: nothing is read or traced for the items after it.
    TEST_F(ICollectionAttributeTest, ReadStopsAtTheFirstItemThatFails)
    {
        for (const EForm form : ALL_FORMS) {
            CFormItems items;
            items.items = { new CFormItem, new CFormItem };
            items.tail = 5;
            std::string data = write(form, items);
            // With the count raised as well, a loop that ran on would trace a failure for item
            // after item instead of one.
            if (form != EForm::eCompactXml)
                data = declare(form, data, "CFormItems", "Items", 1000000, 2);
            // The first item names a class that nobody registered (same length).
            const std::size_t at = data.find("CFormItem", data.find("CFormItems") + 10);
            // The search begins 10 letters on, past CFormItems, because that name itself starts
            // with CFormItem and would match first.
            ASSERT_NE(at, std::string::npos) << nameOf(form);
            // Both names have 9 letters, so offsets and stored lengths still fit. Only the first
            // item is changed; the second stays readable.
            data.replace(at, 9, "CFormNone");

            CFormItems back;
            back.tail = 77;
            EXPECT_EQ(read(form, data, back), IStreamer::eBadFormat) << nameOf(form) << "\n" << data;
            // Empty although the second item is intact: a failed item is not skipped in favour of
            // the next.
            EXPECT_TRUE(back.items.empty()) << nameOf(form);
            EXPECT_EQ(back.tail, 77) << nameOf(form);
            EXPECT_EQ(records("Failed to read a ComplexCollection-Item of Items"), 1u) << nameOf(form);
            trace.records.clear();
        }
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

} // namespace
} // namespace SERI
