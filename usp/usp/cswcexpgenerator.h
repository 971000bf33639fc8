#pragma once

#include "trace/seri/iserializable.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SDDI {
class CSynchronousStorageDeviceCatalog;
}

namespace USP {

// The writer of ".exp" stitch files: the records in memory, stored on
// the device "MyDesign". A record carries its step in 0.1 mm, X as given
// and Y negated; what a record cannot carry of a micrometre step is kept as
// a remainder for the next one, so the written steps follow the sum of the
// given ones. The image is the file: no header, no length.
class CSwcExpGenerator : public ISwcExpGenerator, public SERI::ISerializable {
public:
    static constexpr const char* kDeviceName = "MyDesign";
    // The largest X or Y, in micrometres, that one record carries.
    static constexpr std::int32_t kMaxStep = 12700;

    // --- ISwcExpGenerator ------------------------------------------------------
    void reset() override { clear(); }
    void addStitch(std::int32_t x, std::int32_t y) override { append(x, y, false); }
    void addMove(std::int32_t x, std::int32_t y) override { append(x, y, true); }
    void start() override { mStarted = true; }
    void finish() override { addEnd(); }
    void getMonochromeName(std::string& name) const override { name = "Sew-Stitch-Monochrome"; }
    void getMultiColorName(std::string& name) const override { name = "Sew-Stitch-Multi-Color"; }
    // An entry of the same name is replaced; the new one is read-only. The
    // image stays, so it may be saved again.
    bool save(const std::string& fileName) override;

    // Empties the image; the remainders stay, so a new file goes on from
    // the last one's. Only a new writer starts from 0.
    void clear() { mImage.clear(); }
    void addColorChange();
    void addEnd();
    const std::vector<std::uint8_t>& getImage() const { return mImage; }
    std::int32_t getXRemainder() const { return mXRemainder; }
    std::int32_t getYRemainder() const { return mYRemainder; }
    bool isStarted() const { return mStarted; }

    // --- SERI::ISerializable: the image, byte by byte; never read back ------------
    void readFrom(SERI::IInputStreamer&) override {}
    const char* getClassName() const override { return "CSwcExpGenerator"; }
    void writeTo(SERI::IOutputStreamer& streamer) override;

private:
    // A step beyond the maximum is cut into equal pieces; what the cut drops
    // (less than a micrometre per piece) is not carried.
    void append(std::int32_t x, std::int32_t y, bool move);
    void appendPiece(std::int32_t x, std::int32_t y);
    bool store(SDDI::CSynchronousStorageDeviceCatalog& catalog, const std::string& fileName);

    std::vector<std::uint8_t> mImage;
    std::int32_t mXRemainder = 0;
    std::int32_t mYRemainder = 0;
    bool mStarted = false;
};

} // namespace USP
