/*
 * Streams packers to and from compact XML documents held as texts by file name, so a test can
 * compare, cut or replace the stored form between writing and reading. tree() builds the input,
 * setTemps() numbers its properties, and write() and read() report success as a plain result.
 * titles() and temps() flatten a tree through CPropertyLayerStreamer::elementsOf, which leaves the
 * actions out, so expected lists have one entry per combination, pattern and segment in tree
 * order. Documents of version 3 with inline patterns and of version 2 with pattern references are
 * both covered, as are documents that must fail.
 */
#include "usp/usp/celementtreepacker.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/celementtest.h"
#include "usp/testing/cstoredpatterntest.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/cpatternreference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace USP {
namespace {

    using test::CPackerFactory;
    using test::CStoredPattern;

    // The factory and the files are members, so they outlive the packers a test body makes; a
    // packer owns neither the factories nor the error manager it is given.
    class ElementTreePackerTest : public test::CUspTest {
    protected:
        void TearDown() override
        {
            files.files.clear();
            CUspTest::TearDown();
        }

        // A new packer for each call. Writing with one and reading with another makes sure that
        // nothing compared after the reading was left over from the writing side.
        std::unique_ptr<CElementTreePacker> packer()
        {
            return std::make_unique<CElementTreePacker>(&factory, factory.getOperandFactory(), &factory.errors);
        }

        // A combination of patterns of the given numbers of segments of two
        // actions; each element above the actions has one property.
        RcElementPtr tree(const std::vector<std::int32_t>& shape)
        {
            // The shape {2, 1} gives the combination, pattern 0 with segments 0 and 1, then
            // pattern 1 with segment 0: six elements above the actions, and two actions in each
            // segment. Segment titles start again at 0 in each pattern.
            RcElementPtr combination(factory.createCombination());
            combination->setTitle("combi");
            combination->setObjectId(7);
            combination->addPropertyParameter(intParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 1, 0, 9).get());
            for (std::size_t p = 0; p < shape.size(); ++p) {
                auto* pattern = new CStoredPattern(&factory);
                pattern->setTitle("pattern " + std::to_string(p));
                pattern->addPropertyParameter(intParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 1, 0, 9).get());
                // The pattern joins the combination before it gets its segments. The raw pointer
                // is used further below, so it relies on the parent keeping the pattern alive.
                combination->addChild(pattern);
                for (std::int32_t s = 0; s < shape[p]; ++s) {
                    CSegment* segment = factory.createSegment();
                    segment->setTitle("segment " + std::to_string(s));
                    segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1, 0, 9).get());
                    pattern->addChild(segment);
                    for (int a = 0; a < 2; ++a) {
                        CAction* action = factory.createAction();
                        // The two actions get x 0.5 and 1.5, so the position tells which one was
                        // read. Both values are exact in binary and come back from text without
                        // rounding.
                        action->setX(static_cast<float>(a) + 0.5F);
                        action->setY(1.0F);
                        segment->addChild(action);
                    }
                }
            }
            return combination;
        }

        // The result is the stream state right after the object. The output itself ends with this
        // function, before a test looks at the stored text.
        bool write(CElementTreePacker& written, const char* name)
        {
            SERI::CTextFileOutput output(name, SERI::CTextFileOutput::eCompactXml);
            output.streamObject(written);
            return output.getState() == SERI::IStreamer::eGood;
        }

        // False stands for two cases: the input is not good before anything is read, or reading
        // the object has put it out of its good state. A test that needs to know the reason has to
        // look at the trace.
        bool read(CElementTreePacker& target, const char* name)
        {
            SERI::CTextFileInput input(name, SERI::CTextFileOutput::eCompactXml);
            if (!input.isGood())
                return false;
            input.streamObject(target);
            return input.isGood();
        }

        // Actions have no entry here, so a lost or added action does not show in a comparison of
        // titles.
        static std::vector<std::string> titles(const RcElementPtr& root)
        {
            std::vector<std::string> out;
            for (AElement* element : CPropertyLayerStreamer::elementsOf(root.get())) {
                std::string title;
                element->getTitle(title);
                out.push_back(title);
            }
            return out;
        }

        // One number per element, taken from the first member of its property set. The result is
        // -1 when there is no set, when the set is empty or when its first property has no Temp
        // value, so the list keeps its length and its places match those of titles().
        static std::vector<std::int32_t> temps(const RcElementPtr& root)
        {
            std::vector<std::int32_t> out;
            for (AElement* element : CPropertyLayerStreamer::elementsOf(root.get())) {
                const PARI::CRwParamSet* set = element->getPropertySet();
                // begin() may be followed only in a set that has members, so null and size are
                // checked first. The layer is asked for before its value is fetched.
                const PARI::CParameter* p
                    = set != nullptr && set->getSize() > 0 ? set->getMembers().begin()->second : nullptr;
                out.push_back(p != nullptr && p->hasLayerValue(PARI::LAYER_TEMP)
                        ? const_cast<PARI::CParameter*>(p)->getValue(PARI::LAYER_TEMP, false)->getInt()
                        : -1);
            }
            return out;
        }

        // Each element's first property gets Temp 2, 3, 4, ... in tree order.
        static void setTemps(const RcElementPtr& root)
        {
            // Starting at 2 keeps the numbers apart from the 1 that tree() passes for each
            // property and from the -1 that temps() gives for a missing value.
            std::int32_t value = 2;
            // Each element needs a property set with at least one member, as begin() is followed
            // without a check. Trees from tree() meet this.
            for (AElement* element : CPropertyLayerStreamer::elementsOf(root.get()))
                element->getPropertySet()->getMembers().begin()->second->setTempInt(value++);
        }

        SERI::CTestFileAccess files;
        CPackerFactory factory;
    };

    TEST_F(ElementTreePackerTest, AWrittenTreeReadsBackEqual)
    {
        const auto written = packer();
        const RcElementPtr original = tree({ 2, 1 });
        setTemps(original);
        written->setCombination(original);
        // A new packer starts at version 2. Taking a combination raises it to 3, which selects the
        // form with inline patterns.
        EXPECT_EQ(written->getVersion(), 3);
        ASSERT_TRUE(write(*written, "P.usd"));
        const std::string& text = files.files["P.usd"];
        EXPECT_NE(text.find("<Patterns>"), std::string::npos) << text;
        EXPECT_EQ(text.find("PatternReference"), std::string::npos);

        const auto loaded = packer();
        ASSERT_TRUE(read(*loaded, "P.usd")) << text;
        const RcElementPtr tree = loaded->getCombination();
        ASSERT_TRUE(tree);
        // The loading packer also started at 2, so the 3 here comes from the document.
        EXPECT_EQ(loaded->getVersion(), 3);
        EXPECT_EQ(titles(tree), titles(original));
        // Six elements numbered from 2 in tree order give 2 to 7. A property put on the wrong
        // element would change the order.
        EXPECT_EQ(temps(tree), (std::vector<std::int32_t> { 2, 3, 4, 5, 6, 7 }));
        ASSERT_EQ(tree->getChildCount(), 2);
        // The parent link is not part of the titles, so it is checked on its own: a pattern read
        // from the document must point to the new combination.
        EXPECT_EQ(tree->getChildByNumber(1)->getParent(), tree.get());
        // Pattern 0, segment 1, then its second action, whose x was built as 1.5. This covers the
        // actions, which titles() and temps() pass over.
        const RcElementPtr segment = tree->getChildByNumber(0)->getChildByNumber(1);
        ASSERT_EQ(segment->getChildCount(), 2);
        EXPECT_FLOAT_EQ(static_cast<CAction*>(segment->getChildByNumber(1).get())->getX(), 1.5F);
        EXPECT_EQ(assertions(), 0U);
    }

    // Object id 2 stands before id 1 in the references as well as in the patterns that follow. The
    // expected titles "old", "second", "first" thus show that the patterns keep the stored order
    // and are not sorted by id.
    TEST_F(ElementTreePackerTest, AVersion2DocumentTakesItsPatternsThroughTheReferences)
    {
        // As the UI writes one: the references, then the patterns they name.
        files.files["old.usd"]
            = "<root><ElementTreePacker ID=\"3\" VERSION=\"2\">"
              "<Combination v=\"Combination\"><Title>old</Title></Combination>"
              "<PatternReference>"
              "<Element v=\"PatternReference\"><Alias>Pattern</Alias><ObjectId>2</ObjectId></Element>"
              "<Element v=\"PatternReference\"><Alias>Pattern</Alias><ObjectId>1</ObjectId></Element>"
              "</PatternReference>"
              "<Pattern ID=\"2\" VERSION=\"0\"><Title>second</Title><Child></Child></Pattern>"
              "<Pattern ID=\"1\" VERSION=\"0\"><Title>first</Title><Child></Child></Pattern>"
              "<UserProperties></UserProperties>"
              "</ElementTreePacker></root>";
        const auto loaded = packer();
        ASSERT_TRUE(read(*loaded, "old.usd"));
        // Reading keeps the version of the document; only a later setCombination raises it.
        EXPECT_EQ(loaded->getVersion(), 2);
        EXPECT_EQ(titles(loaded->getCombination()), (std::vector<std::string> { "old", "second", "first" }));

        // Packed again, the tree is stored with its patterns inline.
        loaded->setCombination(loaded->getCombination());
        // The version goes from 2 to 3 although the packer is given the combination it already
        // holds.
        EXPECT_EQ(loaded->getVersion(), 3);
        ASSERT_TRUE(write(*loaded, "new.usd"));
        EXPECT_NE(files.files["new.usd"].find("VERSION=\"3\""), std::string::npos);
        EXPECT_NE(files.files["new.usd"].find("<Patterns>"), std::string::npos);
    }

    TEST_F(ElementTreePackerTest, AVersion2PackerWritesReferencesAndReadsThemBack)
    {
        const auto written = packer();
        written->setVersion(2);
        // An empty combination does not raise the version, unlike the tree set below.
        written->setCombination(RcElementPtr());
        EXPECT_EQ(written->getVersion(), 2);
        // Without the version raised: the packer of an older document.
        const RcElementPtr original = tree({ 1, 0 });
        written->setCombination(original);
        // This has to follow setCombination, which has just raised the version to 3. Set earlier,
        // the 2 would be lost and the document would get inline patterns.
        written->setVersion(2);
        // The references are built from the patterns of the tree, so this comes after
        // setCombination and before the write that stores them.
        written->buildPatternReferences();
        ASSERT_TRUE(write(*written, "ref.usd"));
        EXPECT_NE(files.files["ref.usd"].find("PatternReference"), std::string::npos);
        const auto loaded = packer();
        ASSERT_TRUE(read(*loaded, "ref.usd")) << files.files["ref.usd"];
        EXPECT_EQ(titles(loaded->getCombination()), titles(original));
    }

    TEST_F(ElementTreePackerTest, FewerUserPropertiesFillTheFirstElementsAndSkipTheActions)
    {
        const auto written = packer();
        written->setCombination(tree({ 1, 1 }));
        ASSERT_TRUE(write(*written, "few.usd"));
        // A reference into the stored files, so the edit below changes the document that is read
        // next.
        std::string& text = files.files["few.usd"];
        const std::size_t begin = text.find("<UserProperties>");
        const std::size_t end = text.find("</UserProperties>");
        ASSERT_NE(end, std::string::npos);
        // Combination, first pattern, its segment, second pattern: the
        // actions between take no item.
        std::string items;
        // Each pair is a parameter id and its Temp value. Id 23 occurs twice because both patterns
        // have the same property, so an item finds its element by its place in the list and not by
        // the id alone.
        const std::pair<int, int> values[] = { { 22, 5 }, { 23, 6 }, { 24, 7 }, { 23, 8 } };
        for (const auto& [id, value] : values)
            items += "<dummy><Id>" + std::to_string(id) + "</Id><Value v=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE>"
                + "<VARIANT_VALUE>" + std::to_string(value) + "</VARIANT_VALUE></Value></dummy>";
        // The new text takes the place of the old opening tag and the old items. The closing tag
        // is still there, because the part from end on begins with it.
        text = text.substr(0, begin) + "<UserProperties>" + items + text.substr(end);
        const auto loaded = packer();
        ASSERT_TRUE(read(*loaded, "few.usd")) << text;
        // The tree has five elements and the document four items. The last element, the segment of
        // the second pattern, gets none and stays without a Temp value, hence -1.
        EXPECT_EQ(temps(loaded->getCombination()), (std::vector<std::int32_t> { 5, 6, 7, 8, -1 }));
    }

    TEST_F(ElementTreePackerTest, SurplusUserPropertiesAreReadToTheEndWithoutEffect)
    {
        // A stored file: the tree of one pattern with one segment, and the
        // items of a second pattern after its three.
        const auto bigger = packer();
        const RcElementPtr two = tree({ 1, 1 });
        // Five elements get 2 to 6. The first three belong to the combination, pattern 0 and its
        // segment, and these are the ones that remain after the cut.
        setTemps(two);
        bigger->setCombination(two);
        ASSERT_TRUE(write(*bigger, "more.usd"));
        std::string& text = files.files["more.usd"];
        const std::string pattern = "<Element v=\"Pattern\">";
        // The inner search finds the first pattern; the outer one starts a character later and so
        // finds the second.
        const std::size_t second = text.find(pattern, text.find(pattern) + 1);
        const std::size_t end = text.find("</Patterns>");
        // This also stops the test when there is no second pattern, because npos is not less than
        // any position.
        ASSERT_TRUE(second < end);
        // Only the second pattern goes, up to the closing tag of the collection. The user
        // properties keep their five items for a tree that now has three elements.
        text.erase(second, end - second);
        const auto loaded = packer();
        ASSERT_TRUE(read(*loaded, "more.usd")) << text;
        EXPECT_EQ(titles(loaded->getCombination()), (std::vector<std::string> { "combi", "pattern 0", "segment 0" }));
        // The items with 5 and 6 have no element left and must not overwrite one of the first
        // three.
        EXPECT_EQ(temps(loaded->getCombination()), (std::vector<std::int32_t> { 2, 3, 4 }));

        // A layer buffer of the bigger tree handed to the smaller one.
        std::string buffer;
        bigger->writePropertyLayer(PARI::LAYER_TEMP, buffer);
        const auto smaller = packer();
        const RcElementPtr one = tree({ 1 });
        smaller->setCombination(one);
        // Surplus items are not an error, so the result is true. The tree had no Temp values
        // before, which means that 2, 3 and 4 come from the first three of the five items in the
        // buffer.
        EXPECT_TRUE(smaller->readPropertyLayer(PARI::LAYER_TEMP, buffer));
        EXPECT_EQ(temps(one), (std::vector<std::int32_t> { 2, 3, 4 }));
        EXPECT_EQ(assertions(), 0U);
    }

    TEST_F(ElementTreePackerTest, StoredDataOfTheWrongKindFailsTheReader)
    {
        // The first text names the case in a failure message, the second must appear in the trace,
        // and the third is the document. The wrong item is in turn an element of another level, an
        // object that is no element, a class the factory does not know, and a reference with no
        // pattern after it.
        const struct {
            const char* what;
            const char* trace;
            const char* text;
        } cases[] = {
            { "a segment among the patterns", "Failed to read a ComplexCollection-Item of Patterns",
                "<root><ElementTreePacker ID=\"1\" VERSION=\"3\"><Combination "
                "v=\"Combination\"><Title>c</Title></Combination>"
                "<Patterns><Element v=\"Pattern\"><Title>p</Title><Child></Child></Element>"
                "<Element v=\"Segment\"><Title>s</Title><Child></Child></Element></Patterns>"
                "<UserProperties></UserProperties></ElementTreePacker></root>" },
            { "a parameter set among the patterns", "Patterns : BadFormat Error",
                "<root><ElementTreePacker ID=\"1\" VERSION=\"3\"><Combination "
                "v=\"Combination\"><Title>c</Title></Combination>"
                "<Patterns><Element v=\"Pattern\"><Title>p</Title><Child></Child></Element>"
                "<Element v=\"ParameterSet\"><Content></Content></Element></Patterns>"
                "<UserProperties></UserProperties></ElementTreePacker></root>" },
            { "an unknown element class", "Failed to read in ComplextCollection Patterns",
                "<root><ElementTreePacker ID=\"1\" VERSION=\"3\"><Combination "
                "v=\"Combination\"><Title>c</Title></Combination>"
                "<Patterns><Element v=\"Stitch\"><Title>p</Title></Element></Patterns>"
                "<UserProperties></UserProperties></ElementTreePacker></root>" },
            { "a reference without its pattern", "failed to parse IComplexType: Pattern",
                "<root><ElementTreePacker ID=\"1\" VERSION=\"2\"><Combination "
                "v=\"Combination\"><Title>c</Title></Combination>"
                "<PatternReference><Element v=\"PatternReference\"><Alias>Pattern</Alias>"
                "<ObjectId>1</ObjectId></Element></PatternReference></ElementTreePacker></root>" },
        };
        for (const auto& c : cases) {
            files.files["bad.usd"] = c.text;
            const auto loaded = packer();
            EXPECT_FALSE(read(*loaded, "bad.usd")) << c.what;
            const RcElementPtr combination = loaded->getCombination();
            // In the first two cases a good pattern stands before the bad item. It must be dropped
            // too, so a failed reading leaves either no combination or one without patterns.
            EXPECT_TRUE(!combination || combination->getChildCount() == 0) << c.what;
            EXPECT_TRUE(traced(c.trace)) << c.what;
            // Without this, a record left by one case could satisfy the check of the next.
            trace.records.clear();
        }
        // Bad stored data is reported by trace and stream state only. Assertions are for faults of
        // the program.
        EXPECT_EQ(assertions(), 0U);
    }

    TEST_F(ElementTreePackerTest, TheCommitTargetFollowsTheVersion)
    {
        for (std::int32_t version : { 3, 2 }) {
            const auto packed = packer();
            const RcElementPtr original = tree({ 1 });
            setTemps(original);
            packed->setCombination(original);
            // Set after the combination, which would raise the version to 3 again and make the
            // pass for version 2 the same as the first.
            packed->setVersion(version);
            packed->commitTemporaryProperties();
            const PARI::CParameterPtr count
                = original->getChildByNumber(0)->getProperty(PARI::SEW_PATTERN_REPEAT_COUNT);
            // Version 3 commits the Temp values to the default layer, version 2 to the user layer.
            const std::int32_t layer = version == 3 ? PARI::LAYER_DEFAULT : PARI::LAYER_USER;
            ASSERT_TRUE(count->hasLayerValue(layer));
            // The combination has 2, so the pattern, second in tree order, has 3.
            EXPECT_EQ(count->getValue(layer, false)->getInt(), 3) << version;
            // Both sides are true for version 3, which must leave the user layer empty, and both
            // are false for version 2.
            EXPECT_EQ(version == 3, !count->hasLayerValue(PARI::LAYER_USER));
        }
    }

    TEST_F(ElementTreePackerTest, ThePropertyLayerTravelsAsABuffer)
    {
        const auto packed = packer();
        const RcElementPtr original = tree({ 2 });
        setTemps(original);
        packed->setCombination(original);
        std::string buffer;
        packed->writePropertyLayer(PARI::LAYER_TEMP, buffer);
        packed->clearPropertyLayer(PARI::LAYER_TEMP);
        // The four values are gone before the buffer is read, so the 2 to 5 found afterwards can
        // only come from the buffer.
        EXPECT_EQ(temps(original), (std::vector<std::int32_t> { -1, -1, -1, -1 }));
        EXPECT_TRUE(packed->readPropertyLayer(PARI::LAYER_TEMP, buffer));
        EXPECT_EQ(temps(original), (std::vector<std::int32_t> { 2, 3, 4, 5 }));
        // The copy gets a title of its own, and the list taken from it holds that title alone,
        // without the titles of the two segments.
        EXPECT_EQ(titles(packed->copyPattern(0)), (std::vector<std::string> { "pattern 0 copy" }));
        // The tree has one pattern, at index 0. An index past the end gives an empty pointer.
        EXPECT_FALSE(packed->getPattern(1));
    }

} // namespace
} // namespace USP
