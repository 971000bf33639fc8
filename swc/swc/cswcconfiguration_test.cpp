/*
 * Checks the configuration by streaming it to XML and back, editing the text in between to make
 * records with a missing, altered or mistyped key. The helpers work on that text alone;
 * CRecordStore wraps it for the load through a persistence manager. Tests of missing keys and
 * broken records also listen to the trace, since missing keys are reported there, and expect no
 * assertion. The last test reads the record in the run folder and compares it with a fresh object.
 */
#include "swc/swc/cswcconfiguration.h"

#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"
#include "trace/tcsi/tracetypes.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cctype>
#include <map>
#include <sstream>
#include <string>

namespace {

using SWC::CSwcConfiguration;

std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

int fromXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState();
}

// The record with the text of one key's element replaced.
std::string withText(std::string xml, const std::string& key, const std::string& text)
{
    // Steps past the opening tag, which is two characters longer than the key; the text ends at
    // the next opening bracket. The key must be in the record.
    const std::size_t begin = xml.find("<" + key + ">") + key.size() + 2;
    xml.replace(begin, xml.find('<', begin) - begin, text);
    return xml;
}

// The record without the element of one key.
std::string without(std::string xml, const std::string& key)
{
    // Takes out everything from the opening tag through the end of the closing tag. xml is a copy,
    // so the caller's record stays whole for the next edit.
    const std::size_t begin = xml.find("<" + key + ">");
    const std::string end = "</" + key + ">";
    xml.erase(begin, xml.find(end, begin) + end.size() - begin);
    return xml;
}

TEST(SwcConfiguration, FreshObjectHoldsTheDefaults)
{
    CSwcConfiguration configuration;
    EXPECT_STREQ(configuration.getClassName(), "SWC::CSwcConfiguration");
    EXPECT_EQ(configuration.getObjectId(), 1);
    EXPECT_EQ(configuration.getVersion(), 0);
    // Tied to the table: adding or removing a key changes this count.
    EXPECT_EQ(CSwcConfiguration::kKeyCount, 103U);
    EXPECT_EQ(configuration.MyTriggerPointForRelativeCoordsProcessing(), "NPX_Enable");
    EXPECT_EQ(configuration.MyTriggerPointForAbsoluteCoordsProcessing(), "FFY_Enable");
    EXPECT_EQ(configuration.MyNotificationTimeOutMsgParameterChangedQueue(), 333);
    EXPECT_EQ(configuration.MyNotificationTimeOutSnapShotDisabled(), 100);
    EXPECT_EQ(configuration.MyNeedleBarClutchSpeedRestriction(), 1200);
    EXPECT_EQ(configuration.MyBackSteppingHistorySize(), 100);
    EXPECT_EQ(configuration.MyElongationProcessDelayTimeInMs(), 300);
    EXPECT_EQ(configuration.MyWantGetSnapShot(), 0);
    EXPECT_EQ(configuration.MyTestPin1(), "");
    // The size is exposed in thousandths, so a default of 10 reads as 10000.
    EXPECT_EQ(configuration.getDragAndDropRegularSizeExposed(), 10000);
    // Keys without a default start at 0 or false.
    EXPECT_FALSE(configuration.MyHandleReverseSewingImmediately());
    EXPECT_EQ(configuration.MyBalanceXResolution(), 0.0F);
    EXPECT_EQ(configuration.MyDecorativeStitchTTShifterOffsetSB9(), 0.0F);
}

TEST(SwcConfiguration, RoundTripsInTableOrderAndIgnoresAStoredVersion)
{
    CSwcConfiguration written;
    std::string xml = toXml(written);
    // The pairs compare where the tags stand in the text, so moving a key in the table past its
    // partner fails here.
    EXPECT_LT(xml.find("<PresserFootPressureDefault>"), xml.find("<SendParameterAnyway>"));
    EXPECT_LT(xml.find("<TestPin2>"), xml.find("<UseTieUpSecuringStitchesAfterThreadCutter>"));
    EXPECT_LT(xml.find("<DecorativeStitchTTShifterOffsetSB8>"), xml.find("<DecorativeStitchTTShifterOffsetSB9>"));

    // The string key is stored within quotes and read back without them.
    xml = withText(withText(xml, "NeedleBarClutchSpeedRestriction", "900 "), "TestPin1", "\"IO_TestPin\"");
    // The lengths 10 and 5 cover the text up to and including the digit, so the closing quote
    // stays. The stored version 7 is dropped and 0 remains, while the id 4 is taken over.
    xml.replace(xml.find("VERSION=\"0"), 10, "VERSION=\"7");
    xml.replace(xml.find("ID=\"1"), 5, "ID=\"4");
    CSwcConfiguration read;
    ASSERT_EQ(fromXml(xml, read), SERI::IStreamer::eGood) << xml;
    EXPECT_EQ(read.MyNeedleBarClutchSpeedRestriction(), 900);
    EXPECT_EQ(read.MyTestPin1(), "IO_TestPin");
    EXPECT_EQ(read.getVersion(), 0);
    EXPECT_EQ(read.getObjectId(), 4);
    // No forgetReadKeys is needed before: a new object starts with no key marked, and this record
    // holds them all.
    EXPECT_TRUE(read.reportMissingKeys().empty());
}

TEST(SwcConfiguration, ARecordLackingAKeyWithoutDefaultLoadsWithAnError)
{
    TCSI::CTestTraceController trace;
    trace.connected = true;
    CSwcConfiguration written;
    // One key without a default and one with: only the first may be reported, while the second
    // keeps its 100.
    const std::string xml = without(without(toXml(written), "BalanceXResolution"), "ScalingDelayTime");

    CSwcConfiguration read;
    read.forgetReadKeys();
    ASSERT_EQ(fromXml(xml, read), SERI::IStreamer::eGood) << xml;
    EXPECT_EQ(read.reportMissingKeys(), std::vector<std::string> { "BalanceXResolution" });
    EXPECT_EQ(read.MyBalanceXResolution(), 0.0F);
    EXPECT_EQ(read.MyScalingDelayTime(), 100);
    // An error line: a record's fifth byte is its type.
    EXPECT_TRUE(std::any_of(trace.records.begin(), trace.records.end(), [](const std::string& record) {
        return record.find("BalanceXResolution") != std::string::npos && record.size() > 4
            && record[4] == static_cast<char>(TCSI::eTraceError);
    }));
    EXPECT_EQ(trace.assertionCount(), 0U);
}

TEST(SwcConfiguration, AWrongTypedKeyFailsTheLoad)
{
    TCSI::CTestTraceController trace;
    trace.connected = true;
    CSwcConfiguration written;
    // Text where a number belongs. The key is present, so this is a failed read and not a missing
    // key.
    const std::string xml = withText(toXml(written), "BackSteppingHistorySize", "many ");
    CSwcConfiguration read;
    EXPECT_NE(fromXml(xml, read), SERI::IStreamer::eGood);
    EXPECT_EQ(trace.assertionCount(), 0U);
}

// Keeps one record as XML text.
class CRecordStore : public PLAI::IPersistenceMGR {
public:
    explicit CRecordStore(std::string record)
        : mRecord(std::move(record))
    {
    }
    bool loadObject(SERI::IComplexType& object, const char*) override { return loadObject(object); }
    bool loadObject(SERI::IComplexType& object) override { return fromXml(mRecord, object) == SERI::IStreamer::eGood; }
    // From here on the interface is only filled in: nothing is stored, selected or found.
    void deleteObject(const char*, std::uint16_t, PLAI::IReceiveDataCB*) override {}
    bool getObjIdsOfClass(const char*, std::vector<std::uint16_t>&) override { return false; }
    PLAI::IStorageHandler* getStorageHandler() override { return nullptr; }
    bool hasClass(const char*) override { return false; }
    void selectObject(const char*, std::uint16_t, SERI::IComplexTypeFactory*, PLAI::IReceiveDataCB*) override {}
    void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*) override {}
    std::string getName() const override { return "PLA"; }
    int getDefaultPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    std::string mRecord;
};

TEST(SwcConfiguration, LoadingThroughThePersistenceManager)
{
    TCSI::CTestTraceController trace;
    trace.connected = true;
    CSwcConfiguration written;
    const std::string record = toXml(written);

    CSwcConfiguration configuration;
    // Three ways through load: no manager gives false, a record lacking a key gives true with a
    // trace line, and an unreadable key gives false.
    EXPECT_FALSE(configuration.load(nullptr));
    CRecordStore lacking(without(record, "RestrictedRangeXTolerance"));
    EXPECT_TRUE(configuration.load(&lacking));
    EXPECT_TRUE(std::any_of(trace.records.begin(), trace.records.end(),
        [](const std::string& line) { return line.find("RestrictedRangeXTolerance") != std::string::npos; }));
    CRecordStore broken(withText(record, "WantGetSnapShot", "x"));
    EXPECT_FALSE(configuration.load(&broken));
    EXPECT_EQ(trace.assertionCount(), 0U);
}

// Each key's text in a record: the elements that hold only text.
std::map<std::string, std::string> keyTexts(const std::string& xml)
{
    std::map<std::string, std::string> texts;
    // Walks from one opening bracket to the next. A tag counts when a letter follows the bracket,
    // which leaves out closing tags and declarations.
    for (std::size_t open = xml.find('<'); open != std::string::npos; open = xml.find('<', open + 1)) {
        const std::size_t close = xml.find('>', open);
        if (close == std::string::npos || !std::isalpha(static_cast<unsigned char>(xml[open + 1])))
            continue;
        const std::string name = xml.substr(open + 1, close - open - 1);
        const std::size_t next = xml.find('<', close);
        // Kept only when the next tag closes this same element, so an element with children is
        // left out. A space, colon or slash in the name rules out tags with attributes, prefixed
        // names and self-closing tags. For TestPin1 the compared length is 8 + 3, the name plus
        // two brackets and a slash.
        if (name.find_first_of(" :/") == std::string::npos && next != std::string::npos
            && xml.compare(next, name.size() + 3, "</" + name + ">") == 0)
            texts[name] = xml.substr(close + 1, next - close - 1);
    }
    return texts;
}

// The run folder's record: every key is there, those with a default hold it.
TEST(SwcConfiguration, TheRunFoldersRecordHoldsEveryKeyAndTheDefaults)
{
    TCSI::CTestTraceController trace;
    trace.connected = true;
    std::ifstream file(std::string(ZEL_SWC_APPDATA) + "/SWC_CSwcConfiguration1.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string stored = text.str();
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(stored.c_str(), static_cast<std::int32_t>(stored.size()));
    ASSERT_NE(root, nullptr) << stored;

    CSwcConfiguration read;
    read.forgetReadKeys();
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(read);
    ASSERT_TRUE(streamer.isGood());
    EXPECT_EQ(read.getObjectId(), 1);
    EXPECT_TRUE(read.reportMissingKeys().empty());

    CSwcConfiguration defaults;
    // Both sides are written by the same streamer, so the texts can be compared whatever the
    // layout of the stored file.
    const auto storedTexts = keyTexts(toXml(read));
    const auto defaultTexts = keyTexts(toXml(defaults));
    // Counted in the file's own text, since writing out the object gives every key whether the
    // file held it or not.
    ASSERT_EQ(keyTexts(stored).size(), CSwcConfiguration::kKeyCount);
    // Snapshots are on in the run folder; every other key keeps its default.
    EXPECT_EQ(read.MyWantGetSnapShot(), 1);
// Compares by text each key that has a default; the keys without one expand to nothing through
// ZEL_SWC_ANY.
#define ZEL_SWC_SAME(type, name, value)                                                                                \
    if (std::string(#name) != "WantGetSnapShot") {                                                                     \
        EXPECT_EQ(storedTexts.at(#name), defaultTexts.at(#name)) << #name;                                             \
    }
#define ZEL_SWC_ANY(type, name)
    ZEL_SWC_CONFIGURATION_KEYS(ZEL_SWC_SAME, ZEL_SWC_ANY)
#undef ZEL_SWC_SAME
#undef ZEL_SWC_ANY
    EXPECT_EQ(trace.assertionCount(), 0U);
}

} // namespace
