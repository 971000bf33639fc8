/*
 * Checks the combination from outside, by building designs from point lists, byte streams and
 * small generated files and comparing ids, points, written bytes and traced warnings. The fixture
 * supplies one document, a trace controller that collects the warnings, and fixed heap figures for
 * the shared coordinate pool, so that the room for points does not depend on the machine. Several
 * tests run one operation and then its inverse, such as writing and reading or grouping and
 * splitting, and expect the starting state again. Pointers to added designs stay usable because
 * the document holds them until it is destroyed or they are removed.
 */
#include "embroidery/uepexp/ccombineddesign.h"

#include "embroidery/uepexp/cdesign.h"
#include "embroidery/testing/designfiles.h"
#include "embroidery/testing/designpoints.h"
#include "embroidery/testing/readdesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "embroidery/uepexp/cdstdesign.h"
#include "embroidery/uepexp/cjefdesign.h"
#include "embroidery/uepexp/cpecdesign.h"
#include "embroidery/uepexp/cpcsdesign.h"
#include "embroidery/uepexp/cpesdesign.h"
#include "embroidery/uepexp/csewdesign.h"
#include "embroidery/uepexp/cstitchiterator.h"
#include "embroidery/uepexp/cxxxdesign.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/istoplayer.h"
#include "frame/bti/cbytearray.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <string>
#include <vector>

namespace UEPExp {
namespace {

    using test::Bytes;
    using test::Layers;
    using test::layersOf;
    using test::Point;

    // Builds one stop layer for each inner list. In the point types used here 0 is a plain stitch,
    // 1 a jump, and 4 and 5 are trims. The caller gets a bare pointer and is expected to hand it
    // to a combination.
    CDesign* designOf(const Layers& layers)
    {
        auto* design = new CDesign;
        for (const auto& points : layers) {
            auto* layer = new CStopLayer;
            for (const Point& p : points)
                layer->append(new CStitchCoord(p.x, p.y, p.type));
            design->appendLayer(layer);
        }
        return design;
    }

    // Lists the direct elements in chain order and does not descend, so a nested combination shows
    // up as a single id.
    std::vector<std::int32_t> idsOf(const CCombinedDesign& combination)
    {
        std::vector<std::int32_t> ids;
        for (CDesignContainer* c = combination.getFirstElement(); c != nullptr; c = c->getNextElement())
            ids.push_back(c->getContainerId());
        return ids;
    }

    // Two designs: a stitch, a colour change and a trim; then a jump, a marker
    // and a run.
    const Bytes kTwoDesigns = { 0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0x05, 0x05, 0x03, 0x03, 0x80, 0x80, 0x07, 0x00,
        0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x01, 0x80, 0x02, 0x20, 0x20, 0x02, 0x02, 0x80, 0x80,
        0x20, 0x00, 0x80, 0xA1, 0x01, 0x01, 0x01, 0x01, 0x80, 0x81 };

    class CCombinedDesignTest : public testing::Test {
    protected:
        void SetUp() override
        {
            trace.connected = true;
            // The pool is a singleton that works out its free room from these figures. A large
            // heap with nothing in use lets the tests create points freely; the cloning test swaps
            // in a nearly full heap.
            CStitchCoordPool::getInstance().setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
                heap = 50176000;
                inUse = 0;
            });
        }
        // Without this reset the fixed figures would stay in the singleton and reach tests outside
        // this fixture.
        void TearDown() override { CStitchCoordPool::getInstance().setHeapFigures(nullptr); }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }

        // The reader and its buffer live only for this call, so a design returned from here must
        // already be read completely. The default atId of 0 appends.
        UEPI::IDesign* load(CCombinedDesign& into, const Bytes& bytes, std::int32_t atId = 0)
        {
            SERI::CBinaryBufferReader buffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            SERI::CByteStream2Obj stream(&buffer);
            return into.loadDesignFromStream(stream, nullptr, atId);
        }
        // The inner scope ends both writers before the text is copied, and the flush in front of
        // that pushes out what the stream still buffers.
        static Bytes written(CCombinedDesign& combination)
        {
            std::string out;
            {
                SERI::CBinaryBufferWriter buffer(out);
                SERI::CObj2ByteStream stream(&buffer);
                EXPECT_TRUE(combination.write(stream));
                stream.flush();
            }
            return Bytes(out.begin(), out.end());
        }
        CDesign* add(const Layers& layers, std::int32_t atId = 0)
        {
            CDesign* design = designOf(layers);
            doc.addDesign(design, atId);
            return design;
        }

        // Declared before doc and therefore destroyed after it, so the controller still exists
        // while the document is torn down.
        TCSI::CTestTraceController trace;
        CCombinedDesign doc;
    };

    TEST_F(CCombinedDesignTest, InsertPositionsFollowTheId)
    {
        // The numbers in order index the designs a, b and n, where n is the one inserted last.
        // With at 1 the expected order 0, 2, 1 reads a, n, b: the new element goes behind the
        // named one, not in front of it.
        struct Case {
            int at; // -1 front, 0 end, 1 after the first, 2 an unknown id
            std::vector<int> order;
        };
        for (const Case& c :
            { Case { 0, { 0, 1, 2 } }, Case { -1, { 2, 0, 1 } }, Case { 1, { 0, 2, 1 } }, Case { 2, { 0, 1, 2 } } }) {
            CCombinedDesign combination;
            CDesign* a = designOf({ { { 0, 0, 1 } } });
            CDesign* b = designOf({ { { 0, 0, 1 } } });
            CDesign* n = designOf({ { { 0, 0, 1 } } });
            combination.addDesign(a, 0);
            combination.addDesign(b, 0);
            // Translates the case into a real id, since ids are only known once the designs exist.
            // 99999 stands for an id that no element has, and the insertion then falls back to the
            // end.
            const std::int32_t at = c.at == 1 ? a->getId() : (c.at == 2 ? 99999 : c.at);
            combination.addDesign(n, at);
            const std::vector<std::int32_t> all = { a->getId(), b->getId(), n->getId() };
            std::vector<std::int32_t> expected;
            for (int i : c.order)
                expected.push_back(all[static_cast<std::size_t>(i)]);
            EXPECT_EQ(idsOf(combination), expected) << c.at;
            // Insertion does more than link: the element must also be held and know its parent,
            // because removal, splitting and transforming rely on belonging to a combination.
            EXPECT_TRUE(n->isHeld());
            EXPECT_EQ(n->getParent(), &combination);
        }
    }

    TEST_F(CCombinedDesignTest, StreamsLoadAsDesignsOrAsOneNestedCombination)
    {
        // Two plain moves with no boundary between designs, so the stream becomes one leaf without
        // a combination around it.
        UEPI::IDesign* single = load(doc, { 0x01, 0x00, 0x01, 0x00 });
        ASSERT_NE(single, nullptr);
        ASSERT_EQ(idsOf(doc), std::vector<std::int32_t> { single->getId() });
        EXPECT_NE(doc.getFirstElement()->asDesign(), nullptr);

        // Position -1 puts the nested pair in front of the single design, which makes it element 0
        // and moves the single design to index 1.
        UEPI::IDesign* pair = load(doc, kTwoDesigns, -1);
        ASSERT_NE(pair, nullptr);
        CDesignContainer* nested = doc.getFirstElement();
        ASSERT_NE(nested->asCombinedDesign(), nullptr);
        EXPECT_EQ(nested->asIDesign(), pair);
        EXPECT_EQ(nested->asCombinedDesign()->getElementCount(), 2);
        // Two leaves in the nested pair and one beside it, although the chain has just two
        // elements.
        EXPECT_EQ(doc.getDesignCount(), 3);
        EXPECT_EQ(doc.getStitchCount(), pair->getStitchCount() + single->getStitchCount());

        // Walks go depth first through the nested combination.
        EXPECT_EQ(doc.getDesignAt(1), single);
        EXPECT_EQ(doc.findDesign(single->getId()), single);
        EXPECT_EQ(doc.findDesign(12345), nullptr);
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
        doc.createStitchIterator(stitches);
        EXPECT_EQ(stitches->getCount(), doc.getStitchCount());
        // The layer index runs on across the border of the nested combination. There are four
        // layers in all, so 3 is the last valid index and 4 has to give null.
        UEPI::IStopLayer* last = doc.getStopLayerAt(3);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(doc.getStopLayerAt(4), nullptr);
    }

    TEST_F(CCombinedDesignTest, ADesignThatCouldNotBeReadWholeIsHandedBackNotTaken)
    {
        // Long jumps until the position leaves its range; the records after it
        // are counted as missing.
        Bytes far;
        // 260 steps of 127 add up to 33020 on both axes, just past 32767, the top of a signed
        // 16-bit range.
        for (int i = 0; i < 260; ++i)
            far.insert(far.end(), { 0x80, 0x82, 0x7F, 0x7F, 0x00, 0x00 });
        far.insert(far.end(), { 0x01, 0x01, 0x01, 0x01 });
        UEPI::IDesign* design = load(doc, far);
        ASSERT_NE(design, nullptr);
        EXPECT_GT(design->getMissingStitchCount(), 0);
        // The design was returned yet not linked in, which is how the caller can tell a partial
        // load from a complete one.
        EXPECT_EQ(doc.getElementCount(), 0);
        // No combination took this design, so the reference is the test's to give up.
        design->release();
    }

    TEST_F(CCombinedDesignTest, FilesAreChosenByTheirExtensionAndTakeTheirThreadData)
    {
        std::vector<std::uint8_t> inf = { 'i', 'n', 'f', 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1 };
        const Bytes record = { 0, 17, 0, 1, 10, 20, 30, 0, 7, 'B', 'r', 'a', 'n', 'd', 0, 'R', 0 };
        inf.insert(inf.end(), record.begin(), record.end());
        auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(inf.size()));
        std::memcpy(bytes->getData(), inf.data(), inf.size());

        struct Case {
            const char* name;
            bool loads;
        };
        // The comparison ignores case, and the extension has to stand at the very end:
        // "rose.exp.txt" contains ".exp" and is still refused.
        for (const Case& c : { Case { "DESIGN.EXP", true }, Case { "rose.exp", true }, Case { "rose.exp.txt", false },
                 Case { "rose.pdf", false } }) {
            CCombinedDesign top;
            auto* node = new PCC::CCatalogEntry(c.name, nullptr);
            // The test's own reference keeps the node alive through loadDesign; the release after
            // the call gives it up.
            node->addRef();
            // Only this case carries thread data, under parameter id 79, the same id that
            // createColorInformation uses. The parameter receives its own copy of the block,
            // because the original is deleted at the end of the test.
            if (std::strcmp(c.name, "DESIGN.EXP") == 0) {
                auto* info = new PARI::CParameter(79, new PARI::CVariant(new BTI::CByteArray(*bytes)));
                node->setProperty(info);
            }
            const Bytes stream = { 0x01, 0x00, 0x01, 0x00 };
            SERI::CBinaryBufferReader buffer(stream.data(), static_cast<std::int32_t>(stream.size()));
            SERI::CByteStream2Obj reader(&buffer);
            UEPI::IDesign* design = top.loadDesign(reader, node, 0);
            node->release();
            EXPECT_EQ(design != nullptr, c.loads) << c.name;
            EXPECT_EQ(top.getElementCount(), c.loads ? 1 : 0) << c.name;
            // The colour and thread names can only come from the attached block, as the stitch
            // bytes hold moves alone.
            if (std::strcmp(c.name, "DESIGN.EXP") == 0 && design != nullptr) {
                auto* layer = static_cast<CStopLayer*>(top.getStopLayerAt(0));
                EXPECT_EQ(layer->getRed(), 10);
                EXPECT_STREQ(layer->getBrand(), "Brand");
                EXPECT_STREQ(layer->getCode(), "7");
            }
        }
        delete bytes;
    }

    TEST_F(CCombinedDesignTest, EachFormatHasItsReaderByTheNamesEnd)
    {
        using test::Move;
        const test::Moves moves = { { 1, 1 }, { 2, 2 } };
        // A null reader marks a name that must be refused. These names have text behind the
        // extension, lack the dot, or carry the extension twice.
        struct Case {
            const char* name;
            Bytes file;
            const std::type_info* reader;
        } const cases[] = {
            { "DESIGN.DST", test::dstFile(moves), &typeid(CDSTDesign) },
            { "a.pes", test::pesFile(40, { 1 }, moves), &typeid(CPESDesign) },
            { "a.Pec", test::pecFile({ 1 }, moves), &typeid(CPECDesign) },
            { "a.jef", test::jefFile({ 1 }, moves), &typeid(CJEFDesign) },
            { "a.pcs", test::pcsFile({ { 1, 2, 3 } }, { { 1, 1 }, { 2, 2 } }), &typeid(CPCSDesign) },
            { "a.sew", test::sewFile({ 1 }, moves), &typeid(CSEWDesign) },
            { "a.xxx", test::xxxFile({}, moves), &typeid(CXXXDesign) },
            { "a.exp", { 0x01, 0x01, 0x01, 0x01 }, &typeid(CDesign) },
            { "a.dst.dst", test::dstFile(moves), nullptr },
            { "a.dst.txt", test::dstFile(moves), nullptr },
            { "dst", test::dstFile(moves), nullptr },
        };
        for (const Case& c : cases) {
            // The controller is shared by all cases of the test, so old records would spoil the
            // check below that a refused name leaves no trace.
            trace.records.clear();
            CCombinedDesign top;
            auto* node = new PCC::CCatalogEntry(c.name, nullptr);
            node->addRef();
            SERI::CBinaryBufferReader buffer(c.file.data(), static_cast<std::int32_t>(c.file.size()));
            SERI::CByteStream2Obj reader(&buffer);
            UEPI::IDesign* design = top.loadDesign(reader, node, 0);
            node->release();
            if (c.reader == nullptr) {
                EXPECT_EQ(design, nullptr) << c.name;
                EXPECT_EQ(top.getElementCount(), 0) << c.name;
                EXPECT_TRUE(trace.records.empty()) << c.name;
                continue;
            }
            ASSERT_NE(design, nullptr) << c.name;
            // typeid on the dereferenced pointer yields the dynamic type, and the comparison is
            // exact. A reader derived from CDesign would therefore not pass for the plain CDesign
            // expected of the .exp file.
            EXPECT_EQ(typeid(*design), *c.reader) << c.name;
            EXPECT_EQ(top.getElementCount(), 1) << c.name;
            // The check asks for at least the two moves, leaving room for points that a format
            // adds itself.
            EXPECT_GE(design->getStitchCount(), 2) << c.name;
        }
    }

    // Reads the same bytes with the reader directly, without a file name or a combination. This
    // gives an independent number to hold against the one in the warning.
    template <class TReader> std::int32_t pointsReadBy(const Bytes& bytes)
    {
        return test::readDesign<TReader>(bytes)->getStitchCount();
    }

    // The number a cut-file warning gives, or -1 without one.
    std::int32_t cutCountTraced(const TCSI::CTestTraceController& trace, const std::string& name)
    {
        // The file name is part of the searched text, so a warning about some other file does not
        // match. atoi then reads the digits behind it and stops at the first other character.
        const std::string mark = name + " ends before its end record: ";
        for (const std::string& record : trace.records) {
            const std::size_t at = record.find(mark);
            if (at != std::string::npos)
                return std::atoi(record.c_str() + at + mark.size());
        }
        return -1;
    }

    TEST_F(CCombinedDesignTest, ACutFileLoadsWhatItHoldsAndSaysSo)
    {
        using test::Move;
        const test::Moves moves = { { 10, 5 }, { 30, 0, Move::eJump }, { 0, 0, Move::eColour }, { -4, 7 }, { 2, 2 } };
        struct Case {
            const char* name;
            Bytes file;
            // Shorter files are refused for their missing mark or header
            // with a warning of their own.
            std::size_t readFrom;
            // A plain function pointer lets the table choose a reader type per row, as each
            // instantiation of the template has the same signature.
            std::int32_t (*pointsRead)(const Bytes&);
        } const cases[] = {
            { "DESIGN.DST", test::dstFile(moves), 0, pointsReadBy<CDSTDesign> },
            { "design.jef", test::jefFile({ 1, 2 }, moves), 0, pointsReadBy<CJEFDesign> },
            { "design.sew", test::sewFile({ 1, 2 }, moves), 0, pointsReadBy<CSEWDesign> },
            { "design.pec", test::pecFile({ 1, 2 }, moves), 4, pointsReadBy<CPECDesign> },
            { "design.pes", test::pesFile(40, { 1, 2 }, moves), 4, pointsReadBy<CPESDesign> },
            { "design.pcs", test::pcsFile({ { 1, 2, 3 } }, { { 1, 1 }, { 9, 4 }, { 2, 2, 0x01 }, { 5, 5 } }), 0,
                pointsReadBy<CPCSDesign> },
        };
        for (const Case& c : cases) {
            // The loop covers each possible cut from an empty file up to the whole one. The last
            // round is the counter-check: an uncut file must load without a single record.
            for (std::size_t size = 0; size <= c.file.size(); ++size) {
                const std::string what = std::string(c.name) + " cut to " + std::to_string(size);
                trace.records.clear();
                // The copy holds exactly the bytes before the cut, so the remainder of the file is
                // not lying behind the buffer.
                const Bytes file(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(size));
                CCombinedDesign top;
                auto* node = new PCC::CCatalogEntry(c.name, nullptr);
                node->addRef();
                // data() of an empty vector may be null. This byte supplies a valid address for
                // the cut to 0, where the length passed is 0 and the byte itself does not count.
                static const std::uint8_t kNone = 0;
                SERI::CBinaryBufferReader buffer(
                    file.empty() ? &kNone : file.data(), static_cast<std::int32_t>(file.size()));
                SERI::CByteStream2Obj reader(&buffer);
                UEPI::IDesign* design = top.loadDesign(reader, node, 0);
                node->release();
                // A cut file is reported, not refused, so even the empty one must give a design.
                ASSERT_NE(design, nullptr) << what;
                if (size == c.file.size()) {
                    EXPECT_TRUE(trace.records.empty()) << what;
                    continue;
                }
                // Below this size the warning has another text without a point count, so only its
                // presence can be checked.
                if (size < c.readFrom) {
                    EXPECT_FALSE(trace.records.empty()) << what;
                    continue;
                }
                EXPECT_EQ(cutCountTraced(trace, c.name), c.pointsRead(file)) << what;
            }
        }
    }

    // An EXP stream may end without its end token; only a stream stopping
    // inside a record or a control sequence is cut.
    TEST_F(CCombinedDesignTest, AnExpFileWithoutEndTokenLoadsQuietlyAndOneCutInsideARecordSaysSo)
    {
        // The bytes stop without the closing 0x80 0x81. At full length the last pair 0x01 0x01 is
        // complete and nothing is reported; one byte less leaves half a pair, which counts as cut
        // inside a record.
        const Bytes whole = { 0x0A, 0x00, 0x80, 0x02, 0x20, 0x20, 0x05, 0x05, 0x80, 0x01, 0x03, 0x03, 0x01, 0x01 };
        for (const std::size_t size : { whole.size(), whole.size() - 1 }) {
            trace.records.clear();
            const Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            CCombinedDesign top;
            auto* node = new PCC::CCatalogEntry("design.exp", nullptr);
            node->addRef();
            SERI::CBinaryBufferReader buffer(file.data(), static_cast<std::int32_t>(file.size()));
            SERI::CByteStream2Obj reader(&buffer);
            UEPI::IDesign* design = top.loadDesign(reader, node, 0);
            node->release();
            ASSERT_NE(design, nullptr) << size;
            if (size == whole.size()) {
                EXPECT_TRUE(trace.records.empty()) << size;
                EXPECT_EQ(design->getStitchCount(), pointsReadBy<CDesign>(whole));
            } else {
                // The half record adds no point, and the warning has to give the number of points
                // read up to there.
                EXPECT_EQ(cutCountTraced(trace, "design.exp"), pointsReadBy<CDesign>(file)) << size;
            }
        }
    }

    TEST_F(CCombinedDesignTest, AnEmptyReadDesignIsStillAdded)
    {
        CCombinedDesign top;
        auto* node = new PCC::CCatalogEntry("nomark.pec", nullptr);
        node->addRef();
        const Bytes file = { 'n', 'o', 'n', 'e' };
        SERI::CBinaryBufferReader buffer(file.data(), static_cast<std::int32_t>(file.size()));
        SERI::CByteStream2Obj reader(&buffer);
        UEPI::IDesign* design = top.loadDesign(reader, node, 0);
        node->release();
        ASSERT_NE(design, nullptr);
        // Being empty is no reason to leave a design out. Only missing stitches, as in the test
        // with the long jumps, keep it from being added.
        EXPECT_EQ(top.getElementCount(), 1);
        EXPECT_EQ(design->getStitchCount(), 0);
        // An empty design draws and writes as nothing.
        EXPECT_EQ(written(top), (Bytes { 0x80, 0x81 }));
    }

    TEST_F(CCombinedDesignTest, EachStitchTypeIsWrittenAsItsRecord)
    {
        // Records hold the difference to the previous point, so the first point at 0, 0 writes
        // nothing and { 1, 2, 0 } becomes 0x01 0x02. The second layer opens with 0x80 0x01 and the
        // move from 7, 3 to 9, 3, which is 0x02 0x00; its opening jump gets no jump record of its
        // own.
        add({ { { 0, 0, 1 }, { 1, 2, 0 }, { 3, 2, 1 }, { 3, 2, 4 }, { 4, 2, 5 }, { 4, 2, 6 }, { 5, 3, 7 }, { 6, 3, 8 },
                  { 7, 3, 9 } },
            { { 9, 3, 1 }, { 10, 3, 0 } } });
        EXPECT_EQ(written(doc),
            (Bytes { 0x01, 0x02, 0x80, 0x02, 0x02, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00, 0x80, 0x80, 0x20, 0x00,
                0x80, 0xA1, 0x01, 0x01, 0x80, 0xA0, 0x01, 0x00, 0x80, 0x02, 0x01, 0x00, 0x80, 0x01, 0x02, 0x00, 0x01,
                0x00, 0x80, 0x81 }));
    }

    TEST_F(CCombinedDesignTest, AMoveOfMinus128IsWrittenAsTwoHalves)
    {
        // Types 0, 5 and 7 split; a jump keeps its delta, which its reader
        // takes without the control test.
        add({ { { 0, 0, 1 }, { -128, 0, 0 }, { -256, -1, 5 }, { -384, 2, 7 }, { -512, 2, 1 }, { -511, 2, 0 } } });
        // As a signed byte -128 is 0x80, the byte that opens a control sequence, so a plain record
        // starting with it would be misread. Two halves of -64 give 0xC0 twice. An odd remainder
        // goes to one half: the move of 3 in y at type 7 is written as 1 and then 2.
        const Bytes bytes = written(doc);
        EXPECT_EQ(bytes,
            (Bytes { 0xC0, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0xC0, 0xFF, 0x80, 0xA1, 0xC0, 0x01, 0x80, 0xA1, 0xC0, 0x02,
                0x80, 0x02, 0x80, 0x00, 0x01, 0x00, 0x80, 0x81 }));
        // Read back, each half is a point of its own.
        CCombinedDesign again;
        // The stream holds no design boundary, so element 0 is a leaf and the cast succeeds. Type
        // 5 comes back as 0, because it is written as a plain move.
        load(again, bytes);
        auto* design = dynamic_cast<CDesign*>(again.getDesignAt(0));
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(layersOf(*design),
            (Layers { { { 0, 0, 0 }, { -64, 0, 0 }, { -128, 0, 0 }, { -192, 0, 0 }, { -256, -1, 0 }, { -320, 0, 7 },
                { -384, 2, 7 }, { -512, 2, 1 }, { -511, 2, 0 } } }));
    }

    // The nesting itself is not kept. A pair beside a single design is written as one run of three
    // designs and comes back as one nested combination of three, so the comparison goes leaf by
    // leaf.
    TEST_F(CCombinedDesignTest, AWrittenCombinationReadsBackEqual)
    {
        load(doc, kTwoDesigns);
        load(doc, { 0x80, 0x02, 0x30, 0x00, 0x02, 0x02, 0x03, 0x03 });
        ASSERT_EQ(doc.getDesignCount(), 3);
        const Bytes bytes = written(doc);
        ASSERT_GE(bytes.size(), 2U);
        EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes { 0x80, 0x81 }));

        CCombinedDesign again;
        load(again, bytes);
        ASSERT_EQ(again.getDesignCount(), 3);
        for (std::int32_t i = 0; i < 3; ++i) {
            // Finds leaf i in the original structure: 0 and 1 lie inside the nested pair, 2 is the
            // second direct element. In the copy all three share one parent, so i serves as the
            // index directly.
            auto* before = dynamic_cast<CDesign*>(doc.getDesignAt(0)->getDesignCount() == 2 && i < 2
                    ? static_cast<CCombinedDesign*>(doc.getDesignAt(0))->getDesignAt(i)
                    : doc.getDesignAt(1));
            auto* after = dynamic_cast<CDesign*>(static_cast<CCombinedDesign*>(again.getDesignAt(0))->getDesignAt(i));
            ASSERT_NE(before, nullptr);
            ASSERT_NE(after, nullptr);
            Layers expected = layersOf(*before);
            // The move to a design that starts elsewhere stays with the design before it.
            if (i == 1)
                expected.back().push_back({ 0, 0, 1 });
            EXPECT_EQ(layersOf(*after), expected) << i;
        }
    }

    TEST_F(CCombinedDesignTest, ColourInformationCoversTheLayersOfEveryElement)
    {
        CDesign* a = add({ { { 0, 0, 1 }, { 1, 0, 0 } }, { { 1, 0, 1 }, { 2, 0, 0 } } });
        CDesign* b = add({ { { 2, 0, 1 }, { 3, 0, 0 } } });
        const char* brands[] = { "Isacord 40", "Madeira", "Sulky" };
        // Red values of 0, 10 and 20 with different brands and codes keep the threads apart, so
        // layers stored in the wrong order would be noticed. The index runs over both designs, two
        // layers in the first and one in the second.
        for (std::int32_t i = 0; i < 3; ++i) {
            auto* layer = static_cast<CStopLayer*>(doc.getStopLayerAt(i));
            layer->setRed(static_cast<std::uint8_t>(10 * i));
            layer->setBrand(brands[i]);
            layer->setCode(std::to_string(100 + i).c_str());
            layer->setColorName("Red");
        }
        PARI::CParameter* info = doc.createColorInformation();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getId(), 79);
        // The one reference belongs to the caller and is released at the end of the test.
        EXPECT_EQ(info->getReferenceCount(), 1);
        const BTI::CByteArray& block = info->getValue(PARI::LAYER_TEMP)->getByteArray();
        // The sum is 80 bytes. The bracket holds the lengths of the three brand names, so the
        // block grows with its texts and has no fixed record size.
        EXPECT_EQ(block.getLength(), 16U + 3 * 9 + (10 + 7 + 5) + 3 * 3 + 3 * 2);

        CDesign copy;
        // The thread data is laid over layers that already exist, so the copy first gets three
        // empty ones, as many as the block describes.
        for (int i = 0; i < 3; ++i)
            copy.appendLayer(new CStopLayer);
        ASSERT_TRUE(copy.setupThreadDataFromINFData(block.getData(), block.getLength()));
        for (std::int32_t i = 0; i < 3; ++i) {
            auto* layer = copy.getLayerAt(i);
            auto* original = static_cast<CStopLayer*>(doc.getStopLayerAt(i));
            EXPECT_TRUE(layer->hasSameThread(original)) << i;
            EXPECT_STREQ(layer->getColorName(), "Red");
        }
        info->release();
        (void)a;
        (void)b;
    }

    TEST_F(CCombinedDesignTest, GroupingMovingSplittingAndRemovingElements)
    {
        CDesign* a = add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        CDesign* b = add({ { { 1, 0, 1 }, { 2, 0, 0 } } });
        CDesign* c = add({ { { 2, 0, 1 }, { 3, 0, 0 } } });
        // A single element makes no group, so the result is null and the chain is left alone.
        EXPECT_EQ(doc.groupDesigns(a->getId(), 1), nullptr);
        // c is the last element, so there is no second one to go with it.
        EXPECT_FALSE(doc.canGroupDesigns(c->getId(), 2));
        EXPECT_TRUE(doc.canGroupDesigns(a->getId(), 2));

        UEPI::IDesign* group = doc.groupDesigns(a->getId(), 2);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(idsOf(doc), (std::vector<std::int32_t> { group->getId(), c->getId() }));
        EXPECT_EQ(a->getParent()->asIDesign(), group);
        // A colour stop lies between two layers. The group has two of them, while c has a single
        // layer and hence no stop.
        EXPECT_TRUE(doc.hasStops(group->getId()));
        EXPECT_FALSE(doc.hasStops(c->getId()));

        // splitDesign takes the id by reference and overwrites it, so it needs a variable of its
        // own.
        std::int32_t id = group->getId();
        EXPECT_EQ(doc.splitDesign(id), 2);
        // The group stood first, so there is no element in front of it to name.
        EXPECT_EQ(id, 0);
        EXPECT_EQ(idsOf(doc), (std::vector<std::int32_t> { a->getId(), b->getId(), c->getId() }));
        EXPECT_EQ(b->getParent(), &doc);

        // Moving b up gives b, a, c. Moving c down fails because it is last, and moving a down
        // gives b, c, a.
        EXPECT_TRUE(doc.moveDesign(b->getId(), true));
        EXPECT_FALSE(doc.moveDesign(c->getId(), false));
        EXPECT_TRUE(doc.moveDesign(a->getId(), false));
        EXPECT_EQ(idsOf(doc), (std::vector<std::int32_t> { b->getId(), c->getId(), a->getId() }));

        // A reference held elsewhere keeps a removed element alive.
        a->addRef();
        EXPECT_TRUE(doc.removeDesign(a->getId()));
        // The second call finds the id no longer in the chain. The design object still exists, but
        // only through the extra reference.
        EXPECT_FALSE(doc.removeDesign(a->getId()));
        EXPECT_EQ(idsOf(doc), (std::vector<std::int32_t> { b->getId(), c->getId() }));
        EXPECT_EQ(a->getParent(), nullptr);
        // Gives up the reference taken before the removal; the combination has already dropped its
        // own.
        a->release();
    }

    TEST_F(CCombinedDesignTest, GroupingTakesCountElementsOrAllTheRestFromItsStart)
    {
        CDesign* a = add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        CDesign* b = add({ { { 1, 0, 1 }, { 2, 0, 0 } } });
        CDesign* c = add({ { { 2, 0, 1 }, { 3, 0, 0 } } });
        CDesign* d = add({ { { 3, 0, 1 }, { 4, 0, 0 } } });
        // The ids are kept by grouping and splitting alike, so one list serves as the expectation
        // in all cases.
        const std::vector<std::int32_t> all { a->getId(), b->getId(), c->getId(), d->getId() };
        struct Case {
            std::int32_t start, count;
            std::size_t before, taken; // elements left before the group, elements it takes
        };
        // The combination's own id starts at the first element; a count
        // below 1, or beyond the end, takes all the rest.
        const Case cases[] = { { doc.getId(), 2, 0, 2 }, { b->getId(), 0, 1, 3 }, { b->getId(), -3, 1, 3 },
            { b->getId(), 9, 1, 3 }, { c->getId(), 2, 2, 2 } };
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "start " << k.start << ", count " << k.count);
            UEPI::IDesign* group = doc.groupDesigns(k.start, k.count);
            ASSERT_NE(group, nullptr);
            // The expected outer chain is the untouched front, the group in place of the elements
            // it took, and the untouched rest. For start b with count 0 that is a and the group,
            // with nothing behind.
            std::vector<std::int32_t> outer(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k.before));
            outer.push_back(group->getId());
            outer.insert(outer.end(), all.begin() + static_cast<std::ptrdiff_t>(k.before + k.taken), all.end());
            EXPECT_EQ(idsOf(doc), outer);
            CCombinedDesign* nested = nullptr;
            // The group is looked up in the chain by its id instead of being cast, which also
            // proves that it is linked in as a combination.
            for (CDesignContainer* e = doc.getFirstElement(); e != nullptr; e = e->getNextElement())
                if (e->getContainerId() == group->getId())
                    nested = e->asCombinedDesign();
            ASSERT_NE(nested, nullptr);
            EXPECT_EQ(idsOf(*nested),
                std::vector<std::int32_t>(all.begin() + static_cast<std::ptrdiff_t>(k.before),
                    all.begin() + static_cast<std::ptrdiff_t>(k.before + k.taken)));
            EXPECT_EQ(nested->getParent(), &doc);
            // Splitting restores the four elements in their old order, which the next case starts
            // from. The assertion therefore ends the test when the number of pieces is wrong.
            std::int32_t id = group->getId();
            ASSERT_EQ(doc.splitDesign(id), static_cast<std::int32_t>(k.taken));
            EXPECT_EQ(idsOf(doc), all);
        }
        // Nothing to group from the last element or from one that is not there.
        EXPECT_EQ(doc.groupDesigns(d->getId(), 2), nullptr);
        EXPECT_EQ(doc.groupDesigns(d->getId() + 100, 2), nullptr);
        EXPECT_EQ(idsOf(doc), all);
    }

    TEST_F(CCombinedDesignTest, TurningOneDesignUndoesThePreparationOfItsNeighboursToo)
    {
        // b's chain starts with a bridge from where a ends and the long
        // move from there split into steps.
        CDesign* a = add({ { { 0, 0, 1 }, { 10, 0, 0 } } });
        CDesign* b = add({ { { 1000, 0, 1 }, { 1010, 0, 0 } } });
        doc.prepareStitches();
        // Walks the coordinate chain of the first layer itself, so points inserted by the
        // preparation are counted as well.
        auto count = [](CDesign* design) {
            std::int32_t n = 0;
            for (CStitchCoord* c = design->getFirstStopLayer()->getFirstCoord(); c != nullptr; c = c->getNextCoord())
                ++n;
            return n;
        };
        // Guards the test: if the preparation had inserted nothing, the count of 2 expected later
        // would hold without any undoing.
        ASSERT_GT(count(b), 2);
        UEPI::CTransformation turn;
        // The turn is about the middle of a, so its end leaves x = 10. Points in b that lead from
        // the old end would then start at the wrong place, although b itself is not transformed.
        turn.rotate(5, 0, 90.0);
        a->transform(turn);
        EXPECT_EQ(count(b), 2) << "no bridge left at where a ended";
        EXPECT_EQ(count(a), 2);
        // The design that starts with the bridge loses it too.
        doc.prepareStitches();
        // Prepares once more, since the first turn removed the inserted points. The same check is
        // then made with b as the design being turned.
        ASSERT_GT(count(b), 2);
        turn.rotate(1005, 0, 90.0);
        b->transform(turn);
        EXPECT_EQ(count(b), 2);
    }

    TEST_F(CCombinedDesignTest, SplittingCutsAtTrimsOrIntoLayers)
    {
        // One layer with trims at the third and fifth point. A trim ends its piece, so the six
        // points fall into groups of 3, 2 and 1.
        CDesign* cut = add({ { { 0, 0, 1 }, { 1, 0, 0 }, { 2, 0, 4 }, { 3, 0, 0 }, { 4, 0, 5 }, { 5, 0, 0 } } });
        CDesign* layered = add({ { { 0, 0, 1 }, { 1, 0, 0 } }, { { 1, 0, 1 }, { 2, 0, 0 } } });
        CDesign* plain = add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        layered->setName("Leaf");
        auto* cutLayer = static_cast<CStopLayer*>(cut->getFirstStopLayer());
        cutLayer->setRed(200);
        cutLayer->setBlue(30);

        std::int32_t id = plain->getId();
        // One layer without a trim offers no place to cut. The call returns 0 and still moves id
        // to the element in front, which is layered.
        EXPECT_EQ(doc.splitDesign(id), 0);
        EXPECT_EQ(id, layered->getId());

        id = cut->getId();
        EXPECT_EQ(doc.splitDesign(id), 3);
        // One of three elements is replaced by its three pieces, which makes five.
        ASSERT_EQ(doc.getElementCount(), 5);
        auto piece = [&](std::int32_t i) { return layersOf(*static_cast<CDesign*>(doc.getDesignAt(i))); };
        // The trim point stays as the last point of its piece but turns into a plain stitch, so
        // type 4 at 2, 0 reads 0 here.
        EXPECT_EQ(piece(0), (Layers { { { 0, 0, 1 }, { 1, 0, 0 }, { 2, 0, 0 } } }));
        EXPECT_EQ(piece(1), (Layers { { { 3, 0, 0 }, { 4, 0, 0 } } }));
        EXPECT_EQ(piece(2), (Layers { { { 5, 0, 0 } } }));
        // Every piece keeps the thread of the layer it was cut from.
        for (std::int32_t i = 0; i < 3; ++i) {
            const auto* layer = static_cast<CDesign*>(doc.getDesignAt(i))->getFirstStopLayer();
            EXPECT_EQ(layer->getRed(), 200) << i;
            EXPECT_EQ(layer->getBlue(), 30) << i;
        }

        id = layered->getId();
        EXPECT_EQ(doc.splitDesign(id), 2);
        ASSERT_EQ(doc.getElementCount(), 6);
        // The three pieces of the first design stand in front, so the two layers are found at 3
        // and 4. Unlike the pieces cut at trims, each begins with the jump its layer already had.
        EXPECT_EQ(piece(3), (Layers { { { 0, 0, 1 }, { 1, 0, 0 } } }));
        EXPECT_EQ(piece(4), (Layers { { { 1, 0, 1 }, { 2, 0, 0 } } }));
        // The name of the split design passes on to its pieces.
        EXPECT_STREQ(doc.getDesignAt(4)->getName(), "Leaf");
    }

    TEST_F(CCombinedDesignTest, FlattenAndMergeJoinTheLayers)
    {
        CDesign* a = add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        CDesign* b = add({ { { 5, 0, 1 }, { 6, 0, 0 } }, { { 6, 0, 1 }, { 7, 0, 0 } } });
        // The index counts through both designs: 0 is the layer of a, 1 and 2 are those of b.
        static_cast<CStopLayer*>(doc.getStopLayerAt(2))->setRed(200);
        // A design cannot be merged into itself.
        EXPECT_FALSE(doc.mergeDesigns(a->getId(), a->getId(), false));
        EXPECT_TRUE(doc.mergeDesigns(a->getId(), b->getId(), false));
        EXPECT_EQ(doc.getElementCount(), 1);
        // Without appended layers a keeps its single layer, which grows by a jump to the start of
        // b and then the points of b's first layer. That is why the jump to 5, 0 appears twice.
        EXPECT_EQ(layersOf(*a), (Layers { { { 0, 0, 1 }, { 1, 0, 0 }, { 5, 0, 1 }, { 5, 0, 1 }, { 6, 0, 0 } } }));

        CDesign* c = add({ { { 7, 0, 1 }, { 8, 0, 0 } }, { { 8, 0, 1 }, { 9, 0, 0 } } });
        // After the merge a has one layer, so index 2 is now the second layer of c. Its different
        // red keeps it from being joined with the layer before it.
        static_cast<CStopLayer*>(doc.getStopLayerAt(2))->setRed(200);
        doc.groupDesigns(c->getId(), 0);
        UEPI::IDesign* flat = doc.flatten();
        // The first design absorbs the others and stays in the chain, so the returned pointer is a
        // itself and not a new design.
        ASSERT_EQ(flat, a);
        EXPECT_EQ(doc.getElementCount(), 1);
        // The first two layers share their thread: the boundary stitch becomes a trim.
        const Layers layers = layersOf(*a);
        // Three layers go in: one from a and two from c. The layer of a and the first of c have
        // the same thread and become one, which leaves two. Index 4 is the last point that a had
        // before.
        ASSERT_EQ(layers.size(), 2U);
        EXPECT_EQ(layers[0][4], (Point { 6, 0, 5 }));
        EXPECT_EQ(layers[1].back(), (Point { 9, 0, 0 }));
    }

    TEST_F(CCombinedDesignTest, CloningNeedsTheFreePoints)
    {
        load(doc, kTwoDesigns);
        add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        // The document's own id clones all of it into itself. Afterwards the document holds each
        // point twice, so the copy is compared with half the count.
        UEPI::IDesign* copy = doc.cloneDesign(doc.getId(), 0);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->getId(), doc.getId());
        EXPECT_EQ(copy->getStitchCount(), doc.getStitchCount() / 2);
        EXPECT_EQ(copy->getDesignCount(), 3);

        // The used amount leaves a tenth of the heap, 5017600 bytes, plus 26 * 4 bytes. The tenth
        // does not count as free, so at 26 bytes a point there is room for exactly four.
        CStitchCoordPool::getInstance().setHeapFigures([](std::uint32_t& heap, std::uint32_t& inUse) {
            heap = 50176000;
            inUse = 50176000 - 5017600 - 26 * 4;
        });
        // Cloning is refused as a whole when the points do not fit; there is no partial copy.
        EXPECT_EQ(doc.clone(true), nullptr);
        // The warning gives the shortfall: all points of the document less the four that would
        // fit.
        const std::int32_t missing = doc.getStitchCount() - 4;
        EXPECT_TRUE(traced("Could not clone CombinedDesign " + std::to_string(doc.getId()) + ". "
            + std::to_string(missing) + " stitches missing"));
    }

    TEST_F(CCombinedDesignTest, SvgPreviewDrawsLinesAndTrims)
    {
        // The extent is 1000 by 800 in tenths of a millimetre. The output turns y around, as SVG
        // counts downwards: 100, 800 becomes 100,0 and 1000, 0 becomes 1000,800.
        add({ { { 0, 0, 1 }, { 100, 800, 0 }, { 1000, 0, 0 }, { 500, 400, 4 }, { 600, 400, 0 } } });
        std::string out;
        {
            SERI::CBinaryBufferWriter buffer(out);
            SERI::CObj2ByteStream stream(&buffer);
            // Left empty, so there is no outline to draw and no polygon may appear.
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> outline;
            EXPECT_TRUE(doc.writeSvg(stream, outline));
            stream.flush();
        }
        EXPECT_NE(out.find("width=\"100mm\" height=\"80mm\" viewBox=\"0 0 1000 800\""), std::string::npos) << out;
        EXPECT_EQ(out.find("<polygon"), std::string::npos);
        EXPECT_NE(out.find("<polyline points=\"\r\n100,0 1000,800 500,400 \" style=\"fill:none;stroke: rgb(0,0,0)"),
            std::string::npos)
            << out;
        // The trim at 500, 400 ends the first line and gets a circle, and the stitch after it
        // opens a line of its own.
        EXPECT_NE(out.find("<polyline points=\"\r\n600,400 \""), std::string::npos) << out;
        EXPECT_NE(out.find("<circle cx=\"500\" cy=\"400\" r=\"5\""), std::string::npos) << out;
        // The closing text is twelve characters long, counting the carriage return and line feed.
        EXPECT_EQ(out.substr(out.size() - 12), "</g>\r\n</svg>");
    }

    TEST_F(CCombinedDesignTest, SvgPreviewIsTheGoldenText)
    {
        // Two designs, a trim of each kind, a jump inside a line, an outline
        // that widens the extent.
        add({ { { 0, 0, 1 }, { 10, 20, 0 }, { 30, 20, 0 }, { 40, 60, 5 }, { 50, 60, 0 } },
            { { 50, 60, 1 }, { 70, 10, 0 }, { 90, 10, 1 }, { 100, 30, 0 } } });
        add({ { { 100, 30, 1 }, { 120, 40, 4 }, { 130, 50, 0 } } });
        const std::uint8_t colours[3][3] = { { 200, 10, 20 }, { 0, 128, 255 }, { 7, 8, 9 } };
        // Gives each layer its own colour, so a line drawn with the thread of a neighbouring layer
        // would differ from the stored text.
        for (std::int32_t i = 0; i < 3; ++i) {
            auto* layer = static_cast<CStopLayer*>(doc.getStopLayerAt(i));
            layer->setRed(colours[i][0]);
            layer->setGreen(colours[i][1]);
            layer->setBlue(colours[i][2]);
        }
        auto* outline = new UEPI::CSimpleStitchIterator;
        // The stitches span 0 to 130 in x and 0 to 60 in y. The outline reaches from -5 to 150 and
        // from -5 to 80, so it pushes out all four sides and gives an extent of 155 by 85.
        outline->addStitch(-5, -5, 0);
        outline->addStitch(150, -5, 0);
        outline->addStitch(150, 80, 0);
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> access;
        access.assign(outline);
        std::string out;
        {
            SERI::CBinaryBufferWriter buffer(out);
            SERI::CObj2ByteStream stream(&buffer);
            EXPECT_TRUE(doc.writeSvg(stream, access));
            stream.flush();
        }
        // Binary mode keeps the carriage returns of the stored text, which the writer emits too,
        // on platforms that would otherwise convert line ends.
        std::ifstream golden(ZEL_EMBROIDERY_GOLDEN_DIR "/preview.svg", std::ios::binary);
        // Stops here when the file cannot be opened, since the comparison would otherwise run
        // against an empty text and hide the cause.
        ASSERT_TRUE(golden.good());
        std::stringstream expected;
        expected << golden.rdbuf();
        EXPECT_EQ(out, expected.str());
    }

    TEST_F(CCombinedDesignTest, RecalculationWithNothingToDoReportsDoneAtOnce)
    {
        // Collects the answers in a list instead of one flag, so that a missing or a repeated call
        // of onDone fails the test as well.
        struct CDone : UEPI::IUepProgressCB {
            void onDone(bool ok) override { answers.push_back(ok); }
            std::vector<bool> answers;
        } done;
        add({ { { 0, 0, 1 }, { 1, 0, 0 } } });
        EXPECT_FALSE(doc.needsRecalculation());
        // Null means there is no running work that could be stopped. The answer is checked
        // straight after the call, so it has to arrive before recalculate returns.
        EXPECT_EQ(doc.recalculate(&done), nullptr);
        EXPECT_EQ(done.answers, std::vector<bool> { true });
    }

} // namespace
} // namespace UEPExp
