/*
 * Tests the property stream from its bytes up to whole element trees. The first tests push images
 * through writeTo and readFrom in memory, with intact and damaged data; the next ones edit the
 * image and carry it from one tree to another through a packer, directly or by way of
 * CResetSingleSetting. The last test covers the argument list on its own. Failures are judged by
 * the returned state and by the trace records that the fixture collects.
 */
#include "usp/usp/cpropertystream.h"

#include "parameters/pari/paramids.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/testing/usptestsupport.h"
#include "frame/mmu/crcptr.h"
#include "usp/usp/cargumentlist.h"
#include "usp/usp/cresetsinglesetting.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/iuspmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace USP::test {
namespace {

    class CPropertyStreamTest : public CUspTest {
    protected:
        static std::string written(CPropertyStream& stream)
        {
            std::string bytes;
            {
                // The inner scope ends the streamer, then the writer, before the bytes are
                // returned.
                SERI::CBinaryBufferWriter writer(bytes);
                SERI::CObj2ByteStream streamer(&writer);
                stream.writeTo(streamer);
            }
            return bytes;
        }
        // Whether the read ended in good state.
        static bool readBack(const std::string& bytes, CPropertyStream& stream)
        {
            SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            SERI::CByteStream2Obj streamer(&reader);
            stream.readFrom(streamer);
            return streamer.isGood();
        }
        // Searches every record collected so far in the test for a part of its text, so the cases
        // need not spell out the method name in front.
        bool tracedError(const std::string& text) const
        {
            for (const std::string& record : trace.records)
                if (record.find(text) != std::string::npos)
                    return true;
            return false;
        }
    };

    TEST_F(CPropertyStreamTest, AWrittenImageReadsBackWholeAcrossBlocks)
    {
        // The sizes sit around the block size of 512: 7 stays below one block, 512 fills one
        // exactly, and 1300 needs two full blocks and a rest of 276.
        for (std::size_t size : { std::size_t { 7 }, std::size_t { 512 }, std::size_t { 1300 } }) {
            CPropertyStream stream;
            std::string image(size, '\0');
            // Because 7 is odd, the bytes run through all 256 values, so the larger images contain
            // zeros and bytes above 127; an image treated as text would not survive.
            for (std::size_t i = 0; i < size; ++i)
                image[i] = static_cast<char>(i * 7);
            stream.setImage(image);
            CPropertyStream back;
            EXPECT_TRUE(readBack(written(stream), back)) << size;
            EXPECT_EQ(back.getImage(), image) << size;
            EXPECT_EQ(back.getLength(), size);
        }
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CPropertyStreamTest, ADamagedLengthFailsTheReadWithAnErrorAndNoAssertion)
    {
        CPropertyStream stream;
        stream.setImage(std::string(600, 'a'));
        const std::string whole = written(stream);
        // The first four bytes are the stored length. Cutting after 4 + 100 keeps the length 600
        // but only 100 bytes of the image. Four 0xff bytes give 4294967295 in either byte order,
        // far above the cap of 1048576.
        struct {
            const char* name;
            std::string bytes;
            const char* trace;
        } const cases[] = {
            { "truncated", whole.substr(0, 4 + 100), "the stream ends after 100 of 600 bytes" },
            { "zero length", std::string(4, '\0'), "stored length out of range: 0" },
            { "all ones", std::string(4, '\xff') + "abc", "stored length out of range: 4294967295" },
        };
        for (const auto& c : cases) {
            CPropertyStream back;
            EXPECT_FALSE(readBack(c.bytes, back)) << c.name;
            EXPECT_TRUE(tracedError(c.trace)) << c.name;
            // Only the truncated case takes any bytes, the 100 it has. The two bad lengths return
            // before the first block, which leaves the image empty.
            EXPECT_LE(back.getImage().size(), 100U) << c.name;
        }
        EXPECT_TRUE(trace.assertions.empty());
    }

    TEST_F(CPropertyStreamTest, ChangeLayerOnAnEmptyOrBrokenImageFailsAndChangesNothing)
    {
        CPropertyStream stream;
        // An empty image is refused before a reader is even set up.
        EXPECT_FALSE(stream.changeLayer(PARI::LAYER_USER));
        EXPECT_TRUE(stream.getImage().empty());
        stream.setImage("broken");
        // Here the reading itself fails, so changeLayer returns before it writes and the six bytes
        // stay as they were.
        EXPECT_FALSE(stream.changeLayer(PARI::LAYER_USER));
        EXPECT_EQ(stream.getImage(), "broken");
    }

    TEST_F(CPropertyStreamTest, ALayerRefreshedFromAPackerGoesBackIntoAnotherTreeAndMovesLayers)
    {
        CUniversalSewingProcessor facade;
        IUspManager& root = *facade.getRoot();
        RcElementPtr tree = makeCombination(*root.getElementFactory(), { { 0.0F, 0.5F } });
        tree->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 1).get());
        // Temp gets 3 while the parameter was made with 1, so the value found at the end tells
        // which layer was written into the image.
        tree->getChildByNumber(0)->getProperty(PARI::SEW_SKIP_STITCHES_COUNT)->setTempInt(3);
        std::unique_ptr<CElementTreePacker> packer(root.createElementTreePacker());
        packer->setCombination(tree);
        CPropertyStream stream;
        stream.refresh(*packer, PARI::LAYER_TEMP);
        ASSERT_FALSE(stream.getImage().empty());
        // The image is layer-free: handed over as User it lands in User.
        RcElementPtr other = makeCombination(*root.getElementFactory(), { { 0.0F, 0.5F } });
        // This tree also starts from 1, so a 3 in it can only have come through the image.
        other->getChildByNumber(0)->addPropertyParameter(intParameter(PARI::SEW_SKIP_STITCHES_COUNT, 1).get());
        // The same packer now serves the second tree. The stream holds its own bytes and needs
        // nothing more from the first.
        packer->setCombination(other);
        // Unpacks and repacks the image through the User layer; the 3 must come out unchanged.
        EXPECT_TRUE(stream.changeLayer(PARI::LAYER_USER));
        EXPECT_TRUE(stream.handOver(*packer, PARI::LAYER_USER));
        const PARI::CParameterPtr taken = other->getChildByNumber(0)->getProperty(PARI::SEW_SKIP_STITCHES_COUNT);
        ASSERT_TRUE(taken);
        ASSERT_NE(taken->getValue(PARI::LAYER_USER, false), nullptr);
        EXPECT_EQ(taken->getValue(PARI::LAYER_USER, false)->getInt(), 3);
        packer->clear();
    }

    TEST_F(CPropertyStreamTest, TheResetOfOneSettingDropsItFromEverySetOfTheStoredStream)
    {
        CUniversalSewingProcessor facade;
        IUspManager& root = *facade.getRoot();
        RcElementPtr tree = makeCombination(*root.getElementFactory(), { { 0.0F, 0.5F } });
        // Both settings get the User value 2: one is to be reset, the other shows that its
        // neighbours are left alone.
        for (PARI::PARAM_ID id : { PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_ELONGATION_FACTOR }) {
            tree->getChildByNumber(0)->addPropertyParameter(intParameter(id, 0).get());
            tree->getChildByNumber(0)->getProperty(id)->setUserValue(new PARI::CVariant(std::int32_t { 2 }));
        }
        std::unique_ptr<CElementTreePacker> packer(root.createElementTreePacker());
        packer->setCombination(tree);
        MMU::CRcPtr<PLAI::IInstanceUpdateOperator> reset(new CResetSingleSetting(PARI::SEW_SKIP_STITCHES_COUNT));
        // This is a reference to the stream of the reset object, so apply below works on the very
        // bytes filled here, and reset must live until the last use of stream.
        auto& stream = static_cast<CResetSingleSetting&>(*reset).getStream();
        // The stream has to be filled before apply, which fails on an empty one, as the end of
        // this test shows.
        stream.refresh(*packer, PARI::LAYER_USER);
        EXPECT_TRUE(reset->apply());
        RcElementPtr other = makeCombination(*root.getElementFactory(), { { 0.0F, 0.5F } });
        // The second tree has both parameters but is given no User values, so a User value found
        // later comes from the stream.
        for (PARI::PARAM_ID id : { PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_ELONGATION_FACTOR })
            other->getChildByNumber(0)->addPropertyParameter(intParameter(id, 0).get());
        packer->setCombination(other);
        EXPECT_TRUE(stream.handOver(*packer, PARI::LAYER_USER));
        const RcElementPtr pattern = other->getChildByNumber(0);
        // The dropped setting brings no User value over, while the other one from the same set
        // still arrives.
        EXPECT_FALSE(pattern->getProperty(PARI::SEW_SKIP_STITCHES_COUNT)->hasLayerValue(PARI::LAYER_USER));
        EXPECT_TRUE(pattern->getProperty(PARI::SEW_ELONGATION_FACTOR)->hasLayerValue(PARI::LAYER_USER));
        packer->clear();
        // An empty stream cannot be reset.
        CResetSingleSetting empty(PARI::SEW_SKIP_STITCHES_COUNT);
        EXPECT_FALSE(empty.apply());
    }

    TEST_F(CPropertyStreamTest, TheArgumentListKeepsOneArgumentPerNameAndTakesValuesByName)
    {
        CArgumentList list;
        list.add("Mode", "set").add("Position", std::int32_t { 1 });
        // The second Position replaces the first, 4 for 1, and the null argument after it is
        // ignored, so two names remain.
        list.add("Position", std::int32_t { 4 });
        list.addArgument(RcArgumentPtr());
        EXPECT_EQ(list.getMap().size(), 2U);
        EXPECT_EQ(list.getArgument("Position")->getLong(), 4);
        EXPECT_FALSE(list.getArgument("Missing"));
        CArgumentList other;
        other.add("Position", std::int32_t { 9 });
        // Position takes the 9 of the other list. Mode, which that list lacks, gives no argument
        // afterwards instead of keeping its old "set".
        list.takeValuesFrom(other);
        EXPECT_EQ(list.getArgument("Position")->getLong(), 9);
        EXPECT_FALSE(list.getArgument("Mode"));
    }

} // namespace
} // namespace USP::test
