#pragma once

#include "embroidery/uepexp/cdesign.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/iletteringdata.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UEPExp {

// A design laid out from the glyphs of an embroidery font and a text. The
// font is read as an EXP stream whose stop layers are the glyphs, in the
// order of the supported characters.
class CLetteringDesign : public CDesign, public UEPI::ILetteringData {
public:
    static constexpr std::int32_t kStraight = 0;
    static constexpr std::int32_t kArc = 1;

    explicit CLetteringDesign(OMThread* context = nullptr);
    ~CLetteringDesign() override;

    // Keeps the thread of the first layer for the next layout.
    void clear() override;
    UEPI::ILetteringData* getLetteringData() override { return this; }
    void transform(const UEPI::CTransformation& transformation) override;
    // Reads the font: its layers become the glyphs.
    void readFrom(SERI::IInputStreamer& streamer) override;

    // ILetteringData
    const char* getText() const override { return mText.c_str(); }
    void setLayout(std::int32_t mode, double value) override;
    void setLetterSpacing(std::int32_t spacing) override;
    void setText(const char* text) override;

    // The glyph order; an HTML character reference counts as one character.
    void setSupportedCharacters(const std::string& characters);
    // The default glyph order of a font that states none.
    static std::string getDefaultCharacters();
    static std::vector<std::int32_t> toCodes(const std::string& text);

    const std::vector<std::int32_t>& getGlyphCodes() const { return mCodes; }
    CStopLayer* getGlyphLayers() const { return mGlyphs; }
    bool isVerticalFont() const { return mVertical; }

private:
    CStopLayer* glyphAt(std::int32_t code) const;
    void deleteGlyphs();
    void addSpaceGlyph();
    // The straight layout; the ranges of points each glyph produced.
    void layoutStraight();
    void layoutArc(double value);
    bool appliesTextTransformation() const;
    void applyTextTransformation();

    std::int32_t mMode = kStraight;
    double mValue = 0.0;
    std::int32_t mSpacing = 0;
    bool mVertical = false;
    std::vector<std::int32_t> mCodes;
    std::string mText;
    UEPI::CTransformation mTextTransform;
    CStopLayer* mGlyphs = nullptr;
    // First and last point each glyph of the last layout produced.
    std::vector<std::pair<CStitchCoord*, CStitchCoord*>> mPlaced;
};

} // namespace UEPExp
