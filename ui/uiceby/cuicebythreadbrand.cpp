/*
 * Loads a colour chart picked in a file list into rows of number, brand, name and colour, and ties
 * the selected row to the design's current stop layer. A change in the file list runs
 * modelChanged, which opens the member and hands it to loadChart, and that ends by searching the
 * row for the current layer. A newly selected layer runs the same search but may switch the chart,
 * which leads back into loadChart; gFollowing stops the inner search there. Rows can also be
 * matched to layers by nearest colour. The row list points back to its owner without holding it,
 * so it must be detached first.
 */
#include "ui/uiceby/cuicebythreadbrand.h"

#include "embroidery/uepi/istoplayer.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/ireader.h"
#include "trace/seri/ifilecontainer.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifcolorbitmapprovider.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuiftextdescriptor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace UICEby {

namespace {

    // Set while a stop layer is being followed: selecting a chart loads it,
    // and the load's own follow-up must not start over.
    bool gFollowing = false;

    // The sizes are compared first, because std::equal reads as many characters from b as a has.
    // The casts matter too: std::tolower is undefined for negative char values.
    bool sameIgnoringCase(const std::string& a, const std::string& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    std::string text(const char* value) { return value != nullptr ? value : ""; }

    // The chart of a stop-layer kind: extension and file pattern.
    std::pair<const char*, const char*> chartOf(std::int32_t kind)
    {
        // Kind 5 is decided before the stone kinds are asked, and whatever is left falls to the
        // .tch charts.
        if (kind == 5)
            return { ".pch", "*.pch" };
        if (CUICEbyCombinedDesign::isStoneKind(kind))
            return { ".sch", "*.sch" };
        return { ".tch", "*.tch" };
    }

    bool useCieDistance()
    {
        std::int32_t setting = 0;
        return PARI::getIntParameterValue(PARI::EBY_COLOR_SETTING, setting) && setting == 1;
    }

    // sRGB to CIE L*a*b* against the reference white of the charts.
    void toLab(std::int32_t r, std::int32_t g, std::int32_t b, double& l, double& a, double& bb)
    {
        const auto linear = [](std::int32_t c) {
            const double v = static_cast<double>(c) / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double R = linear(r) * 100.0;
        const double G = linear(g) * 100.0;
        const double B = linear(b) * 100.0;
        const double x = (R * 0.4124 + G * 0.3576 + B * 0.1805) / 94.811;
        const double y = (R * 0.2126 + G * 0.7152 + B * 0.0722) / 100.0;
        const double z = (R * 0.0193 + G * 0.1192 + B * 0.9505) / 107.304;
        // The straight branch covers very dark values. For black t is 0 and f gives 16/116, so l
        // comes out as 116 * 16/116 - 16 = 0.
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        const double fx = f(x);
        const double fy = f(y);
        const double fz = f(z);
        l = 116.0 * fy - 16.0;
        a = 500.0 * (fx - fy);
        bb = 200.0 * (fy - fz);
    }

} // namespace

// ---- Parsing

std::uint8_t CUICEbyThreadBrand::parseColour(const std::string& field)
{
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    // Taken modulo 256 as read: the low 8 bits of the whole number, however
    // long it is.
    std::uint32_t value = 0;
    // Masking at each step gives the same low 8 bits as masking at the end and keeps value from
    // overflowing: "300" runs 3, 30, 300 & 255 = 44. Reading stops at the first non-digit, and a
    // field without digits gives 0.
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        value = (value * 10 + static_cast<std::uint32_t>(field[i] - '0')) & 0xFFU;
    // The second mask is needed for a negative zero, where 256 - 0 would not fit; "-1" gives 255.
    return static_cast<std::uint8_t>(negative ? (256 - value) & 0xFFU : value);
}

std::optional<CUICEbyThreadBrand::SRow> CUICEbyThreadBrand::parseLine(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Stops after seven fields, so anything behind the seventh comma is ignored. A line with fewer
    // fields is rejected below, while empty fields between commas count. The fourth field is read
    // but not used.
    while (fields.size() < 7) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() < 7)
        return std::nullopt;
    SRow row;
    const std::size_t digits = fields[0].find_first_not_of('0');
    // Leading zeros go, so "0042" is stored as "42", the form in which onTextChanged looks numbers
    // up.
    row.number = digits == std::string::npos ? std::string() : fields[0].substr(digits);
    row.brand = fields[1];
    row.name = fields[2];
    row.red = parseColour(fields[4]);
    row.green = parseColour(fields[5]);
    row.blue = parseColour(fields[6]);
    return row;
}

std::int64_t CUICEbyThreadBrand::integerDistance(
    std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2, std::int32_t b2)
{
    // The mean red shifts weight between red and blue: red counts about 2 to 3 times, blue 3 to 2
    // times, green 4 times. Against black, pure red (m = 127) gives 639 * 65025 >> 8 = 162308,
    // pure green 260100 and pure blue (m = 0) 194820. No root is taken, since the result serves
    // for ranking.
    const std::int64_t m = (r2 + r1) / 2;
    const std::int64_t dr = r1 - r2;
    const std::int64_t dg = g1 - g2;
    const std::int64_t db = b1 - b2;
    return (((512 + m) * dr * dr) >> 8) + 4 * dg * dg + (((767 - m) * db * db) >> 8);
}

double CUICEbyThreadBrand::cieDistance(
    std::int32_t r1, std::int32_t g1, std::int32_t b1, std::int32_t r2, std::int32_t g2, std::int32_t b2)
{
    double l1 = 0;
    double a1 = 0;
    double bb1 = 0;
    double l2 = 0;
    double a2 = 0;
    double bb2 = 0;
    toLab(r1, g1, b1, l1, a1, bb1);
    toLab(r2, g2, b2, l2, a2, bb2);
    return std::sqrt((l1 - l2) * (l1 - l2) + (a1 - a2) * (a1 - a2) + (bb1 - bb2) * (bb1 - bb2));
}

bool CUICEbyThreadBrand::brandMatches(const std::string& layerBrand, const std::string& chartBrand)
{
    // Whole names are compared without regard to case, but the prefix test is exact: "ALPHA" and
    // "Alpha" both match a chart of brand "Alpha", while for "Alpha Rayon" just "Alpha" does. An
    // empty layer brand matches any chart.
    return sameIgnoringCase(layerBrand, chartBrand) || chartBrand.compare(0, layerBrand.size(), layerBrand) == 0;
}

// ---- CThread

CUICEbyThreadBrand::CThread::CThread(const SRow& row)
    : mBlue(row.blue)
    , mGreen(row.green)
    , mRed(row.red)
    , mBrand(row.brand)
    , mNumber(row.number)
    , mName(row.name)
{
}

CUICEbyThreadBrand::CThread::~CThread() { UIF::dropReference(mText); }

void CUICEbyThreadBrand::CThread::setBlue(std::uint8_t value)
{
    mBlue = value;
    notifyListeners();
}

void CUICEbyThreadBrand::CThread::setGreen(std::uint8_t value)
{
    mGreen = value;
    notifyListeners();
}

void CUICEbyThreadBrand::CThread::setRed(std::uint8_t value)
{
    mRed = value;
    notifyListeners();
}

void CUICEbyThreadBrand::CThread::setBrand(const char* value)
{
    mBrand = text(value);
    notifyListeners();
}

void CUICEbyThreadBrand::CThread::setCode(const char* value)
{
    mNumber = text(value);
    notifyListeners();
}

void CUICEbyThreadBrand::CThread::setColorName(const char* value)
{
    mName = text(value);
    notifyListeners();
}

UIF::IUIFTextProvider* CUICEbyThreadBrand::CThread::getTextProvider()
{
    // Made at the first request and released in the destructor; number 42 named Red reads "42.
    // Red".
    if (mText == nullptr)
        UIF::assignReference(mText, new UIF::CUIFSimpleTextProvider((mNumber + ". " + mName).c_str(), true));
    return mText;
}

UIF::IUIFBitmapProvider* CUICEbyThreadBrand::CThread::getBitmapProvider()
{
    // A new provider is made per call, so it shows the colour the row has at that moment.
    const UIF::CUIFColor colour(mRed, mGreen, mBlue, 0);
    if (CUICEbySettings::get().detailedStopLayerDisplay)
        return new UIF::CUIFColorBitmapProvider(colour, colour, UIF::CUIFAlignment());
    auto* swatch
        = new UIF::CUIFColorBitmapProvider(colour, UIF::CUIFColor(0, 0, 0, 0), UIF::CUIFAlignment(0, 4, 1, 0, true));
    swatch->setSize(35, 34);
    return swatch;
}

void CUICEbyThreadBrand::CThread::beforeDraw(UIF::CUIFWidget* widget)
{
    if (widget == nullptr || !CUICEbySettings::get().detailedStopLayerDisplay)
        return;
    UIF::CUIFVisualAspect* aspect = widget->getCurrentVisualAspect();
    if (aspect == nullptr)
        return;
    // Picks white text on dark rows and black on light ones. A sum of 450, such as 150 + 150 +
    // 150, still counts as dark; 451 does not.
    const bool dark = std::int32_t { mRed } + mGreen + mBlue <= 450;
    const std::uint8_t shade = dark ? 255 : 0;
    for (UIF::CUIFTextDescriptor* descriptor : { aspect->findTextDescriptor(), aspect->findSecondTextDescriptor() })
        if (descriptor != nullptr && descriptor->getColor().isSet())
            descriptor->getColor().setRGB(shade, shade, shade);
}

// ---- The map-all action

CUICEbyThreadBrand::CActionMapAllDesignStopLayersIfBrandDiffers::CActionMapAllDesignStopLayersIfBrandDiffers(
    CThreadList* list)
    : mList(list)
{
    // The assertion does not replace the null checks here and below. The reference taken keeps the
    // list alive as long as the action; once the list is detached, running the action does
    // nothing, because no document is found.
    ZEL_ASSERT(mList != nullptr);
    if (mList != nullptr)
        mList->addRef();
}

CUICEbyThreadBrand::CActionMapAllDesignStopLayersIfBrandDiffers::~CActionMapAllDesignStopLayersIfBrandDiffers()
{
    if (mList != nullptr)
        mList->release();
}

void CUICEbyThreadBrand::CActionMapAllDesignStopLayersIfBrandDiffers::doAction(UICI::CUIConfirmationTokenPtr)
{
    if (mList != nullptr)
        mList->mapAllStopLayers(true);
}

// ---- CThreadList

CUICEbyThreadBrand::CThreadList::CThreadList(CUICEbyThreadBrand* brand)
    : mBrand(brand)
{
    mThreads.reserve(50);
    mNumberEntry = new UICUtil::CUIModelText(UICUtil::CUIModelText::kModeNumeric);
    // The base is named to say which reference count is meant; detach() must release through the
    // same one.
    mNumberEntry->UIF::CUIFSimpleTextPresentationModel::addRef();
    mNumberEntry->addTextCB(this);
}

CUICEbyThreadBrand::CThreadList::~CThreadList()
{
    detach();
    clearRows();
}

void CUICEbyThreadBrand::CThreadList::detach()
{
    // The document is reached through mBrand, so the listener has to be removed before that
    // pointer is cleared. Calling this twice is fine: the owner calls it when it goes, the list's
    // destructor calls it again, and by then both pointers are null.
    if (CUICEbyCombinedDesign* document = mBrand != nullptr ? mBrand->getDocument() : nullptr)
        document->removeDocumentListener(this);
    mBrand = nullptr;
    if (UICUtil::CUIModelText* entry = std::exchange(mNumberEntry, nullptr)) {
        entry->removeTextCB(this);
        entry->UIF::CUIFSimpleTextPresentationModel::release();
    }
}

void CUICEbyThreadBrand::CThreadList::clearRows()
{
    for (CThread* thread : mThreads)
        thread->release();
    mThreads.clear();
}

void CUICEbyThreadBrand::CThreadList::clearNumberEntry()
{
    if (mNumberEntry != nullptr)
        mNumberEntry->clear();
}

std::int32_t CUICEbyThreadBrand::CThreadList::findNumber(const std::string& number) const
{
    for (std::size_t i = 0; i < mThreads.size(); ++i)
        if (number == mThreads[i]->getCode())
            return static_cast<std::int32_t>(i);
    return -1;
}

void CUICEbyThreadBrand::CThreadList::loadChart(FSAI::IReader* reader)
{
    clearNumberEntry();
    if (reader != nullptr) {
        // The old rows are released here, so the selection is reset and listeners are told of the
        // empty list before new rows arrive.
        clearRows();
        mSelectedIndex = -1;
        notifyListeners();
        std::string line;
        bool cut = false;
        // Empty lines are skipped, so a CR LF pair ends one line and not two. Lines that parseLine
        // rejects leave no row and no message.
        const auto finishLine = [&] {
            if (line.empty())
                return;
            if (std::optional<SRow> row = parseLine(line)) {
                auto* thread = new CThread(*row);
                thread->addRef();
                mThreads.push_back(thread);
            }
            line.clear();
        };
        char byte = 0;
        while (reader->read(&byte, 1) == 1) {
            if (byte == '\n' || byte == '\r') {
                finishLine();
                continue;
            }
            // Bytes past the limit are dropped up to the next line end; the part that was kept is
            // still parsed as a row.
            if (line.size() < kLineLength)
                line.push_back(byte);
            else
                cut = true;
        }
        // Takes in a last line that has no line end.
        finishLine();
        if (cut)
            traceText(TCSI::eTraceError, "CThreadList: a chart line longer than 499 characters was cut");
        notifyListeners();
    }
    // False, because a chart that has just been loaded must not be swapped for the one matching
    // the layer.
    selectForCurrentStopLayer(false);
}

void CUICEbyThreadBrand::CThreadList::setValue(float value)
{
    // -1 chooses none; any other value that names no row would leave the
    // value past the list's own range, so it changes nothing.
    const bool none = value == -1.0F;
    // The comparison of value with itself fails for NaN, which must not reach the cast below. A
    // fraction is cut off, so 2.7 chooses row 2.
    if (!none && (!(value == value) || value < 0.0F || value >= static_cast<float>(mThreads.size())))
        return;
    clearNumberEntry();
    mSelectedIndex = static_cast<std::int32_t>(value);
    if (none) {
        notifyListeners();
        return;
    }
    CUICEbyCombinedDesign* document = mBrand != nullptr ? mBrand->getDocument() : nullptr;
    // Choosing a row also recolours the current stop layer. Without a document or layer the
    // selection still changes.
    if (document != nullptr) {
        UEPI::IStopLayer* layer = document->getStopLayer(document->getCurrentStopLayerIndex());
        if (layer != nullptr)
            document->changeStopLayerColor(layer, mThreads[static_cast<std::size_t>(mSelectedIndex)], true);
    }
    notifyListeners();
}

UIF::CUIFPresentationModel* CUICEbyThreadBrand::CThreadList::getItemModel(float value)
{
    if (!(value == value) || value < 0.0F || value >= static_cast<float>(mThreads.size()))
        return nullptr;
    // The list's own row is handed out with no reference added here; loading another chart
    // releases it.
    return mThreads[static_cast<std::size_t>(value)];
}

void CUICEbyThreadBrand::CThreadList::onStopLayerSelected(int /*previousLayer*/, int /*selectedLayer*/)
{
    selectForCurrentStopLayer(true);
}

void CUICEbyThreadBrand::CThreadList::onTextChanged(float value)
{
    // Typed digits are matched as written: past seven digits the float
    // rounds to a neighbouring number, past the integer range it says none.
    const std::string typed = mNumberEntry != nullptr ? text(mNumberEntry->getText()) : std::string();
    if (!typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t first = typed.find_first_not_of('0');
        // Typing moves the selection but leaves the layer's colour alone; setValue is what changes
        // it. "007" is looked up as "7".
        mSelectedIndex = findNumber(first == std::string::npos ? std::string("0") : typed.substr(first));
        notifyListeners();
        return;
    }
    if (!std::isfinite(value) || std::fabs(value) > static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        mSelectedIndex = -1;
        notifyListeners();
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    mSelectedIndex = findNumber(number);
    notifyListeners();
}

void CUICEbyThreadBrand::CThreadList::selectForCurrentStopLayer(bool switchChart)
{
    if (gFollowing)
        return;
    gFollowing = true;
    CUICEbyCombinedDesign* document = mBrand != nullptr ? mBrand->getDocument() : nullptr;
    UEPI::IStopLayer* layer
        = document != nullptr ? document->getStopLayer(document->getCurrentStopLayerIndex()) : nullptr;
    if (layer != nullptr && !mThreads.empty()) {
        mSelectedIndex = -1;
        const UEPI::IThreadData* thread = layer->getThreadData();
        const std::string brand = thread != nullptr ? text(thread->getBrand()) : "";
        const std::string number = thread != nullptr ? text(thread->getCode()) : "";
        const auto [extension, pattern] = chartOf(CUICEbyCombinedDesign::getStopLayerKind(layer));
        // No null check on mBrand is needed, as a layer can only have been found through it.
        UICUtil::CUIModelFileContainer* files = mBrand->getFileList();
        // The file pattern has to suit the kind of layer: moving from a thread layer to one of
        // kind 5 changes "*.tch" to "*.pch" and picks the first such file. That may replace the
        // rows, which is why they are tested for being empty again before use.
        if (switchChart && files != nullptr && files->getPattern() != pattern) {
            files->setPattern(pattern);
            files->setValue(0.0F);
        }
        bool matches = !mThreads.empty() && brandMatches(brand, mThreads.front()->getBrand());
        // If the loaded chart is of another brand, a file named after the layer's brand is tried,
        // such as "Alpha.tch".
        if (switchChart && !matches && files != nullptr && files->selectByName(brand + extension))
            matches = true;
        if (matches && !mThreads.empty()) {
            mSelectedIndex = findNumber(number);
            notifyListeners();
        }
    }
    // Must be reached on every path after the flag is set, or later layers would no longer be
    // followed.
    gFollowing = false;
}

void CUICEbyThreadBrand::CThreadList::mapAllStopLayers(bool onlyOtherBrands)
{
    CUICEbyCombinedDesign* document = mBrand != nullptr ? mBrand->getDocument() : nullptr;
    if (document == nullptr || mThreads.empty())
        return;
    const std::string firstBrand = mThreads.front()->getBrand();
    const std::int32_t current = document->getCurrentStopLayerIndex();
    const std::int32_t currentKind = CUICEbyCombinedDesign::getStopLayerKind(document->getStopLayer(current));
    const std::int32_t count = document->getStopLayerCount();
    for (std::int32_t i = 0; i < count; ++i) {
        UEPI::IStopLayer* layer = document->getStopLayer(i);
        if (layer == nullptr)
            continue;
        const UEPI::IThreadData* thread = layer->getThreadData();
        if (thread == nullptr)
            continue;
        // This comparison is exact, unlike brandMatches, so a brand that differs just in case is
        // mapped again.
        if (onlyOtherBrands && text(thread->getBrand()) == firstBrand)
            continue;
        const bool cie = useCieDistance();
        std::size_t best = 0;
        double bestDistance = std::numeric_limits<double>::max();
        // The strict comparison keeps the first of equally near rows. With the integer measure, a
        // layer of (200, 0, 0) is 8732 from a row of (255, 0, 0) and 1096 from one of (180, 0, 0),
        // so the second is taken.
        for (std::size_t row = 0; row < mThreads.size(); ++row) {
            const CThread& t = *mThreads[row];
            const double d = cie ? cieDistance(thread->getRed(), thread->getGreen(), thread->getBlue(), t.getRed(),
                                 t.getGreen(), t.getBlue())
                                 : static_cast<double>(integerDistance(thread->getRed(), thread->getGreen(),
                                     thread->getBlue(), t.getRed(), t.getGreen(), t.getBlue()));
            if (d < bestDistance) {
                bestDistance = d;
                best = row;
            }
        }
        const std::int32_t kind = CUICEbyCombinedDesign::getStopLayerKind(layer);
        // The loaded chart fits the current layer's kind, so layers of other kinds are left alone;
        // the stone kinds count as one.
        const bool sameKind = kind == currentKind
            || (CUICEbyCombinedDesign::isStoneKind(kind) && CUICEbyCombinedDesign::isStoneKind(currentKind));
        if (!sameKind)
            continue;
        document->changeStopLayerColor(layer, mThreads[best], onlyOtherBrands);
        if (i == current) {
            mSelectedIndex = static_cast<std::int32_t>(best);
            notifyListeners();
        }
    }
}

CUICEbyThreadBrand::CActionMapAllDesignStopLayersIfBrandDiffers*
CUICEbyThreadBrand::CThreadList::getActionMapAllDesignStopLayersIfBrandDiffers()
{
    return new CActionMapAllDesignStopLayersIfBrandDiffers(this);
}

// ---- CUICEbyThreadBrand

CUICEbyThreadBrand::CUICEbyThreadBrand(CUICEbyCombinedDesign* document)
    : mDocument(document)
{
}

CUICEbyThreadBrand::~CUICEbyThreadBrand()
{
    if (mThreadList != nullptr) {
        // An action may still hold the list after this object is gone, so its pointer back must be
        // cleared before the reference is dropped. After terminate() this block is skipped,
        // provided dropReference has nulled the member.
        mThreadList->detach();
        UIF::dropReference(mThreadList);
    }
    UIF::stopListening(mFileList, this);
}

bool CUICEbyThreadBrand::create()
{
    if (mFileList == nullptr) {
        UIF::listenTo(mFileList, new UICUtil::CUIModelFileContainer(kArchive, "*.tch"), this);
        // The row list has to exist before the file list gets its first value below, because
        // modelChanged returns early without it and the first chart would not load.
        UIF::assignReference(mThreadList, new CThreadList(this));
        if (mDocument != nullptr)
            mDocument->addDocumentListener(mThreadList);
        mFileList->setValue(0.0F);
    }
    return IUIBehavior::create();
}

void CUICEbyThreadBrand::terminate()
{
    if (mThreadList != nullptr) {
        mThreadList->detach();
        UIF::dropReference(mThreadList);
    }
    UIF::stopListening(mFileList, this);
    getContainer().terminate();
    // Nothing may touch a member after this; the destructor runs here.
    delete this;
}

void CUICEbyThreadBrand::modelChanged()
{
    if (mThreadList == nullptr || mFileList == nullptr)
        return;
    const std::string path = mFileList->getSelectedPath();
    SERI::IFileContainer::TReaderPtr reader;
    if (!path.empty())
        reader = SERI::IFileContainer::CFactory::getInstance().openFile(path);
    // A member that does not open keeps the rows; the typed number and the
    // selection are renewed all the same.
    mThreadList->loadChart(reader.isEmpty() ? nullptr : reader.get());
}

void CUICEbyThreadBrand::mapAllStopLayers(bool onlyOtherBrands)
{
    // Does nothing before create() has made the list. With false, layers that already have the
    // chart's brand are matched by colour as well.
    if (mThreadList != nullptr)
        mThreadList->mapAllStopLayers(onlyOtherBrands);
}

} // namespace UICEby
