// The document's snapshot: the design being stitched out, kept across a
// restart in "ebysnapshot.dat" (its colours and designs) and
// "ebysnapshot.xml" (hoop, needle start and basting).

#include "ui/uiceby/cuicebycombineddesign.h"

#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istitchcoord.h"
#include "embroidery/uepi/istitchiterator.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ireader.h"
#include "persistence/fsai/iwriter.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/iuicebydocumentmodels.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uici/uiciparamreads.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace UICEby {

namespace {

    // The number opens the design file, and restoreSnapshot accepts an equal number alone. Any
    // change to what writeSnapshot streams, or to its order, needs a new number, or old files
    // would be read as something else.
    constexpr std::int32_t kDesignVersion = 2;
    // First of the five numbers in the position file. It is counted apart from the design's
    // number, so either layout can change without making the other file unreadable.
    constexpr std::int32_t kPositionVersion = 3;

    using TWriterPtr = SERI::CTextFileOutput::TWriterPtr;
    using TReaderPtr = SERI::CTextFileInput::TReaderPtr;

    // The position of the first real stitch, or of the coordinate before it
    // when the walk begins with others; (0, 0) without a real stitch.
    void startOf(UEPI::IDesign* design, std::int32_t& x, std::int32_t& y)
    {
        x = y = 0;
        UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
        design->createStitchIterator(stitches);
        if (!stitches)
            return;
        // The iterator may hand out one coordinate object for every step:
        // the position before is kept by value.
        bool first = true;
        float previousX = 0.0F;
        float previousY = 0.0F;
        while (UEPI::IStitchCoord* coord = stitches->getNext()) {
            float fx = 0.0F;
            float fy = 0.0F;
            CUICEbyCombinedDesign::positionOf(*coord, fx, fy);
            if (coord->isStitch()) {
                // A walk of a jump to (10, 10) and then a stitch at (25, 5) gives (10, 10); a walk
                // that opens with the stitch at (25, 5) gives (25, 5). The cast drops the fraction
                // toward zero.
                x = static_cast<std::int32_t>(first ? fx : previousX);
                y = static_cast<std::int32_t>(first ? fy : previousY);
                return;
            }
            first = false;
            previousX = fx;
            previousY = fy;
        }
    }

    // Every byte of the file, or none when it cannot be opened or read.
    std::optional<std::string> readWhole(const char* name)
    {
        FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
        if (files == nullptr)
            return std::nullopt;
        std::unique_ptr<FSAI::IReader> reader = files->createReader(nullptr, name);
        if (reader == nullptr || !reader->isGood())
            return std::nullopt;
        // The size is found by going to the end; without the way back to the start the read below
        // would begin behind the last byte.
        reader->seek(0, SEEK_END);
        const std::int32_t size = reader->tell();
        reader->seek(0, SEEK_SET);
        if (size < 0)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // An empty file skips the read and gives an empty string, which callers can tell from the
        // missing value. A short read counts as a failure.
        if (size > 0 && reader->read(bytes.data(), size) != size)
            return std::nullopt;
        return bytes;
    }

    // The replacing writer keeps the old file unless every byte is written.
    bool writeWhole(const char* name, const std::string& bytes)
    {
        FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
        std::unique_ptr<FSAI::IWriter> writer
            = files != nullptr ? files->createWriter(nullptr, name, true) : nullptr;
        const auto size = static_cast<std::int32_t>(bytes.size());
        // A missing factory leaves the writer null and ends in the trace below, like a short
        // write. writeSnapshot relies on the result to decide whether the position file may
        // follow.
        if (writer != nullptr && writer->isGood() && writer->write(bytes.data(), size) == size)
            return true;
        traceText(TCSI::eTraceError, std::string("CUICEbyCombinedDesign: ") + name + " could not be written");
        return false;
    }

    std::int32_t bastingSetting()
    {
        const PARI::CParameterPtr valueParameter = PARI::getParameter(PARI::EBY_INSERT_BASTING_STITCHES);
        const PARI::CVariant* value = UICI::ParamReads::value(valueParameter);
        std::int32_t setting = 0;
        // A value that is missing, not numeric or not readable as an integer counts as 0, and
        // restoreSnapshot later sends that 0 back to the parameter.
        return UICI::ParamReads::isNumeric(value) && value->readInt(setting) ? setting : 0;
    }

} // namespace

void CUICEbyCombinedDesign::applyHoopCentreOffset()
{
    // Without a combined design there is nothing to set, and one made of stone layers alone keeps
    // the start point it has.
    if (mCombinedDesign.get() == nullptr || consistsOfStoneLayersOnly())
        return;
    mCombinedDesign->setStartPoint(static_cast<float>(mHoopCentreX), static_cast<float>(mHoopCentreY));
}

// Streams the design into memory first and touches the disk when that has succeeded, so a design
// that fails halfway leaves the stored snapshot as it was.
void CUICEbyCombinedDesign::writeSnapshot()
{
    if (mCombinedDesign.get() == nullptr)
        return;
    std::string bytes;
    bool good = false;
    {
        // The inner scope ends the stream before the buffer is flushed, and the outer one ends the
        // buffer before bytes is used. Flushing earlier could miss what the stream still hands
        // over at its end.
        TWriterPtr buffer(new SERI::CBinaryBufferWriter(bytes));
        {
            SERI::CTextFileOutput stream(buffer, SERI::CTextFileOutput::eByteStream);
            stream.writeLong(kDesignVersion);
            PARI::CReadParamSet colours;
            if (PARI::CParameter* information = mCombinedDesign->createColorInformation()) {
                // The set has to hold a reference of its own, since the one that came with the
                // created parameter is given back on the next line.
                colours.addParameter(information);
                information->release();
            }
            stream.writeObject(colours);
            // The start point has to be in the design before it is written, as the stream carries
            // the design in its state at that moment.
            applyHoopCentreOffset();
            good = mCombinedDesign->write(stream) && stream.isGood();
        }
        buffer->flush();
    }
    if (!good) {
        traceText(TCSI::eTraceError, "CUICEbyCombinedDesign: ebysnapshot.dat could not be written");
        return;
    }
    // A new start position beside the old designs would move them to the
    // wrong place on the next restore: the two files go together.
    if (writeWhole(kSnapshotDesignFile, bytes))
        writeSnapshotPosition();
}

void CUICEbyCombinedDesign::writeSnapshotPosition()
{
    // Stays -1 without a hoop model. restoreSnapshot returns this number, and
    // chooseResumeOrSelection takes a negative result as nothing restored.
    std::int32_t hoop = -1;
    if (mHoopModel != nullptr)
        hoop = static_cast<std::int32_t>(mHoopModel->getValue());
    std::int32_t x = 0;
    std::int32_t y = 0;
    const std::int32_t n = getDesignCount();
    for (std::int32_t i = 0; i < n; ++i) {
        UEPI::IDesign* design = mCombinedDesign->getDesignAt(i);
        const char* name = design != nullptr ? design->getName() : nullptr;
        // Basting is passed over because the start position must belong to a real design; a design
        // without a name counts as real. If no design is left, x and y stay 0.
        if (design == nullptr || (name != nullptr && std::strcmp(name, kBastingName) == 0))
            continue;
        startOf(design, x, y);
        break;
    }
    std::string bytes;
    {
        // Compact XML holds its numbers as text.
        TWriterPtr buffer(new SERI::CStringBufferWriter(bytes));
        {
            SERI::CTextFileOutput stream(buffer, SERI::CTextFileOutput::eCompactXml);
            // The order is the file's layout: restoreSnapshot reads the numbers back by index,
            // from 0 for the format number to 4 for the basting setting.
            for (std::int32_t value : { kPositionVersion, hoop, x, y, bastingSetting() })
                stream.writeLong(value);
        }
        buffer->flush();
    }
    writeWhole(kSnapshotPositionFile, bytes);
}

// Returns the saved hoop, or -1 when the snapshot cannot be used. The design is loaded first and
// moved last, because the distance to move comes from the position file.
std::int32_t CUICEbyCombinedDesign::restoreSnapshot()
{
    MMU::CRcPtr<UEPI::IDesign> loaded;
    if (std::optional<std::string> bytes = readWhole(kSnapshotDesignFile)) {
        TReaderPtr buffer(new SERI::CBinaryBufferReader(bytes->data(), static_cast<std::int32_t>(bytes->size())));
        SERI::CTextFileInput stream(buffer, SERI::CTextFileOutput::eByteStream);
        std::int32_t version = 0;
        stream.readLong(&version);
        // Leaving here comes before clearDocument, so a design file of another format does not
        // cost the user the present document.
        if (!stream.isGood() || version != kDesignVersion)
            return -1;
        PARI::CRwParamSet colours;
        stream.readObject(colours);
        if (stream.isGood() && mCombinedDesign.get() != nullptr) {
            clearDocument();
            loaded = mCombinedDesign->loadDesignFromStream(stream, &colours, 0);
        }
    }
    std::optional<std::string> position = readWhole(kSnapshotPositionFile);
    if (!position)
        return -1;
    TReaderPtr buffer(new SERI::CBinaryBufferReader(position->data(), static_cast<std::int32_t>(position->size())));
    SERI::CTextFileInput stream(buffer, SERI::CTextFileOutput::eCompactXml);
    // The defaults cannot pass for a valid file: 0 is not the expected format number, and a file
    // that breaks off fails the stream check after the loop.
    std::int32_t values[5] = { 0, -1, 0, 0, 0 };
    for (std::int32_t& value : values) {
        if (!stream.isGood())
            break;
        stream.readLong(&value);
    }
    if (!stream.isGood() || values[0] != kPositionVersion)
        return -1;
    const std::int32_t hoop = values[1];
    if (mHoopModel != nullptr)
        mHoopModel->selectHoop(hoop);
    sendInt(PARI::EBY_INSERT_BASTING_STITCHES, values[4]);
    if (loaded.get() != nullptr) {
        setStopLayerMode(false);
        selectDesign(-1);
        pruneTransformationShares();
        syncTransformationShares();
        std::int32_t x = 0;
        std::int32_t y = 0;
        startOf(mCombinedDesign.get(), x, y);
        // The move is the saved start minus the start of the loaded design. A saved (120, 40) and
        // a loaded start of (100, 50) give a shift of (20, -10).
        transformSelectedDesign(4, static_cast<float>(values[2] - x), static_cast<float>(values[3] - y), false);
        updateInfoModels(true, 0);
        if (mModels != nullptr) {
            // Designs are counted from 0 inside and from 1 on the screen: index 0 shows "1", and a
            // negative index empties the text.
            mModels->setDesignSelectorText(
                mSelectedDesign >= 0 ? std::to_string(mSelectedDesign + 1) : std::string());
            mModels->resetStopLayerSelector();
            mModels->refreshStopLayerModels();
            mModels->refreshStopLayerModeText();
            mModels->refreshSelectionModels();
        }
    }
    return hoop;
}

} // namespace UICEby
