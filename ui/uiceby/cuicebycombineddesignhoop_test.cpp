// The document with a hoop model and the kit's screen: the inside-hoop
// search, the stitch data, the hoop of a new document, adding and deleting
// designs and the thumbnails.

#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/iuiebyhoopcb.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/testing/publishparameter.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/ithreaddata.h"
#include "frame/bti/cbytearray.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "peg/L32Screen.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/os/Thread.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/iuicebydocumentdrawing.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    using PARI::test::param;

    // Coordinates go to addStitch unchanged, converted to float. The type defaults to 0, a plain
    // stitch; the tests below pass 1 for a jump and 7 for a looping stitch.
    struct Point {
        std::int32_t x, y;
        std::uint8_t type = 0;
    };

    // Records what reaches the embroidery component, on the UI thread.
    class CSentStitches : public EBYI::CMsgEBYStitchData::CMsgEBYStitchDataReceiver,
                          public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::Receiver {
    public:
        // The tests read data and moves in the same UI job that calls sendStitchData, so both
        // messages have to reach this object within that call and not in a later turn of the
        // message queue.
        CSentStitches()
        {
            EBYI::CMsgEBYStitchData::CMsgEBYStitchDataReceiver::setDirectCall(true);
            EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::Receiver::setDirectCall(true);
        }
        void onMessage(const EBYI::CMsgEBYStitchData& message) override { data.push_back(message.getStitchData()); }
        void onMessage(const EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) override
        {
            moves.push_back({ message.getPositionX(), message.getPositionY(),
                static_cast<std::int32_t>(message.getStitchIndex()) });
        }
        // Counted pointers, so that the stitches can still be examined after the message that
        // carried them is gone.
        std::vector<MMU::CRcPtr<EBYI::CEBYStitches>> data;
        // One entry of { x, y, stitch index } per message, which lets a test compare a whole move
        // with a single vector.
        std::vector<std::vector<std::int32_t>> moves;
    };

    // Answers every box with the answer it was given; 1 without one.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        struct Shown {
            std::int32_t type;
            std::string text;
            PARI::CParameterPtr value;
            std::string allowed;
        };
        // The list of shown boxes is taken by reference and has to outlive the factory. The
        // fixture owns it, so records remain when another factory is installed.
        CBoxes(std::vector<Shown>& shown, std::int32_t answer, std::string entered = {})
            : mShown(shown)
            , mAnswer(answer)
            , mEntered(std::move(entered))
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string& allowed) override
        {
            mShown.push_back({ type, text, value, allowed });
            // Plays the user typing into the box: the text is put into the very parameter the
            // caller passed, where the caller looks for it afterwards. An empty text leaves the
            // parameter as it came, which is how a test says that nothing was typed.
            if (!mEntered.empty() && value)
                value->setTempValue(new PARI::CVariant(mEntered));
            return mAnswer;
        }

    private:
        std::vector<Shown>& mShown;
        std::int32_t mAnswer;
        std::string mEntered;
    };

    // Draws a black frame around the design box the mapping gives, and
    // notes whether the document's lock was held meanwhile.
    class CRecordingDrawing : public IUICEbyDocumentDrawing {
    public:
        void drawStopLayers(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design) override
        {
            designs.push_back(design);
            mappings.push_back(mapping);
            // The probe runs only after the test has supplied a lock; makeDocument does so.
            if (lock != nullptr) {
                // Another thread finds the lock taken.
                platform::os::Thread other;
                // The probe needs a thread of its own. This thread may own the mutex already, and
                // try_lock from the owner tells nothing: a recursive mutex grants it and for a
                // plain one the behaviour is undefined.
                other.start([this] {
                    const bool free = lock->mutex().try_lock();
                    // A mutex that was free has been taken by the probe itself, so it is given
                    // back before the thread ends; otherwise the document would block on it later.
                    if (free)
                        lock->mutex().unlock();
                    heldElsewhere = !free;
                });
                // Joined before going on, so heldElsewhere is written by the time a test reads it
                // and the answer describes the moment of drawing.
                other.join();
            }
            UEPI::CBoundingBox box;
            design->getBoundingBox(box, true);
            // Design y grows upwards and screen y downwards, so the top left corner is (minX,
            // maxY) and the bottom right one (maxX, minY). designToScreen converts a pair in
            // place, hence the two corners held in four variables.
            std::int32_t left = box.minX;
            std::int32_t top = box.maxY;
            std::int32_t right = box.maxX;
            std::int32_t bottom = box.minY;
            mapping.designToScreen(left, top);
            mapping.designToScreen(right, bottom);
            (void)widget;
            // A line one pixel wide, exactly on the mapped corners. The thumbnail test looks for
            // black pixels there to prove that mapping and bitmap agree.
            PegThing::screen()->rectangle(PegRect(left, top, right, bottom), PegColor(0, 0, 0), 1);
        }
        const OMProtected* lock = nullptr;
        // Overwritten by each drawing with a lock set, so it tells about the latest one only.
        bool heldElsewhere = false;
        // Plain pointers kept for comparing which design was drawn; they hold no reference and are
        // not to be followed later.
        std::vector<UEPI::IDesign*> designs;
        // Copies of the mapping, so a test can convert points with it after the rendering has
        // ended.
        std::vector<CDesignViewMapping> mappings;
    };

    // A stored entry read from bytes, once per read.
    class CBytesReader : public SDDI::CDeviceCatalogReader {
    public:
        explicit CBytesReader(std::string bytes)
            : mBytes(std::move(bytes))
        {
        }
        // Every call starts a new buffer at the first byte, so a caller that tries again sees the
        // same content. The result is true whatever the object made of the bytes; a load that
        // fails must therefore be noticed by other means than this return value.
        bool read(SERI::ISerializable& object) override
        {
            ++reads;
            SERI::CBinaryBufferReader buffer(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
            SERI::CByteStream2Obj stream(&buffer);
            object.readFrom(stream);
            return true;
        }
        // Tells the tests whether the document tried once, twice or not at all.
        int reads = 0;

    private:
        std::string mBytes;
    };

    // The kit's BMP stream opens with "bmp" before the file image.
    constexpr std::size_t kBmpPrefix = 3;

    // The pixel of a 24- or 32-bit bottom-up BMP image, as 0xRRGGBB.
    std::uint32_t bmpPixel(const BTI::CByteArray& bmp, std::int32_t x, std::int32_t y)
    {
        // The offsets below count from the start of the file image, behind the three prefix bytes.
        // The pixel must lie within the image: nothing here checks x and y.
        const std::uint8_t* p = bmp.getData() + kBmpPrefix;
        // Copied with memcpy because the prefix moves the fields off their four byte alignment,
        // where reading through a cast pointer would not be allowed.
        const auto u32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            std::memcpy(&v, p + at, 4);
            return v;
        };
        const std::uint32_t offset = u32(10);
        const auto width = static_cast<std::int32_t>(u32(18));
        const auto height = static_cast<std::int32_t>(u32(22));
        // Bits per pixel, a 16-bit field with the low byte first, turned into bytes: 24 gives 3
        // and 32 gives 4.
        const std::uint32_t bytes = (p[28] | (p[29] << 8)) / 8;
        // BMP rows are padded to a multiple of four bytes. At 110 pixels of 3 bytes, 330 becomes
        // 333 / 4 * 4 = 332; without the padding each further row would be read two bytes off.
        const std::uint32_t row = (static_cast<std::uint32_t>(width) * bytes + 3) / 4 * 4;
        // With a positive height the last row is stored first, so y 0 of a 110 high image is row
        // 109. A negative height marks an image stored from the top, where y is the row itself.
        const std::int32_t stored = height > 0 ? height - 1 - y : y;
        const std::uint8_t* px
            = p + offset + static_cast<std::uint32_t>(stored) * row + static_cast<std::uint32_t>(x) * bytes;
        // The bytes of a pixel come as blue, green, red; they are swapped here to give 0xRRGGBB. A
        // fourth byte is ignored.
        return (std::uint32_t { px[2] } << 16) | (std::uint32_t { px[1] } << 8) | px[0];
    }

    // Width and height as positive numbers. The height's sign only tells the row order, so it is
    // dropped; a stored height of -110 gives 110.
    std::pair<std::int32_t, std::int32_t> bmpSize(const BTI::CByteArray& bmp)
    {
        std::int32_t w = 0;
        std::int32_t h = 0;
        std::memcpy(&w, bmp.getData() + kBmpPrefix + 18, 4);
        std::memcpy(&h, bmp.getData() + kBmpPrefix + 22, 4);
        return { w, h < 0 ? -h : h };
    }

    // Gives nullptr for a missing parameter, for one with another id and for a value that is no
    // byte array, so one check in the test covers them. The result points into the parameter: the
    // caller keeps the thumbnail in a variable for as long as it uses the bytes.
    const BTI::CByteArray* bytesOf(const PARI::CParameterPtr& thumbnail)
    {
        if (!thumbnail || thumbnail->getId() != PARI::ZEL_THUMBNAIL)
            return nullptr;
        const PARI::CVariant* value = UICI::ParamReads::value(thumbnail);
        return value != nullptr && value->isByteArray() ? &value->getByteArray() : nullptr;
    }

    // Process-wide services are set up first, then a test adds its hoops with putHoop and calls
    // makeDocument, which builds model and document on the UI thread. From then on both are used
    // through ui(). The clean-up registered in SetUp takes them down on that same thread, before
    // TearDown removes the services.
    class DocumentInHoop : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CUIKitWorkerFixture::SetUp();
            // Registered by address, so it has to be withdrawn again while this fixture still
            // exists; TearDown does that last.
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            HGD::CHoopMgr::resetInstance();
            store = std::make_unique<HGD::test::CHoopStore>();
            // The settings are shared by the whole process and tests change them, such as the
            // thumbnail size or the detailed display. Without the reset here and in TearDown, one
            // test's values would decide the results of the next.
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            atEnd([this] {
                ui([this] {
                    // The factory goes first because it writes into boxes through a reference.
                    UICUtil::IUIWinMsgBox::uninstallFactory();
                    boxes.clear();
                    // Null when the test ended before makeDocument got this far; the same holds
                    // for the model below.
                    if (document != nullptr) {
                        // The document is ended while its hoop model is still there. The release
                        // matches the addRef in makeDocument.
                        document->terminate();
                        document->release();
                    }
                    if (model != nullptr)
                        model->deinitialize(UICI::CUIConfirmationTokenPtr());
                    // The receivers are destroyed on the UI thread, where makeDocument created
                    // them.
                    sent.reset();
                });
                // The model is terminated in a job of its own, so that the job which deinitialised
                // it and let go of the document has ended before.
                ui([this] {
                    if (model != nullptr)
                        model->terminate();
                });
            });
        }
        void TearDown() override
        {
            // The base class comes first, while the services that document and model use are still
            // registered. The services then go, with the bus last, before the member it points to
            // is destroyed.
            CUIKitWorkerFixture::TearDown();
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
        }
        // Callers capture locals by reference and read results straight afterwards, so this relies
        // on runOn coming back only when the work is done.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // Describes a rectangular hoop with its origin in one corner and its centre at half the
        // size: 500 x 500 has its centre at (250, 250). The key is the hoop's id, not its index:
        // the tests select by position in the store, so hoop 102 stored alone has index 0.
        void putHoop(std::uint16_t key, const char* name, std::uint32_t hardwareId, std::int16_t w, std::int16_t h)
        {
            HGD::CHoop hoop(key);
            hoop.setHoopName(name);
            hoop.setHardwareId(hardwareId);
            hoop.setPresserFootNames({ "" });
            hoop.setBasic(1);
            hoop.setSize(HGD::CPoint(w, h));
            hoop.setHoopCentre(HGD::CPoint(static_cast<std::int16_t>(w / 2), static_cast<std::int16_t>(h / 2)));
            HGD::test::setRectangle(hoop, 0, 0, w, h);
            store->put(hoop);
        }
        // The model and the document on the UI thread; the hoop selected
        // when one is named.
        void makeDocument(std::int32_t hoop = -1)
        {
            // The ASSERTs leave only this lambda. After a failure the remaining steps are skipped,
            // but the test itself goes on.
            ui([this, hoop] {
                // The receivers exist before the document, so they miss none of its messages.
                sent = std::make_unique<CSentStitches>();
                model = new CUICEbyModelHoop();
                ASSERT_TRUE(model->create());
                ASSERT_TRUE(model->startBehavior(worker.thread.get()));
                model->initialize(UICI::CUIConfirmationTokenPtr());
                document = new CUICEbyCombinedDesign();
                // The fixture's own reference, which keeps the document alive until the clean-up
                // releases it.
                document->addRef();
                ASSERT_TRUE(document->resolveRelations());
                // The model has to be known before a hoop can be selected through the document
                // further down.
                document->setHoopModel(model);
                document->setDrawing(&drawing);
                // Lets the recording drawing probe the document's own lock. The pointer is good
                // only as long as the document lives.
                drawing.lock = &document->getLock();
                // Index 0 is a real hoop, so a negative number stands for none.
                if (hoop >= 0)
                    document->selectHoop(hoop);
            });
        }
        // A design of one stop layer through the points; on the UI thread.
        UEPI::IDesign* add(const std::vector<Point>& points)
        {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            for (const Point& p : points)
                stitches->addStitch(static_cast<float>(p.x), static_cast<float>(p.y), p.type);
            return document->addDesignFromStitches(access, 0, false);
        }
        // Four stitches at the corners, without a closing one; enough to fix the bounding box.
        // Corners are inclusive, so 0 to 99 covers 100 units. The order of the arguments, both
        // minima and then both maxima, differs from that of CBoundingBox, which lists minX, maxX,
        // minY, maxY.
        UEPI::IDesign* square(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY)
        {
            return add({ { minX, minY }, { maxX, minY }, { maxX, maxY }, { minX, maxY } });
        }
        // An index from 0 gives the box of that design, -1 the box of the whole combination.
        UEPI::CBoundingBox boxOf(std::int32_t index) const
        {
            UEPI::CBoundingBox box;
            document->getDesignBoundingBox(document->getDesignOrCombined(index), box);
            return box;
        }
        // The EXP bytes of a combination holding the points.
        std::string expOf(const std::vector<Point>& points)
        {
            // A separate combination, so that preparing the file adds nothing to the document
            // under test nor to its undo history.
            MMU::CRcPtr<UEPI::ICombinedDesign> scratch(UEPI::IUepMGR::getInstance()->createCombinedDesign());
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            for (const Point& p : points)
                stitches->addStitch(static_cast<float>(p.x), static_cast<float>(p.y), p.type);
            scratch->addDesignFromStitches(access, 0);
            std::string out;
            SERI::CBinaryBufferWriter buffer(out);
            SERI::CObj2ByteStream stream(&buffer);
            EXPECT_TRUE(scratch->write(stream));
            // Whatever the stream still holds back must be in the string before it is returned.
            stream.flush();
            return out;
        }
        // Long jumps until the position leaves its range: read, not whole.
        static std::string tooLongExp()
        {
            std::string far;
            // The length is passed because the sequence contains zero bytes, at the first of which
            // a plain string append would stop. The result is 260 * 6 + 4 = 1564 bytes long.
            for (int i = 0; i < 260; ++i)
                far.append("\x80\x82\x7F\x7F\x00\x00", 6);
            far.append("\x01\x01\x01\x01", 4);
            return far;
        }
        // Replaces the factory for the boxes that follow. The list of shown boxes is not emptied,
        // so a test that counts them after a second call clears the list itself.
        void showBoxes(std::int32_t answer, std::string entered = {})
        {
            UICUtil::IUIWinMsgBox::installFactory(new CBoxes(boxes, answer, std::move(entered)));
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        std::unique_ptr<CSentStitches> sent;
        // The document refers to this model, so the clean-up ends the document first.
        CUICEbyModelHoop* model = nullptr;
        CUICEbyCombinedDesign* document = nullptr;
        CRecordingDrawing drawing;
        // Filled by the CBoxes factories through a reference, on the UI thread; the tests read it
        // there too.
        std::vector<CBoxes::Shown> boxes;
    };

    TEST_F(DocumentInHoop, TheSearchFindsTheFirstPairOfStitchesInsideTheHoop)
    {
        putHoop(101, "Small", 1, 100, 100);
        makeDocument(0);
        // I inside the hoop, O outside, J a jump inside; steps stay short.
        const Point I { 90, 50 };
        const Point O { 110, 50 };
        const Point J { 90, 60, 1 };
        struct Case {
            std::vector<Point> points;
            std::int32_t from;
            bool forward;
            std::int32_t found;
        } cases[] = {
            { { I, O, I, I }, 0, true, 2 },
            { { I, O, I }, 0, true, 2 },
            { { O, O }, 0, true, -1 },
            { { I, I, O, I, I }, 2, true, 3 },
            { { I, J, O, I }, 0, true, 3 },
            { { I, J, I }, 0, true, 0 },
            { { I, I, O, I, I }, 3, false, 3 },
            { { I, I, O, I, I }, 1, false, 0 },
            { { I, O, I, I }, 1, false, -1 },
            { { I, I, J, I, I }, 2, false, 1 },
            { { I, O, I, I }, 0, false, 2 },
        };
        for (const Case& c : cases) {
            ui([&] {
                // Expected indices count from the case's own first point, so the stitches of the
                // case before must be gone.
                document->clearDocument();
                add(c.points);
                EXPECT_EQ(document->findStitchInsideHoop(c.from, c.forward), c.found)
                    << "from " << c.from << (c.forward ? " forward" : " backward") << ", " << c.points.size()
                    << " points";
            });
        }
    }

    TEST_F(DocumentInHoop, TheStitchDataGoOutAndTheHoopToTheFirstStitchInside)
    {
        putHoop(101, "Small", 1, 100, 100);
        makeDocument(0);
        ui([this] {
            EXPECT_FALSE(document->sendStitchData(0));
            // Even an empty document sends one message, with no stitches in it. The return value
            // is false and the hoop is not moved.
            ASSERT_EQ(sent->data.size(), 1U) << "only the empty message";
            EXPECT_EQ(sent->data[0]->getStitchCount(), 0U);
            EXPECT_TRUE(sent->moves.empty());

            // The first point is outside the 100 wide hoop. Stitch 1 at (90, 50) and its successor
            // at (80, 50) are inside, which makes 1 the stitch to go to.
            add({ { 110, 50 }, { 90, 50 }, { 80, 50 }, { 70, 40 } });
            add({ { 60, 40 }, { 110, 40 } });
            // Drops the message of the empty document, so that the next two stand at 0 and 1.
            sent->data.clear();
            EXPECT_TRUE(document->sendStitchData(0));
            ASSERT_EQ(sent->data.size(), 2U);
            EXPECT_EQ(sent->data[0]->getStitchCount(), 0U) << "the empty message first";
            const EBYI::CEBYStitches& full = *sent->data[1];
            // Taken from the document instead of adding up the points, because combining designs
            // may bring in jumps between them.
            const auto n = static_cast<std::uint32_t>(document->getStitchCount());
            ASSERT_EQ(full.getStitchCount(), n);
            ASSERT_EQ(full.getLayerCount(), 2U);
            // The layers must cover the stitches without gap or overlap: the first starts at 0,
            // the second right behind it, and the last ends at n - 1.
            EXPECT_EQ(full.getLayer(0)->getStitchIdxFirst(), 0);
            EXPECT_EQ(full.getLayer(1)->getStitchIdxFirst(), full.getLayer(0)->getStitchIdxLast() + 1);
            EXPECT_EQ(full.getLayer(1)->getStitchIdxLast(), static_cast<std::int32_t>(n) - 1);
            EXPECT_EQ(full.getStitch(n - 1)->layer, 1);
            ASSERT_EQ(sent->moves.size(), 1U);
            EXPECT_EQ(sent->moves[0], (std::vector<std::int32_t> { 90, 50, 1 }));
            // Sending also moves the document's current stitch, and the model's hoop position
            // follows; message, document and model have to agree on the same stitch.
            EXPECT_EQ(document->getCurrentStitch(), 1);
            std::int32_t x = 0;
            std::int32_t y = 0;
            model->getHoopPosition(x, y);
            EXPECT_EQ(x, 90);
            EXPECT_EQ(y, 50);

            // From a stitch outside: the search from the start.
            EXPECT_TRUE(document->sendStitchData(static_cast<std::int32_t>(n) - 1));
            // The start stitch is the last one, at (110, 40), outside the hoop and with nothing
            // behind it. The search falls back to stitch 1 as before.
            EXPECT_EQ(sent->moves.back()[2], 1);

            document->clearDocument();
            add({ { 110, 50 }, { 120, 50 } });
            sent->moves.clear();
            EXPECT_FALSE(document->sendStitchData(0)) << "no stitch inside the hoop";
            EXPECT_TRUE(sent->moves.empty());
        });
    }

    // The size has to be smaller than the hoop's: 499 units go into the 500 hoop, 500 take the
    // next one. A design too large for all three, 1600 wide against 1500, gets the last and
    // largest.
    TEST_F(DocumentInHoop, ANewDocumentTakesTheAttachedHoopOrTheFirstItFitsAndIsCentred)
    {
        putHoop(101, "Small", 1, 500, 500);
        putHoop(102, "Medium", 2, 1000, 1000);
        putHoop(103, "Large", 3, 1500, 2000);
        makeDocument();
        struct Case {
            std::int32_t w, h;
            std::int32_t hoop;
        } cases[] = {
            { 300, 300, 0 },
            { 499, 100, 0 },
            { 500, 100, 1 },
            { 1200, 1900, 2 },
            { 1600, 100, 2 },
        };
        for (const Case& c : cases) {
            ui([&] {
                document->clearDocument();
                // Inclusive corners, so w - 1 gives a design that covers w units.
                square(0, 0, c.w - 1, c.h - 1);
                document->chooseHoopForDesign();
                EXPECT_EQ(model->getSelectedHoopIndex(), c.hoop) << c.w << " x " << c.h;
                EXPECT_EQ(document->getSelectedHoopId(), c.hoop);
                std::int32_t cx = 0;
                std::int32_t cy = 0;
                model->getHoopCentre(cx, cy);
                const UEPI::CBoundingBox box = boxOf(-1);
                // Whole number halves on both sides. A design 300 wide has an odd sum of minX and
                // maxX, so in the 500 hoop it lies from 101 to 400: 501 / 2 = 250.
                EXPECT_EQ((box.minX + box.maxX) / 2, cx) << c.w << " x " << c.h;
                EXPECT_EQ((box.minY + box.maxY) / 2, cy) << c.w << " x " << c.h;
            });
        }
        // The status comes from another thread. It is looked at in a new UI job, after the model
        // has had the chance to take the message.
        runOn(peer, [] {
            EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
            sender.send(std::uint16_t { 103 }, 1, 0, 0);
        });
        ui([this] {
            ASSERT_TRUE(model->isHoopAttached());
            document->clearDocument();
            // At 100 x 100 this would fit hoop 0. The attached hoop 103, at index 2, wins over the
            // search by size.
            square(0, 0, 99, 99);
            document->chooseHoopForDesign();
            EXPECT_EQ(model->getSelectedHoopIndex(), 2) << "the attached hoop, however small the design";
        });
    }

    // The answer 0 means delete and any other keeps the design, so the first box answers 1 and the
    // second 0. The preview comes in the box's parameter as a bitmap, whose size depends on the
    // height of the screen.
    TEST_F(DocumentInHoop, DeletingAsksWithAPreviewAndRemovesOnlyOnAZeroAnswer)
    {
        putHoop(101, "Small", 1, 500, 500);
        makeDocument(0);
        ui([this] {
            // With this setting on, the question comes even for the only design of the document;
            // the end of the test shows the same situation with it off.
            CUICEbySettings::get().detailedStopLayerDisplay = true;
            square(100, 100, 199, 199);
            document->selectDesign(0);
            showBoxes(1);
            document->deleteSelectedDesign();
            ASSERT_EQ(boxes.size(), 1U);
            EXPECT_EQ(boxes[0].type, 7);
            EXPECT_EQ(boxes[0].text, "");
            const BTI::CByteArray* preview = bytesOf(boxes[0].value);
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(bmpSize(*preview), std::make_pair(140, 140)) << "a screen 480 high";
            EXPECT_EQ(document->getDesignCount(), 1) << "a non-zero answer keeps it";

            showBoxes(0);
            document->deleteSelectedDesign();
            EXPECT_TRUE(document->isEmpty());
            // After the deletion nothing is selected, which is -2. It cannot be -1, as that index
            // stands for the whole combination.
            EXPECT_EQ(document->getSelectedDesignIndex(), -2);

            // A screen 320 high takes the smaller preview.
            square(100, 100, 199, 199);
            document->selectDesign(0);
            // PegRect includes its last row and column, so this screen is 480 x 320.
            L32Screen small(PegRect(0, 0, 479, 319));
            PegThing::install(&small, queue.get(), root);
            showBoxes(1);
            boxes.clear();
            document->deleteSelectedDesign();
            // The real screen is put back before the checks below. A failing ASSERT leaves the
            // lambda at once, and PegThing would then keep pointing to the local screen that has
            // just ended.
            PegThing::install(screen.get(), queue.get(), root);
            ASSERT_EQ(boxes.size(), 1U);
            ASSERT_NE(bytesOf(boxes[0].value), nullptr);
            EXPECT_EQ(bmpSize(*bytesOf(boxes[0].value)), std::make_pair(120, 120));
            document->clearDocument();

            CUICEbySettings::get().detailedStopLayerDisplay = false;
            square(100, 100, 199, 199);
            document->selectDesign(0);
            boxes.clear();
            document->deleteSelectedDesign();
            // Neither a question nor a deletion: the only design stays when the setting is off.
            EXPECT_TRUE(boxes.empty()) << "one design and the flag off: nothing to ask";
            EXPECT_EQ(document->getDesignCount(), 1);
        });
    }

    TEST_F(DocumentInHoop, ANewDocumentsHoopChoiceTellsTheHoopListenersItIsChoosing)
    {
        putHoop(101, "Small", 1, 500, 500);
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument();
        // Asks the document for its state from within the callback, which is the only moment when
        // the flag can be seen set. The test reads the list right after addDesign, so the notice
        // has to come during that call.
        struct CWatch : IUIEbyHoopCB {
            CUICEbyCombinedDesign* document = nullptr;
            std::vector<bool> choosing;
            void onSelectedHoopChanged() override { choosing.push_back(document->isChoosingHoop()); }
        } watch;
        ui([&] {
            watch.document = document;
            model->registerHoopCB(&watch);
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("a.exp", nullptr));
            CBytesReader file(expOf({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }));
            UEPI::IDesign* design = nullptr;
            ASSERT_TRUE(document->addDesign(design, false, &file, entry, 0));
            // Exactly one notice, given while the choice was running. The flag is down again once
            // addDesign has returned.
            EXPECT_EQ(watch.choosing, (std::vector<bool> { true }));
            EXPECT_FALSE(document->isChoosingHoop());
            // The listener is a local object, so the model must forget it before the test ends.
            model->unregisterHoopCB(&watch);
        });
    }

    TEST_F(DocumentInHoop, AddingLoadsPlacesAndChoosesTheHoopOfANewDocument)
    {
        putHoop(101, "Small", 1, 500, 500);
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument();
        ui([this] {
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("a.exp", nullptr));
            CBytesReader file(expOf({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }));
            UEPI::IDesign* design = nullptr;
            ASSERT_TRUE(document->addDesign(design, false, &file, entry, 0));
            ASSERT_NE(design, nullptr);
            EXPECT_EQ(document->getDesignCount(), 1);
            // The caller passes false for a new document, but there is no design in it yet. So the
            // hoop is chosen, the 101 units wide design centred at (250, 250) in the 500 hoop, and
            // no undo entry made.
            EXPECT_EQ(model->getSelectedHoopIndex(), 0) << "an empty document counts as new";
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), 0);
            EXPECT_EQ(document->getSelectedDesignIndex(), 0);
            const UEPI::CBoundingBox box = boxOf(0);
            EXPECT_EQ((box.minX + box.maxX) / 2, 250);
            EXPECT_EQ((box.minY + box.maxY) / 2, 250);

            // Added to it: one command, the new design selected.
            CBytesReader second(expOf({ { 0, 0 }, { 100, 0 } }));
            ASSERT_TRUE(document->addDesign(design, false, &second, entry, 0));
            EXPECT_EQ(document->getDesignCount(), 2);
            EXPECT_EQ(document->getSelectedDesignIndex(), 1);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), 1);

            // What the readers refuse gives no design.
            CBytesReader garbage(std::string(40, '\x7F'));
            const PCC::CCatalogNodePtr odd(new PCC::CCatalogEntry("odd.xyz", nullptr));
            EXPECT_FALSE(document->addDesign(design, false, &garbage, odd, 0));
            EXPECT_EQ(document->getDesignCount(), 2);

            // What cannot be read whole, even after the history made room.
            CBytesReader large(tooLongExp());
            EXPECT_FALSE(document->addDesign(design, false, &large, entry, 0));
            EXPECT_EQ(design, nullptr);
            // The undo history from the second design takes up memory, so the document gives it up
            // and reads once more. When that fails too, the call gives false and a null design.
            EXPECT_EQ(large.reads, 2) << "read again once the history made room";
            EXPECT_EQ(document->getDesignCount(), 2);
        });
    }

    // Each case ends without a design and without reading the file: the box is left with a
    // non-zero answer though text was typed, or is confirmed with no text, or does not come up
    // because the font lists no characters.
    TEST_F(DocumentInHoop, AFontFileNeedsATextFromItsBox)
    {
        makeDocument();
        struct Case {
            std::int32_t font;
            std::int32_t answer;
            const char* text;
            // The type of the box expected for the case; -1 says that none may appear.
            std::int32_t box;
            const char* characters = "abc";
        } cases[] = {
            { 1, 1, "abc", 5 },
            { 2, 0, "", 13 },
            { 3, 1, "abc", 5 },
            { 1, 0, "abc", -1, "" },
        };
        for (const Case& c : cases) {
            ui([&] {
                PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("f.exp", nullptr));
                // What makes the entry a font is its properties, not the file content. The
                // supported characters reach the box as its list of allowed input.
                entry->setProperty(param(PARI::EBY_IS_FONT_FILE, c.font).get());
                entry->setProperty(param(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, std::string(c.characters)).get());
                CBytesReader file(expOf({ { 0, 0 }, { 100, 0 } }));
                boxes.clear();
                showBoxes(c.answer, c.text);
                UEPI::IDesign* design = nullptr;
                EXPECT_FALSE(document->addDesign(design, true, &file, entry, 0)) << c.font;
                EXPECT_EQ(file.reads, 0) << "nothing is loaded";
                if (c.box < 0) {
                    EXPECT_TRUE(boxes.empty()) << "a font without characters asks nothing";
                    // Leaves only the lambda of this case; the loop goes on with the next.
                    return;
                }
                ASSERT_EQ(boxes.size(), 1U);
                EXPECT_EQ(boxes[0].type, c.box);
                EXPECT_EQ(boxes[0].allowed, "abc");
                EXPECT_EQ(boxes[0].value->getId(), PARI::ZEL_FEATURE_STRING_VALUE);
                EXPECT_TRUE(document->isEmpty());
            });
        }
    }

    TEST_F(DocumentInHoop, ThumbnailsFitTheDesignIntoTheirFrameOnWhite)
    {
        makeDocument();
        ui([this] {
            UEPI::IDesign* design = square(0, 0, 199, 99);
            // Width and height of 0 take the size from the settings, 110 x 110 at first. With no
            // design given the whole combination is drawn.
            const PARI::CParameterPtr thumbnail = document->renderThumbnail(0, 0, nullptr, true);
            const BTI::CByteArray* bmp = bytesOf(thumbnail);
            ASSERT_NE(bmp, nullptr);
            EXPECT_EQ(bmpSize(*bmp), std::make_pair(110, 110));
            EXPECT_EQ(bmpPixel(*bmp, 0, 0), 0xFFFFFFU);
            EXPECT_EQ(bmpPixel(*bmp, 109, 109), 0xFFFFFFU);
            ASSERT_EQ(drawing.designs.size(), 1U);
            EXPECT_EQ(drawing.designs[0], document->getCombinedDesign()) << "none: the whole";
            EXPECT_TRUE(drawing.heldElsewhere) << "drawn under the document's lock";
            // Wider than high: the full width from 1 to 108, centred upright.
            std::int32_t x = 0;
            std::int32_t y = 99;
            drawing.mappings[0].designToScreen(x, y);
            EXPECT_EQ(x, 1);
            std::int32_t right = 199;
            std::int32_t bottom = 0;
            drawing.mappings[0].designToScreen(right, bottom);
            EXPECT_EQ(right, 108);
            EXPECT_EQ(bmpPixel(*bmp, 1, y), 0x000000U) << "the drawing's frame";
            EXPECT_EQ(bmpPixel(*bmp, 108, bottom), 0x000000U);
            // Rows placed evenly between 1 and 108 add up to 109; the tolerance of 2 allows for
            // rounding in the scaling.
            EXPECT_NEAR(y + bottom, 1 + 108, 2) << "centred in the frame from 1 to 108";

            // Read at each rendering, so the new size counts from the next thumbnail on.
            CUICEbySettings::get().thumbnailWidth = 90;
            CUICEbySettings::get().thumbnailHeight = 90;
            const PARI::CParameterPtr smaller = document->renderThumbnail(0, 0, design, true);
            const BTI::CByteArray* small = bytesOf(smaller);
            ASSERT_NE(small, nullptr);
            EXPECT_EQ(bmpSize(*small), std::make_pair(90, 90));
            EXPECT_EQ(drawing.designs.back(), design);

            // The raw form: the kit's header of 13 bytes, then the pixels.
            const PARI::CParameterPtr rawThumbnail = document->renderThumbnail(20, 10, design, false);
            const BTI::CByteArray* raw = bytesOf(rawThumbnail);
            ASSERT_NE(raw, nullptr);
            // At least one byte per pixel behind the header, 13 + 200 = 213 for 20 x 10. The depth
            // of a pixel is left open, so only the lower limit is checked.
            EXPECT_GE(raw->getLength(), 13U + 20U * 10U);
            EXPECT_NE(std::memcmp(raw->getData(), "bmp", 3), 0);
        });
    }

    // Adding the same unreadable file gives up the undo history to try again, as another test
    // shows. A thumbnail is only for viewing and must not do so: one read, no thumbnail, and ten
    // undo entries as before.
    TEST_F(DocumentInHoop, AStoredThumbnailNeverCostsTheHistory)
    {
        makeDocument();
        ui([this] {
            square(0, 0, 99, 99);
            document->selectDesign(0);
            // Mirrors never merge: ten entries.
            for (int i = 0; i < 10; ++i)
                document->transformSelectedDesign(16, 1.0F, 0.0F, true);
            ASSERT_EQ(document->getUndoControl()->getUndoCount(), 10);
        });
        ui([this] {
            const std::int32_t before = document->getUndoControl()->getUndoCount();
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("large.exp", nullptr));
            CBytesReader large(tooLongExp());
            EXPECT_FALSE(document->createThumbnail(&large, entry, 0, 0, true)) << "it does not load whole";
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before);
            EXPECT_EQ(large.reads, 1) << "no second try at the history's cost";

            CBytesReader small(expOf({ { 0, 0 }, { 50, 0 }, { 50, 50 } }));
            const std::int32_t designs = document->getDesignCount();
            const PARI::CParameterPtr thumbnail = document->createThumbnail(&small, entry, 0, 0, true);
            const BTI::CByteArray* bmp = bytesOf(thumbnail);
            ASSERT_NE(bmp, nullptr);
            EXPECT_EQ(bmpSize(*bmp), std::make_pair(110, 110));
            EXPECT_EQ(document->getDesignCount(), designs) << "loaded into a combination of its own";
            // Checked first because back() on an empty vector is undefined.
            ASSERT_FALSE(drawing.designs.empty());
            EXPECT_NE(drawing.designs.back(), document->getCombinedDesign());
        });
    }

    // The places are tried in order: the step between the previous design and this one, or one
    // height down; then beside the combination; then the hoop centre. Each is taken only if the
    // clone lies inside the hoop there.
    TEST_F(DocumentInHoop, AClonePlacesItselfByThePreviousStepTheSidesOrTheHoopCentre)
    {
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument(0);
        struct Case {
            const char* what;
            // Boxes are written as minX, maxX, minY, maxY. In the third case one height down would
            // end below 0, so the clone moves right by 499 - 400 = 99. In the fourth that would
            // reach 1098 in a hoop of 1000, so the centre (949, 49) goes to (500, 500).
            std::vector<UEPI::CBoundingBox> designs;
            std::int32_t selected;
            std::int32_t dx, dy;
        } cases[] = {
            { "the first design: one height below", { { 400, 499, 600, 699 } }, 0, 0, -100 },
            { "the step from the design before", { { 100, 199, 500, 599 }, { 300, 399, 500, 599 } }, 1, 200, 0 },
            { "below the hoop: beside the combination", { { 400, 499, 0, 99 } }, 0, 99, 0 },
            { "in the corner: the hoop centre", { { 900, 999, 0, 99 } }, 0, 500 - 949, 500 - 49 },
        };
        for (const Case& c : cases) {
            ui([&] {
                document->clearDocument();
                for (const UEPI::CBoundingBox& b : c.designs)
                    square(b.minX, b.minY, b.maxX, b.maxY);
                document->selectDesign(c.selected);
                const UEPI::CBoundingBox source = boxOf(c.selected);
                document->cloneSelectedDesign();
                ASSERT_EQ(document->getDesignCount(), static_cast<std::int32_t>(c.designs.size()) + 1) << c.what;
                // The clone is appended, so it has the last index.
                const UEPI::CBoundingBox clone = boxOf(document->getDesignCount() - 1);
                EXPECT_EQ(clone.minX - source.minX, c.dx) << c.what;
                EXPECT_EQ(clone.maxY - source.maxY, c.dy) << c.what;
            });
        }
    }

    TEST_F(DocumentInHoop, BastingRunsOnTheGridAroundTheDesignsAndSearchesInsideTheHoop)
    {
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument(0);
        ui([this] {
            square(500, 500, 599, 599);
            document->addBastingDesign(false);
            ASSERT_EQ(document->getDesignCount(), 2);
            // The basting design is put in front of the others and so is sewn first; design 0 and
            // stop layer 0 now belong to it. It is recognised by its name.
            UEPI::IDesign* basting = document->getDesignOrCombined(0);
            EXPECT_STREQ(basting->getName(), CUICEbyCombinedDesign::kBastingName);
            const UEPI::IThreadData* thread = document->getStopLayer(0)->getThreadData();
            EXPECT_EQ(thread->getRed(), 70);
            EXPECT_EQ(thread->getGreen(), 70);
            EXPECT_EQ(thread->getBlue(), 70);
            EXPECT_STREQ(thread->getBrand(), "BastingMarker");
            EXPECT_STREQ(thread->getCode(), "1");
            const UEPI::CBoundingBox box = boxOf(0);
            // The design spans 500 to 599 and the basting frame 460 to 640, with sides on
            // multiples of 20.
            EXPECT_EQ(box.minX, 460);
            EXPECT_EQ(box.maxX, 640);
            EXPECT_EQ(box.minY, 460);
            EXPECT_EQ(box.maxY, 640);

            // A design at the top edge: the top points come from the search
            // towards the middle, in steps of 20 from 1040.
            document->clearDocument();
            square(500, 900, 599, 999);
            document->addBastingDesign(false);
            const UEPI::CBoundingBox edge = boxOf(0);
            // The regular place at 1040 is outside the 1000 high hoop. Coming down in steps of 20,
            // no point may remain above 1000, and the result must still lie on the grid.
            EXPECT_LE(edge.maxY, 1000);
            EXPECT_EQ((1040 - edge.maxY) % 20, 0);
            EXPECT_TRUE(document->fitsIntoHoop());
        });
    }

    TEST_F(DocumentInHoop, FittingIgnoresTheBastingDesignAndFollowModeKeepsThePlace)
    {
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument(0);
        ui([this] {
            square(100, 100, 199, 199);
            EXPECT_TRUE(document->fitsIntoHoop());
            // Reaches from -50 to 10, partly outside the hoop. Only its name exempts it; a design
            // of another name in that place would make the answer false.
            UEPI::IDesign* basting = square(-50, -50, 10, 10);
            basting->setName(CUICEbyCombinedDesign::kBastingName);
            // Has the question worked out again for the changed designs, so that the result is not
            // the one from before.
            document->resetFitsIntoHoop();
            EXPECT_TRUE(document->fitsIntoHoop()) << "the basting design outside counts not";
            // Ends at 1010, beyond the 1000 wide hoop, and has no special name.
            square(950, 950, 1010, 1010);
            document->resetFitsIntoHoop();
            EXPECT_FALSE(document->fitsIntoHoop());
        });
        EmbroideryTest::publish(PARI::EBY_LOAD_AUTO_CENTRE_STRATEGY, new PARI::CVariant(true));
        ui([this] {
            PCC::CCatalogNodePtr entry(new PCC::CCatalogEntry("a.exp", nullptr));
            CBytesReader file(expOf({ { 0, 0 }, { 100, 0 }, { 100, 100 } }));
            UEPI::IDesign* design = nullptr;
            ASSERT_TRUE(document->addDesign(design, true, &file, entry, 0));
            // The place given on loading is the reference: two centrings in follow mode must leave
            // it as it is and add nothing to the history.
            const UEPI::CBoundingBox placed = boxOf(-1);
            for (int i = 0; i < 2; ++i)
                document->centreDesignOnHoop(true, nullptr, true);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), 0) << "the hoop centre stayed: nothing moved";
            EXPECT_EQ(boxOf(-1).minX, placed.minX);
            EXPECT_EQ(boxOf(-1).minY, placed.minY);
            // Without follow mode the same call does move the design, to the middle of the hoop at
            // (500, 500).
            document->centreDesignOnHoop(false, nullptr, true);
            const UEPI::CBoundingBox centred = boxOf(-1);
            EXPECT_EQ((centred.minX + centred.maxX) / 2, 500);
            EXPECT_EQ((centred.minY + centred.maxY) / 2, 500);
        });
    }

    TEST_F(DocumentInHoop, ColourLayersOfOneThreadAreJoinedWithAMarkerTheLastUndoTakesBack)
    {
        makeDocument();
        // Gives a layer a thread decided by one number: red and code change together, while brand
        // and the other colours stay equal. Two layers with the same number therefore have the
        // same thread. The layer has to exist already.
        const auto colour = [this](std::int32_t layer, std::uint8_t red) {
            UEPI::IThreadData* thread = document->getStopLayer(layer)->getThreadData();
            thread->setRed(red);
            thread->setGreen(0);
            thread->setBlue(0);
            thread->setBrand("B");
            thread->setCode(std::to_string(red).c_str());
        };
        ui([&] {
            square(0, 0, 99, 99);
            square(200, 0, 299, 99);
            square(400, 0, 499, 99);
            colour(0, 200);
            colour(1, 100);
            colour(2, 200);
            // canResequence only reports what the last check found, so the check is repeated after
            // each change.
            document->checkColorResequencing();
            ASSERT_TRUE(document->canResequence());
            ASSERT_TRUE(document->resequenceColorLayers(true));
            // Colours 200, 100, 200: the third layer joins the first and two remain.
            EXPECT_EQ(document->getStopLayerCount(), 2);
            EXPECT_TRUE(document->isResequenceMarkerCurrent());
            EXPECT_TRUE(document->isStopLayerMode());
            document->checkColorResequencing();
            EXPECT_TRUE(document->canResequence()) << "while the marker is the last command";

            // The marker is the last command, so joining is taken back and the three layers
            // return.
            document->undoIfResequenceMarkerCurrent();
            EXPECT_EQ(document->getStopLayerCount(), 3);
            EXPECT_FALSE(document->isResequenceMarkerCurrent());

            // A command after the marker keeps it from being undone.
            ASSERT_TRUE(document->resequenceColorLayers(true));
            document->selectDesign(0);
            // The mirroring is now the last command. The call that follows must leave both it and
            // the joining alone, hence still two layers.
            document->transformSelectedDesign(16, 1.0F, 0.0F, true);
            document->undoIfResequenceMarkerCurrent();
            EXPECT_EQ(document->getStopLayerCount(), 2);

            // A looping layer (a looping stitch among its first ten) forbids it.
            document->clearDocument();
            square(0, 0, 99, 99);
            // Type 7 on the second stitch makes this a looping layer. The colours are the same as
            // before, so only this stitch accounts for the refusal.
            add({ { 200, 0 }, { 250, 0, 7 }, { 299, 99 } });
            square(400, 0, 499, 99);
            colour(0, 200);
            colour(1, 100);
            colour(2, 200);
            document->checkColorResequencing();
            EXPECT_FALSE(document->canResequence());
            EXPECT_FALSE(document->resequenceColorLayers(true));
            EXPECT_EQ(document->getStopLayerCount(), 3);
        });
    }

    // The document box without the basting design is x 100 to 299, y 200 to 399. The start point
    // is set as a position, the end point as an offset from (100, 399): 100 + 10 = 110 and 399 -
    // 20 = 379. Counted with the basting design they would be 10 and 979.
    TEST_F(DocumentInHoop, BorderReferencePointsAreOffsetsFromTheDocumentBox)
    {
        makeDocument();
        ui([this] {
            square(100, 200, 299, 399);
            UEPI::IDesign* basting = square(0, 0, 999, 999);
            basting->setName(CUICEbyCombinedDesign::kBastingName);
            document->setBorderRefStartPoint(150, 250, false);
            document->setBorderRefEndPoint(10, -20, true);
            std::int32_t x = 0;
            std::int32_t y = 0;
            document->getBorderRefStartPoint(x, y);
            EXPECT_EQ(x, 150);
            EXPECT_EQ(y, 250);
            document->getBorderRefEndPoint(x, y);
            EXPECT_EQ(x, 110) << "from (min x, max y) of the box without the basting design";
            EXPECT_EQ(y, 379);

            // The stitch nearest the bottom edge, the later of a tie: x 299.
            document->placeBorderRefPointsAtTopStitch();
            document->getBorderRefStartPoint(x, y);
            // Two stitches lie on the bottom edge at y 200, x 100 and x 299; the later one is
            // taken. The end point follows in x only.
            EXPECT_EQ(x, 299);
            EXPECT_EQ(y, 200);
            document->getBorderRefEndPoint(x, y);
            EXPECT_EQ(x, 299);
            EXPECT_EQ(y, 379) << "the end point's y is kept";

            document->clearDocument();
            square(100, 200, 299, 399);
            // The same square again, so that only a lost offset can change the result: the start
            // point falls back to the left edge at 100 instead of 150.
            document->getBorderRefStartPoint(x, y);
            EXPECT_EQ(x, 100) << "a cleared document clears the offsets";
        });
    }

    TEST_F(DocumentInHoop, StopLayerQueriesRunOverTheWholeDocument)
    {
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument(0);
        ui([this] {
            square(100, 100, 199, 199);
            // Begins outside the 1000 wide hoop on purpose, so that the first stitch of the layer
            // and its first stitch inside differ.
            add({ { 1010, 300 }, { 990, 300 }, { 980, 310 } });
            const std::int32_t first = document->getStopLayerStitchCount(0);
            const std::int32_t total = document->getStitchCount();
            // The layers share out every stitch, jumps included, so the two counts add up to the
            // total and the index first already belongs to layer 1.
            EXPECT_EQ(first + document->getStopLayerStitchCount(1), total);
            EXPECT_EQ(document->getStopLayerStitchCount(2), 0);
            EXPECT_EQ(document->getStopLayerOfStitch(first - 1), 0);
            EXPECT_EQ(document->getStopLayerOfStitch(first), 1);
            EXPECT_EQ(document->getStopLayerOfStitch(total), 2) << "beyond the end: the layer count";
            EXPECT_EQ(document->getDesignOfStopLayer(1), 1);
            // A layer that does not exist also gives 0, which is the index of the first design
            // too; the result alone does not tell the two apart.
            EXPECT_EQ(document->getDesignOfStopLayer(7), 0);
            // Four corners and three points make 7. Jumps put in between the designs count in the
            // total, but not here.
            EXPECT_EQ(document->countRealStitches(0, total - 1), 7);
            // Layer 1 begins outside the hoop: its first stitch inside.
            std::int32_t x = 0;
            std::int32_t y = 0;
            document->getStitchPosition(document->getFirstStitchOfStopLayer(1), x, y);
            EXPECT_EQ(x, 990);
            document->getStitchPosition(total, x, y);
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0)) << "no such stitch";

            UEPI::IStopLayer* layer = document->getStopLayer(1);
            UEPI::CBoundingBox box;
            document->getStopLayerBoundingBox(layer, box);
            // Every coordinate counts, the jumps from the design before too.
            EXPECT_EQ(box.maxX, 1010);
            EXPECT_EQ(box.maxY, 310);
            // Only an upper limit, as a jump coming from the first design may pull the left edge
            // further out than 980.
            EXPECT_LE(box.minX, 980);
            layer->getThreadData()->setRed(10);
            layer->getThreadData()->setGreen(20);
            layer->getThreadData()->setBlue(30);
            const UIF::CUIFColor colour = CUICEbyCombinedDesign::getStopLayerColor(layer);
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            colour.getRGB(r, g, b);
            // Compared as int, because bytes would be printed as characters if the check fails.
            EXPECT_EQ(std::vector<int>({ r, g, b }), std::vector<int>({ 10, 20, 30 }));
            EXPECT_EQ(colour.getAlpha(), 0);
            EXPECT_EQ(CUICEbyCombinedDesign::getStopLayerKind(nullptr), 0);
            EXPECT_TRUE(CUICEbyCombinedDesign::isStoneKind(9));
            EXPECT_FALSE(CUICEbyCombinedDesign::isStoneKind(20));
            EXPECT_FALSE(document->consistsOfStoneLayers());
        });
    }

    TEST_F(DocumentInHoop, TheOptimiserNeedsItsMinimumDistanceAndLevelFourKeepsASnapshot)
    {
        const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "uiceby_optimiser"
            / testing::UnitTest::GetInstance()->current_test_info()->name();
        // A snapshot left by an earlier run would spoil the check that none is written, so the
        // folder starts empty.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FSAWin32::CFileAccessFactory files(folder);
        // The factory is a local object registered by address, and is unregistered before the test
        // ends.
        FSAI::IAbstractFactory::registerInstance(&files);
        putHoop(102, "Medium", 2, 1000, 1000);
        makeDocument(0);
        // Empties the record first, so that each call sees just its own two messages, the empty
        // one and the full one. Stitches must go out with and without the optimiser.
        const auto send = [this] {
            ui([this] {
                sent->data.clear();
                EXPECT_TRUE(document->sendStitchData(0));
                ASSERT_EQ(sent->data.size(), 2U);
                EXPECT_GT(sent->data[1]->getStitchCount(), 0U);
            });
        };
        ui([this] { square(100, 100, 199, 199); });
        // Level 4 alone must not produce the snapshot. The same sending is repeated once the
        // distance is published, so that the distance is the only difference between the two
        // checks.
        EmbroideryTest::publish(PARI::EBY_OPTIMIZATION_LEVEL, new PARI::CVariant(std::int32_t { 4 }));
        send();
        EXPECT_FALSE(std::filesystem::exists(folder / CUICEbyCombinedDesign::kSnapshotDesignFile))
            << "without a minimum distance the level counts as 0";
        EmbroideryTest::publish(PARI::EBY_OPTIMIZATION_MIN_DISTANCE, new PARI::CVariant(0.5F));
        send();
        EXPECT_TRUE(std::filesystem::exists(folder / CUICEbyCombinedDesign::kSnapshotDesignFile));
        EXPECT_TRUE(std::filesystem::exists(folder / CUICEbyCombinedDesign::kSnapshotPositionFile));
        ui([this] {
            // A null result says that no design had to be recalculated, and then no undo entry may
            // appear either.
            EXPECT_EQ(document->recalculateStitches(nullptr, true), nullptr) << "nothing needs it";
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), 0);
        });
        FSAI::IAbstractFactory::unregisterInstance(&files);
        std::filesystem::remove_all(folder);
    }

} // namespace
} // namespace UICEby
