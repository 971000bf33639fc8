/*
 * Builds the stitches of a text from the glyphs of an embroidery font. readFrom turns the layers
 * of the font into a glyph list that runs in step with mCodes, so the supported characters have to
 * be set before the font is read. setText, setLayout and setLetterSpacing then rebuild the points
 * in a fixed order: a straight line, an arc where one is wanted, and last the transformation
 * gathered by transform. layoutStraight notes in mPlaced which points each glyph produced, and
 * layoutArc bends the text by moving those ranges.
 */
#include "embroidery/uepexp/cletteringdesign.h"

#include "embroidery/uepexp/cstitchiterator.h"
#include "trace/seri/iinputstreamer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <numbers>

namespace UEPExp {

namespace {

    constexpr std::int32_t kSpace = 32;
    // A "1" whose ends lie further apart in y runs vertically.
    constexpr float kVerticalRise = 30.0F;

    // Carries the thread only; the points of both layers stay as they are.
    void copyThread(const CStopLayer& from, CStopLayer& to)
    {
        to.setRed(from.getRed());
        to.setGreen(from.getGreen());
        to.setBlue(from.getBlue());
        to.setBrand(from.getBrand());
        to.setCode(from.getCode());
        to.setColorName(from.getColorName());
    }

    // The box of a chain of points from first to last.
    UEPI::CBoundingBox boxOf(CStitchCoord* first, CStitchCoord* last)
    {
        // Coordinates lose their fraction here. The points (10, 10) and (20, 0) give x from 10 to
        // 20 and y from 0 to 10. With no points the box stays as it was constructed.
        UEPI::CBoundingBox box;
        bool any = false;
        for (CStitchCoord* c = first; c != nullptr; c = c->getNextCoord()) {
            const auto x = static_cast<std::int32_t>(c->getX());
            const auto y = static_cast<std::int32_t>(c->getY());
            if (!any) {
                box = { x, x, y, y };
                any = true;
            } else {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
            // The test comes after the point has been counted, so last belongs to the box. The
            // chain goes on into the next glyph, which must not be measured.
            if (c == last)
                break;
        }
        return box;
    }

} // namespace

CLetteringDesign::CLetteringDesign(OMThread* context)
    : CDesign(context)
{
}

CLetteringDesign::~CLetteringDesign() { deleteGlyphs(); }

void CLetteringDesign::deleteGlyphs()
{
    CStopLayer* layer = mGlyphs;
    mGlyphs = nullptr;
    while (layer != nullptr) {
        // The next layer is fetched first, since the link is gone once the layer is deleted.
        CStopLayer* next = layer->getNextLayer();
        delete layer;
        layer = next;
    }
}

std::vector<std::int32_t> CLetteringDesign::toCodes(const std::string& text)
{
    std::vector<std::int32_t> codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The shortest reference is four characters long, such as "&#9;". In "&#8364;" the digits
        // add up to 8364, and i moves to the semicolon, so the whole reference gives one code. If
        // the digits or the semicolon are missing, the "&" counts as itself and the following
        // characters are read one by one.
        if (text[i] == '&' && i + 3 < text.size() && text[i + 1] == '#') {
            std::size_t end = i + 2;
            std::int32_t value = 0;
            // The bound on value is tested before each further digit, so a long row of digits
            // cannot overflow the 32-bit number.
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && value < 0x110000)
                value = value * 10 + (text[end++] - '0');
            if (end > i + 2 && end < text.size() && text[end] == ';') {
                codes.push_back(value);
                i = end;
                continue;
            }
        }
        // The cast keeps bytes above 127 positive: 0xA1 becomes 161, not a negative code that
        // would match no glyph.
        codes.push_back(static_cast<unsigned char>(text[i]));
    }
    return codes;
}

// The order is what counts: the position of a character here is the position of its layer in the
// font. Inserting or moving one shifts every glyph after it. Characters above 127 are single
// bytes, and only the one written as a reference takes several.
std::string CLetteringDesign::getDefaultCharacters()
{
    std::string text;
    for (char c = 'A'; c <= 'Z'; ++c)
        text += c;
    for (char c = 'a'; c <= 'z'; ++c)
        text += c;
    text += "1234567890,./?!@#$%&*()-'\";:";
    auto range = [&text](int from, int to) {
        // The counter is an int because a signed char could not hold 0xFF, the end of one of the
        // ranges.
        for (int c = from; c <= to; ++c)
            text += static_cast<char>(c);
    };
    range(0xA1, 0xA1);
    range(0xBF, 0xBF);
    range(0xC0, 0xD6);
    range(0xD8, 0xF6);
    range(0xF8, 0xFE);
    text += "+=";
    range(0xA3, 0xA3);
    range(0xA5, 0xA5);
    range(0xFF, 0xFF);
    text += "&#8364;";
    range(0xA2, 0xA2);
    text += "\\_";
    return text;
}

void CLetteringDesign::setSupportedCharacters(const std::string& characters) { mCodes = toCodes(characters); }

// Walks codes and layers side by side, so the n-th code names the n-th layer. The first match wins
// if a code occurs twice, and a list with fewer layers than codes ends the search with null.
CStopLayer* CLetteringDesign::glyphAt(std::int32_t code) const
{
    CStopLayer* layer = mGlyphs;
    for (std::int32_t c : mCodes) {
        if (layer == nullptr)
            return nullptr;
        if (c == code)
            return layer;
        layer = layer->getNextLayer();
    }
    return nullptr;
}

void CLetteringDesign::clear()
{
    // The first glyph serves as the store for the thread, and layoutStraight takes it from there.
    // This has to happen before the base class drops the layers.
    CStopLayer* first = getFirstStopLayer();
    if (first != nullptr && mGlyphs != nullptr)
        copyThread(*first, *mGlyphs);
    CDesign::clear();
}

void CLetteringDesign::transform(const UEPI::CTransformation& transformation)
{
    // The transformation is both remembered and applied at once: the present points move now, and
    // later layouts are moved the same way by applyTextTransformation.
    mTextTransform.postMultiply(transformation);
    CDesign::transform(transformation);
}

void CLetteringDesign::readFrom(SERI::IInputStreamer& streamer)
{
    CDesign::readFrom(streamer);
    deleteGlyphs();
    // The layers change owner here, which leaves the design itself empty until a text is set.
    mGlyphs = takeLayers();
    if (CStopLayer* one = glyphAt('1')) {
        CStitchCoord* head = one->getFirstCoord();
        CStitchCoord* tail = one->getLastCoord();
        mVertical = head != nullptr && std::fabs(tail->getY() - head->getY()) > kVerticalRise;
    }
    addSpaceGlyph();
}

void CLetteringDesign::addSpaceGlyph()
{
    CStopLayer* zero = glyphAt('0');
    if (glyphAt(kSpace) != nullptr || zero == nullptr)
        return;
    UEPI::CBoundingBox box;
    zero->getBoundingBox(box, false);
    // A space is 0.6 of the width of the "0", so a "0" 200 wide gives a jump of 120. In a vertical
    // font it runs downwards, by 0.7 of the height.
    const float dx = mVertical ? 0.0F : static_cast<float>(std::trunc(0.6 * box.getWidth()));
    const float dy = mVertical ? -static_cast<float>(std::trunc(0.7 * box.getHeight())) : 0.0F;
    auto* space = new (std::nothrow) CStopLayer;
    auto* from = new CStitchCoord(0.0F, 0.0F, eJump);
    auto* to = new CStitchCoord(dx, dy, eJump);
    if (space == nullptr || from == nullptr || to == nullptr) {
        delete space;
        delete from;
        delete to;
        return;
    }
    space->append(from);
    space->append(to);
    CStitchIterator prepare(space);
    prepare.splitLongStitches(CStitchIterator::kStepLimit, false);
    space->setNextLayer(mGlyphs);
    mGlyphs = space;
    // The glyph order is the code order: the space goes in front of both.
    mCodes.insert(mCodes.begin(), kSpace);
}

void CLetteringDesign::setText(const char* text)
{
    const std::string next = text != nullptr ? text : "";
    // The same text again leaves the points alone, so pointers to them stay valid.
    if (next == mText)
        return;
    mText = next;
    // A new text is laid out straight; the stored bend returns with the next layout call.
    layoutStraight();
    applyTextTransformation();
    clearBoxes();
}

void CLetteringDesign::setLayout(std::int32_t mode, double value)
{
    mMode = mode;
    mValue = value;
    if (mText.empty())
        return;
    layoutStraight();
    // Zero means no bend. It must not reach layoutArc, which would still curve the text on a very
    // large radius.
    if (value != 0.0)
        layoutArc(value);
    applyTextTransformation();
    clearBoxes();
}

void CLetteringDesign::setLetterSpacing(std::int32_t spacing)
{
    if (spacing == mSpacing)
        return;
    mSpacing = spacing;
    // The new spacing is already stored, so a text set later uses it.
    if (mText.empty() || (mMode != kStraight && mMode != kArc))
        return;
    layoutStraight();
    if (mMode == kArc && mValue != 0.0)
        layoutArc(mValue);
    applyTextTransformation();
    clearBoxes();
}

bool CLetteringDesign::appliesTextTransformation() const
{
    return !mTextTransform.isIdentity() && getParent() != nullptr;
}

void CLetteringDesign::applyTextTransformation()
{
    // Calls the base class on purpose: the method of this class would multiply the transformation
    // into mTextTransform a second time.
    if (appliesTextTransformation())
        CDesign::transform(mTextTransform);
}

void CLetteringDesign::layoutStraight()
{
    float penX = 0.0F;
    float penY = 0.0F;
    // The start has to be read before clear removes the points. With a move by (100, 50) the first
    // point lies at (100, 50), the inverse gives (0, 0), and the move at the end brings it back to
    // (100, 50).
    if (CStopLayer* layer = getFirstStopLayer(); layer != nullptr && layer->getFirstCoord() != nullptr) {
        penX = layer->getFirstCoord()->getX();
        penY = layer->getFirstCoord()->getY();
        // The layout is transformed again at its end: it starts where the
        // first point was before that, or the text moves on at every change.
        if (appliesTextTransformation())
            mTextTransform.inverse().apply(penX, penY);
    }
    clear();
    mPlaced.clear();
    const std::vector<std::int32_t> text = toCodes(mText);
    // One flag for each entry of mCodes, by the same index; it decides below which glyphs stay.
    std::vector<bool> used(mCodes.size(), false);
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return;
    if (mGlyphs != nullptr) {
        copyThread(*mGlyphs, *layer);
    } else {
        layer->setBrand("Isacord 40");
        layer->setCode("20");
    }
    appendLayer(layer);
    for (int i = 0; i < 2; ++i)
        if (CStitchCoord* c = new CStitchCoord(penX, penY, eJump))
            layer->append(c);
    CStitchCoord* last = layer->getLastCoord();
    if (last == nullptr)
        return;
    for (std::int32_t code : text) {
        CStopLayer* glyph = glyphAt(code);
        // A character the font lacks is laid out as a space. Without a space glyph it is skipped
        // and takes no letter spacing either.
        if (glyph == nullptr)
            glyph = glyphAt(kSpace);
        if (glyph == nullptr)
            continue;
        std::size_t index = 0;
        for (CStopLayer* g = mGlyphs; g != nullptr && g != glyph; g = g->getNextLayer())
            ++index;
        if (index < used.size())
            used[index] = true;
        CStitchCoord* first = nullptr;
        CStitchIterator steps(glyph->getFirstCoord());
        float dx = 0.0F;
        float dy = 0.0F;
        std::int32_t kind = 0;
        while (steps.getNextFloatDelta(dx, dy, kind)) {
            if (kind == eNoOutput)
                continue;
            // A step without length adds no point but gives its kind to the point before it, which
            // may belong to the previous glyph or to the start.
            if (dx == 0.0F && dy == 0.0F && (kind == eJump || kind == eConnection)) {
                last->setType(static_cast<std::uint8_t>(kind));
                continue;
            }
            // The pen runs on from glyph to glyph and moves by whole units. In "A A" the first "A"
            // ends at x 20, the space of 120 leads to 140, and the second "A" ends at 160.
            penX += std::trunc(dx);
            penY += std::trunc(dy);
            auto* c = new CStitchCoord(penX, penY, static_cast<std::uint8_t>(kind));
            if (c == nullptr)
                break;
            layer->append(c);
            last = c;
            if (first == nullptr)
                first = c;
        }
        // A glyph that added no point has no range and is left out of the bend.
        if (first != nullptr)
            mPlaced.emplace_back(first, last);
        if (mVertical)
            penY -= static_cast<float>(mSpacing);
        else
            penX += static_cast<float>(mSpacing);
    }
    CStitchIterator all(getFirstStopLayer());
    // Letter spacing lengthens the step into the next glyph, for example from 120 to 125 with a
    // spacing of 5, so the steps are checked against the limit again.
    if (mSpacing != 0)
        all.splitLongStitches(CStitchIterator::kStepLimit, true);
    all.reset();
    all.markTrims(true);
    // Glyphs the text does not use go, but the space stays.
    CStopLayer* previous = nullptr;
    CStopLayer* g = mGlyphs;
    std::vector<std::int32_t> kept;
    // Here i counts the original positions, so mCodes must stay unchanged until the loop ends. For
    // "A A" the codes space, "0", "A" become space, "A", and the layer of the "0" is unlinked and
    // deleted along with its code.
    for (std::size_t i = 0; g != nullptr; ++i) {
        CStopLayer* next = g->getNextLayer();
        const std::int32_t code = i < mCodes.size() ? mCodes[i] : -1;
        if (i < used.size() && !used[i] && code != kSpace) {
            if (previous != nullptr)
                previous->setNextLayer(next);
            else
                mGlyphs = next;
            delete g;
        } else {
            previous = g;
            if (code >= 0)
                kept.push_back(code);
        }
        g = next;
    }
    mCodes = kept;
}

void CLetteringDesign::layoutArc(double value)
{
    if (mPlaced.empty())
        return;
    // A larger value bends more: 0.5 gives a radius of about 648. The 0.04 keeps the radius below
    // 8750 however small the value is.
    const double radius = 350.0 / (std::fabs(value) + 0.04);
    const double side = value > 0.0 ? 1.0 : -1.0;
    const UEPI::CBoundingBox firstBox = boxOf(mPlaced.front().first, mPlaced.front().second);
    const double x0 = firstBox.getCenterX();
    const double y0 = firstBox.getCenterY();
    double lastAngle = 0.0;
    for (const auto& [first, last] : mPlaced) {
        const UEPI::CBoundingBox box = boxOf(first, last);
        const double cx = box.getCenterX();
        const double cy = box.getCenterY();
        const double advance = mVertical ? y0 - cy : cx - x0;
        // The straight distance from the first glyph becomes the length along the arc, so the
        // glyphs keep their spacing. The first has distance 0 and stays in place. With radius 648,
        // a glyph 80 further on turns by about 7.07 degrees, and its centre sinks by about 4.9.
        const double theta = advance / radius;
        const double degrees = advance * 360.0 / (2.0 * std::numbers::pi * radius);
        double nx = 0.0;
        double ny = 0.0;
        if (mVertical) {
            nx = x0 + side * radius - side * radius * std::cos(theta);
            ny = y0 - radius * std::sin(theta);
        } else {
            nx = x0 + radius * std::sin(theta);
            ny = y0 - side * radius + side * radius * std::cos(theta);
        }
        UEPI::CTransformation place;
        // Turns the glyph about its own centre and then shifts that centre onto the arc, so its
        // shape is kept.
        place.rotate(cx, cy, mVertical ? side * degrees : -side * degrees);
        place.tx += nx - cx;
        place.ty += ny - cy;
        for (CStitchCoord* c = first; c != nullptr; c = c->getNextCoord()) {
            float x = c->getX();
            float y = c->getY();
            place.apply(x, y);
            c->setPosition(x, y);
            if (c == last)
                break;
        }
        lastAngle = mVertical ? side * degrees : -side * degrees;
    }
    // Back by half the angle, so that the text stands symmetrically.
    clearBoxes();
    UEPI::CBoundingBox whole;
    getBoundingBox(whole, false);
    UEPI::CTransformation back;
    back.rotate(whole.getCenterX(), whole.getCenterY(), -lastAngle / 2.0);
    // Takes in every point, including the two start points that belong to no glyph. The first
    // point therefore moves too, and the next layout starts from its new place.
    for (CStopLayer* l = getFirstStopLayer(); l != nullptr; l = l->getNextLayer())
        for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord()) {
            float x = c->getX();
            float y = c->getY();
            back.apply(x, y);
            c->setPosition(x, y);
        }
    clearBoxes();
}

} // namespace UEPExp
