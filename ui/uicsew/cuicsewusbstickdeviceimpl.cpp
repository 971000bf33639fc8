/*
 * Turns touches on the entries of a USB stick's catalogue into loads, saves and deletions; the
 * mode decides which: 1 loads, 2 saves, 3 deletes, and 0 ignores the touch. Loads and saves are
 * only started here and go on when the catalogue calls back with a reader, a writer or a unique
 * name. One save passes through onWriterReceived twice, once for each file of the name. CExpLoader
 * keeps one preview design that buildPreview fills and save, the thumbnail and the colour
 * information read, while load uses it as scratch space and leaves it empty. Save mode must
 * therefore be entered before anything is saved.
 */
#include "ui/uicsew/cuicsewusbstickdeviceimpl.h"

#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/istoplayer.h"
#include "embroidery/uepi/iuepmgr.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/sddi/ilogicdevice.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "trace/seri/iserializable.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuistitcheditorimpl.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "usp/usp/aelement.h"
#include "usp/uspi/iuniversalsewingprocessor.h"
#include "usp/uspi/iuniversalsewingprocessormgr.h"

#include <cctype>
#include <cmath>

namespace UICSew {

namespace {
    constexpr std::int32_t kNoCatalogLine = 472;
    constexpr std::int32_t kNoDesignLine = 306;
    constexpr std::int32_t kNoDeviceLine = 92;
    constexpr std::int32_t kInfoBox = 1;
    constexpr std::int32_t kDeleteBox = 7;
    constexpr std::int32_t kOverwriteBox = 12;
    constexpr std::uint8_t kNameProperty = 76;
    // The stick's long file names are cut to fit under the thumbnails.
    constexpr std::int32_t kEntryLabelCut = 15;
    // Steps read from an ".exp" file, three times what the editor keeps.
    constexpr std::int32_t kMaxSteps = 3 * CUIStitchEditorImpl::kMaxNodes;

    PARI::CParameterPtr boolParameter(PARI::PARAM_ID id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // Goes with each file the device creates or overwrites and marks it as not read-only. It is a
    // new set on each call, because onUniqueEntryName adds a thumbnail and colours to its own.
    MMU::CRcPtr<SDDI::CPropertySet> writable()
    {
        MMU::CRcPtr<SDDI::CPropertySet> properties(new SDDI::CPropertySet());
        properties->addParameterRef(boolParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, false));
        return properties;
    }

    // A design read from or written to a catalogue stream.
    class CDesignStream : public SERI::ISerializable {
    public:
        // Keeps a reference and a bare pointer, so both must outlive the stream; load and save
        // hold it on the stack for one transfer. The entry may be null for writing, as writeTo
        // does not use it.
        CDesignStream(UEPI::ICombinedDesign& design, PCC::CCatalogNode* entry)
            : mDesign(design)
            , mEntry(entry)
        {
        }
        const char* getClassName() const override { return "CDesignStream"; }
        void readFrom(SERI::IInputStreamer& streamer) override
        {
            UEPI::IDesign* read = mDesign.loadDesign(streamer, mEntry, 0);
            // A design that could not be read whole is handed back, not taken.
            if (read != nullptr && read->getMissingStitchCount() > 0) {
                read->release();
                read = nullptr;
            }
            loaded = read != nullptr;
        }
        void writeTo(SERI::IOutputStreamer& streamer) override { written = mDesign.write(streamer); }

        // Both flags start false, so a stream that is never called back counts as failed.
        bool loaded = false;
        bool written = false;

    private:
        UEPI::ICombinedDesign& mDesign;
        PCC::CCatalogNode* mEntry;
    };
} // namespace

// ---- the ".exp" side

CUICSewUSBStickDeviceImpl::CExpLoader::CExpLoader(CUIStitchEditorImpl* editor)
{
    // The editor may be null; load and buildPreview then return at once.
    UIF::assignReference(mEditor, editor);
}

// A failed creation is not remembered: the next call tries again and asserts again. The reference
// added here is given up in the destructor.
UEPI::ICombinedDesign* CUICSewUSBStickDeviceImpl::CExpLoader::previewDesign()
{
    // Made on first use, so that screens without embroidery still list.
    if (mPreviewDesign != nullptr)
        return mPreviewDesign;
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    mPreviewDesign = manager != nullptr ? manager->createCombinedDesign() : nullptr;
    if (mPreviewDesign == nullptr)
        TCSI::assertFailed("cuicsewusbstickdevice", kNoDesignLine);
    else
        mPreviewDesign->addRef();
    return mPreviewDesign;
}

// The document is stored only after both set-up steps succeed. A half-made one is terminated and
// released, and the next call starts afresh.
UICEby::CUICEbyCombinedDesign* CUICSewUSBStickDeviceImpl::CExpLoader::thumbnailDocument()
{
    if (mThumbnailDocument != nullptr || UEPI::IUepMGR::getInstance() == nullptr)
        return mThumbnailDocument;
    auto* document = new UICEby::CUICEbyCombinedDesign();
    document->addRef();
    if (!document->create() || !document->resolveRelations()) {
        document->terminate();
        document->release();
        return nullptr;
    }
    mThumbnailDocument = document;
    return mThumbnailDocument;
}

// Tests mPreviewDesign itself instead of calling previewDesign(), so asking for a picture never
// creates an empty design. Before the first load or buildPreview the result is none.
PARI::CParameterPtr CUICSewUSBStickDeviceImpl::CExpLoader::previewThumbnail()
{
    UICEby::CUICEbyCombinedDesign* document = thumbnailDocument();
    if (document == nullptr || mPreviewDesign == nullptr)
        return PARI::CParameterPtr();
    return document->renderThumbnail(kThumbnailSize, kThumbnailSize, mPreviewDesign, true);
}

// Draws straight from the reader and does not hand over mPreviewDesign, so the design waiting to
// be saved is not needed for listing files.
PARI::CParameterPtr CUICSewUSBStickDeviceImpl::CExpLoader::fileThumbnail(
    SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry)
{
    UICEby::CUICEbyCombinedDesign* document = thumbnailDocument();
    if (document == nullptr || reader == nullptr)
        return PARI::CParameterPtr();
    return document->createThumbnail(reader, entry, kThumbnailSize, kThumbnailSize, true);
}

CUICSewUSBStickDeviceImpl::CExpLoader::~CExpLoader()
{
    // The document is terminated before its reference goes, and it goes before the design it was
    // given to draw.
    if (mThumbnailDocument != nullptr) {
        mThumbnailDocument->terminate();
        mThumbnailDocument->release();
    }
    if (mPreviewDesign != nullptr)
        mPreviewDesign->release();
    UIF::dropReference(mEditor);
}

// Reads the file into the preview design, then walks its stitch deltas and adds them up to
// absolute editor nodes. Once the heap check has passed the editor is emptied, so each later early
// return leaves it without nodes.
void CUICSewUSBStickDeviceImpl::CExpLoader::load(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry)
{
    // One that the heap cannot take leaves the editor as it was.
    if (mEditor == nullptr || !UICEby::CUICEbyCombinedDesign::designFitsTheHeap(entry.get()))
        return;
    mEditor->clear();
    if (previewDesign() == nullptr || reader == nullptr)
        return;
    // A design built for saving may still be in here; without this the iterator could walk its
    // stitches as well.
    mPreviewDesign->clear();
    CDesignStream stream(*mPreviewDesign, entry.get());
    // What the stream held decides: a cut file gives no design.
    reader->read(stream);
    if (!stream.loaded) {
        mPreviewDesign->clear();
        return;
    }
    mEditor->clear();
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> stitches;
    mPreviewDesign->createStitchIterator(stitches);
    // A design holds its start point before any record of the file: that
    // point alone is no stitch.
    if (!stitches || stitches->getCount() <= 1) {
        mPreviewDesign->clear();
        return;
    }
    stitches->reset();
    std::int64_t x = 0;
    std::int64_t y = 0;
    float dx = 0.0F;
    float dy = 0.0F;
    std::int32_t kind = 0;
    // The loop ends at the step limit, at the end of the stitches or at a value that cannot be
    // used; nodes added up to then are kept.
    for (std::int32_t n = 0; n < kMaxSteps && stitches->getNextFloatDelta(dx, dy, kind); ++n) {
        // Casting NaN or infinity to an integer is undefined, so the walk stops first.
        if (!std::isfinite(dx) || !std::isfinite(dy))
            break;
        // The origin is put in once, before the first delta, so five deltas give six nodes.
        if (n == 0)
            mEditor->appendNode(0, 0);
        // Whole tenths of a millimetre, the feed running the other way.
        x += static_cast<std::int64_t>(std::trunc(dx)) * 100;
        // A delta of (12.7, -5.2) is cut to (12, -5) and moves the node by (1200, 500). The sums
        // are 64 bits wide, so the range test below sees them before they are narrowed.
        y -= static_cast<std::int64_t>(std::trunc(dy)) * 100;
        // Half the 32-bit range keeps the casts below exact and also lets the difference of two
        // such coordinates fit into 32 bits.
        if (std::llabs(x) > INT32_MAX / 2 || std::llabs(y) > INT32_MAX / 2)
            break;
        mEditor->appendNode(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
    // The iterator came from the design, so it is let go before the design is cleared.
    stitches.assign(nullptr);
    mPreviewDesign->clear();
    mEditor->detectTripleStitches();
    // Counted only after the triple stitches are detected: buildPreview draws three stitches for
    // one triple node, so a file may need more steps than the editor keeps nodes.
    if (mEditor->getNodeCount() > mEditor->getMaxNodes()) {
        mEditor->clear();
        send(kInfoBox, std::string(kTooManyStitchesText));
        return;
    }
    mEditor->executeAction(0);
}

// Does the reverse of load: node units are divided by 100 and y changes sign, so node (1200, 500)
// becomes stitch (12, -5). The division drops the rest, so 1250 also gives 12.
void CUICSewUSBStickDeviceImpl::CExpLoader::buildPreview()
{
    if (mEditor == nullptr || previewDesign() == nullptr)
        return;
    mPreviewDesign->clear();
    // Comes before the walk, so forEachNode sees the nodes as this action leaves them.
    mEditor->executeAction(20);
    auto* stitches = new UEPI::CSimpleStitchIterator();
    // Holds the iterator to the end of the method, while the lambda fills it through the bare
    // pointer.
    UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
    const CUIStitchEditorImpl::CNode* previous = nullptr;
    auto add = [&](const CUIStitchEditorImpl::CNode& node) {
        stitches->addStitch(static_cast<float>(node.x / 100), static_cast<float>(-node.y / 100), 0);
    };
    mEditor->forEachNode([&](const CUIStitchEditorImpl::CNode& node) {
        add(node);
        // The back and forth of a triple stitch stays visible.
        if (node.has(CUIStitchEditorImpl::CNode::kTriple)) {
            // A plain node A followed by a triple node B gives the stitches A, B, A, B. A triple
            // node at the very start has no predecessor and is added three times in place.
            add(previous != nullptr ? *previous : node);
            add(node);
        }
        // The address is used in the next call, which relies on forEachNode passing the stored
        // nodes and not temporary copies.
        previous = &node;
    });
    if (mPreviewDesign->addDesignFromStitches(access, 0) == nullptr)
        return;
    // The stitches are added without a colour, so the first layer's thread gets a fixed one: red
    // 255, green 30, blue 150. Without a layer or thread data this is skipped.
    if (UEPI::IStopLayer* layer = mPreviewDesign->getStopLayerAt(0)) {
        if (UEPI::IThreadData* thread = layer->getThreadData()) {
            thread->setBlue(150);
            thread->setGreen(30);
            thread->setRed(255);
        }
    }
}

// Succeeds only if the writer accepts the stream and the design reports itself written. A missing
// design or writer counts as a failure too, and each failure shows the same box.
bool CUICSewUSBStickDeviceImpl::CExpLoader::save(SDDI::CDeviceCatalogWriter* writer)
{
    bool written = false;
    if (mPreviewDesign != nullptr && writer != nullptr) {
        CDesignStream stream(*mPreviewDesign, nullptr);
        written = writer->write(stream) && stream.written;
    }
    if (!written)
        send(kInfoBox, std::string(kFullText));
    return written;
}

PARI::CParameterPtr CUICSewUSBStickDeviceImpl::CExpLoader::colourInformation()
{
    if (mPreviewDesign == nullptr)
        return PARI::CParameterPtr();
    PARI::CParameter* made = mPreviewDesign->createColorInformation();
    PARI::CParameterPtr held(made);
    // The smart pointer has its own reference by now, so the one that came with the new parameter
    // is given up. Releasing earlier could destroy it before it is held.
    if (made != nullptr)
        made->release();
    return held;
}

// ---- the thumbnails' processor callback

CUICSewUSBStickDeviceImpl::CDummyUSPCallback::RcElementPtr
CUICSewUSBStickDeviceImpl::CDummyUSPCallback::deliverPatternCombination()
{
    // Empty, since the thumbnail processor gets its combination through loadNewCombination and not
    // from here.
    return {};
}

// ---- the device's actions

CUICSewUSBStickDevice::CAction::CAction(CUICSewUSBStickDevice* device, std::int32_t kind, UIF::IUIFActionCB* completion)
    : mDevice(device)
    , mKind(kind)
{
    if (mDevice == nullptr)
        TCSI::assertFailed("cuicsewusbstickdevice", kNoDeviceLine);
    UIF::assignReference(mCompletion, completion);
}

// ---- the device

CUICSewUSBStickDeviceImpl::CUICSewUSBStickDeviceImpl(UICUtil::CUIStorageDeviceCatalog* catalog,
    IUICSewStitchSnapshotCombination* combinationSnapshot, CUIStitchEditorImpl* editor)
    : mCatalog(catalog)
    , mCombinationSnapshot(combinationSnapshot)
    , mExpLoader(editor)
{
    // A missing catalogue is reported, but construction goes on; the methods that use it therefore
    // test for null.
    if (mCatalog == nullptr) {
        TCSI::assertFailed("cuicsewusbstickdevice", kNoCatalogLine);
    } else {
        mCatalog->setCatalogCB(this);
        mCatalog->setEntryDisplayProperty(kNameProperty);
        mCatalog->setFolderDisplayProperty(kNameProperty);
        mCatalog->setEntryLabelCut(kEntryLabelCut);
        mCatalog->setSortOrder(-1, true);
        mCatalog->setItemTextFlag(true);
    }
    // The range 0 to 3 matches the modes. The model is made even without a catalogue, because
    // runAction and the destructor use it without a test, and the listener is added last so that
    // setting the limits cannot reach modelChanged.
    auto* mode = new UIF::CUIFDefaultValueModel();
    mode->setMin(0.0F);
    mode->setMax(3.0F);
    UIF::assignReference(mModeModel, mode);
    mModeModel->addListener(this);
}

CUICSewUSBStickDeviceImpl::~CUICSewUSBStickDeviceImpl()
{
    // The catalogue must still exist here. Its callback is cleared only if it is still this
    // device, so that a successor stays registered.
    if (mCatalog != nullptr && mCatalog->getCatalogCB() == this)
        mCatalog->setCatalogCB(nullptr);
    if (mThumbnailProcessor != nullptr)
        mThumbnailProcessor->clearUserCallback(&mThumbnailCallback);
    // The processor must go before the members do: mThumbnailCallback is declared after it and
    // would otherwise be destroyed first, while the processor still existed.
    mThumbnailProcessor.reset();
    delete mThumbnailPreview;
    mModeModel->removeListener(this);
    UIF::dropReference(mModeModel);
    // An action still pending is let go without being run.
    UIF::dropReference(mPendingAction);
}

// Only the name is turned to lower case, so the extension must be given in lower case and without
// its dot. "ROSE.EXP" matches "exp" by its last four characters; "exp" alone is too short.
bool CUICSewUSBStickDeviceImpl::hasExtension(const std::string& name, const char* extension)
{
    const std::string wanted = std::string(".") + extension;
    if (name.size() < wanted.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // The cast to unsigned matters for names beyond ASCII, as std::tolower is undefined for
        // negative values other than EOF.
        const auto c = static_cast<unsigned char>(name[name.size() - wanted.size() + i]);
        if (std::tolower(c) != static_cast<unsigned char>(wanted[i]))
            return false;
    }
    return true;
}

// The dot stays with the front part: "ROSE.EXP" and "usd" give "ROSE.usd". This fits three-letter
// extensions only, and a name shorter than three characters becomes the bare extension.
std::string CUICSewUSBStickDeviceImpl::twinName(const std::string& name, const char* extension)
{
    return (name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string()) + extension;
}

void CUICSewUSBStickDeviceImpl::modelChanged()
{
    if (!mHoldingMode)
        setMode(static_cast<std::int32_t>(mModeModel->getValue()));
}

// No catalogue or no current device counts as no space. Any amount above zero passes; the size of
// the design is not compared.
bool CUICSewUSBStickDeviceImpl::hasFreeSpace()
{
    SDDI::ILogicDevice* device = mCatalog != nullptr ? mCatalog->getCurrentDevice() : nullptr;
    return device != nullptr && device->getFreeSpace() > 0.0F;
}

// Needs a catalogue and ends in mode 2 whatever the mode was, so callers use it in save mode only.
// In mode 2 the choice of the unnamed entry would reach makeUniqueEntryName through visitEntry.
void CUICSewUSBStickDeviceImpl::selectPlaceholder()
{
    // Held at idle for the moment, so that the selection saves nothing.
    mMode = 0;
    mCatalog->setValue(0.0F);
    mMode = 2;
}

void CUICSewUSBStickDeviceImpl::setMode(std::int32_t mode)
{
    mMode = mode;
    if (mCatalog == nullptr)
        return;
    if (mode == 1 || mode == 3)
        mCatalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, false);
    if (mode != 2)
        return;
    mCatalog->setValue(-1.0F);
    // Built before the blank entry is switched on, because that entry's thumbnail is drawn from
    // the preview design.
    mExpLoader.buildPreview();
    mCatalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, true);
    selectPlaceholder();
}

void CUICSewUSBStickDeviceImpl::runAction(std::int32_t kind, UIF::IUIFActionCB* completion)
{
    switch (kind) {
    case eLoadMode:
        mMode = 1;
        if (mCatalog != nullptr)
            mCatalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, false);
        break;
    case eSaveMode:
        setMode(2);
        break;
    case eDeleteMode:
        mMode = 3;
        if (mCatalog != nullptr)
            mCatalog->setOptions(UICUtil::CUIStorageDeviceCatalog::kBlankFirst, false);
        break;
    case eSaveToStick:
        if (hasFreeSpace()) {
            // Cleared before the name is requested, since onWriterReceived reads the flag to
            // decide whether to look for an existing twin.
            mOverwriting = false;
            makeUniqueEntryName();
        } else {
            UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(kInfoBox, std::string(kFullText));
        }
        break;
    case eSetCompletion:
        // Replaces an action set earlier; a null completion leaves nothing pending.
        UIF::assignReference(mPendingAction, completion);
        break;
    default:
        break;
    }
    // The screens see the mode the action chose.
    mHoldingMode = true;
    mModeModel->setValue(static_cast<float>(mMode));
    mHoldingMode = false;
}

// The member is emptied before the action runs, so the action can set a new pending one without
// losing it, and none runs twice. The reference moves to the local pointer and is released after
// the call.
void CUICSewUSBStickDeviceImpl::runPending()
{
    UIF::IUIFActionCB* pending = mPendingAction;
    mPendingAction = nullptr;
    if (pending == nullptr)
        return;
    pending->execute(nullptr);
    pending->release();
}

std::int32_t CUICSewUSBStickDeviceImpl::confirm(std::int32_t type, const PCC::CCatalogNodePtr& entry)
{
    PARI::CParameterPtr thumbnail = entry->getProperty(PARI::ZEL_THUMBNAIL);
    if (!thumbnail)
        thumbnail = UICUtil::CUIStorageDeviceCatalog::readEntryThumbnail(entry);
    // Must stay a named local: it lives until the return expression is done, which keeps the lock
    // for as long as the box is open.
    const MACI::CMsgMACLockSystemMode::CLockSystemMode lock;
    return UICUtil::IUIWinMsgBox::showMsgBox(type, entry->getName(), thumbnail, nullptr, "");
}

void CUICSewUSBStickDeviceImpl::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (mCatalog != nullptr && folder)
        mCatalog->openFolder(folder);
}

void CUICSewUSBStickDeviceImpl::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    if (!entry || mCatalog == nullptr)
        return;
    switch (mMode) {
    case 1:
        // Only asks for the reader; the load itself happens in onReaderReceived.
        openEntryReader(entry);
        return;
    case 3:
        if (confirm(kDeleteBox, entry) == UICUtil::IUIWinMsgBox::kResultConfirmed)
            deleteEntry(entry->getName());
        // The selection is taken back whether or not the deletion was confirmed.
        mCatalog->setValue(-1.0F);
        return;
    case 2:
        if (!hasFreeSpace()) {
            UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender::send(kInfoBox, std::string(kFullText));
            return;
        }
        // The blank entry has no name and stands for a new file, while a named entry is an
        // existing file to overwrite.
        if (entry->getName().empty()) {
            mOverwriting = false;
            makeUniqueEntryName();
            return;
        }
        if (confirm(kOverwriteBox, entry) == UICUtil::IUIWinMsgBox::kResultConfirmed) {
            // Set before the call, as the writer's callback relies on it to find the twin on the
            // stick.
            mOverwriting = true;
            overwriteEntry(entry, writable().get());
        }
        return;
    default:
        return;
    }
}

void CUICSewUSBStickDeviceImpl::onUniqueEntryName(const std::string& name)
{
    // The first file of a new save is always the ".exp" one.
    const std::string first = hasExtension(name, "usd") ? twinName(name, "exp") : name;
    MMU::CRcPtr<SDDI::CPropertySet> properties = writable();
    if (PARI::CParameterPtr thumbnail = mExpLoader.previewThumbnail())
        properties->addParameterRef(thumbnail);
    if (PARI::CParameterPtr colours = mExpLoader.colourInformation())
        properties->addParameterRef(colours);
    createEntry(first, properties.get());
}

// Waits for the device, so it gives nothing where waiting is not allowed. Callers must expect an
// empty reader; both thumbnail paths turn it into no thumbnail.
MMU::CRcPtr<SDDI::CDeviceCatalogReader> CUICSewUSBStickDeviceImpl::openReader(const PCC::CCatalogNodePtr& entry)
{
    SDDI::ILogicDevice* device = mCatalog != nullptr ? mCatalog->getCurrentDevice() : nullptr;
    if (device == nullptr || !entry || !SDDI::CSynchronousStorageDeviceCatalog::mayWait())
        return {};
    SDDI::CSynchronousStorageDeviceCatalog synchronous(device, mCatalog->getRootFolder());
    return synchronous.openReader(entry);
}

// Chooses by name: the unnamed entry shows the design about to be saved, ".usd" goes to the
// private processor, and any other name is read as an embroidery file.
PARI::CParameterPtr CUICSewUSBStickDeviceImpl::getPreviewThumbnail(
    const std::string& /*deviceName*/, const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return PARI::CParameterPtr();
    if (entry->getName().empty())
        return mExpLoader.previewThumbnail();
    if (hasExtension(entry->getName(), "usd"))
        return usdThumbnail(entry);
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = openReader(entry);
    return mExpLoader.fileThumbnail(reader.get(), entry);
}

PARI::CParameterPtr CUICSewUSBStickDeviceImpl::usdThumbnail(const PCC::CCatalogNodePtr& entry)
{
    // The processor is requested once only. If none could be made, later calls end at the null
    // test below instead of trying again for each entry.
    if (!mProcessorAsked) {
        mProcessorAsked = true;
        USPI::IUniversalSewingProcessorMGR* processors = USPI::IUniversalSewingProcessorMGR::getInstance();
        mThumbnailProcessor.reset(processors != nullptr ? processors->createIUniversalSewingProcessor() : nullptr);
        if (mThumbnailProcessor != nullptr) {
            mThumbnailProcessor->setUserCallback(&mThumbnailCallback);
            // It takes no combination before its machine defaults.
            mThumbnailProcessor->initializeMachineDefaults(1);
        }
    }
    if (mThumbnailProcessor == nullptr)
        return PARI::CParameterPtr();
    const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = openReader(entry);
    if (!reader || !mThumbnailProcessor->loadNewCombination(reader.get()))
        return PARI::CParameterPtr();
    PARI::CParameterPtr hidden(new PARI::CParameter(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, new PARI::CVariant(false)));
    hidden->setMinValue(new PARI::CVariant(false));
    hidden->setMaxValue(new PARI::CVariant(true));
    // No position: the whole combination.
    mThumbnailProcessor->setControlLinkRange(hidden, nullptr, false, true, true);
    mThumbnailProcessor->setControlLinkValue(hidden, nullptr, false, true, true, PARI::LAYER_DEFAULT);
    // A new container for each file, so no stitches of the previous thumbnail are carried over.
    mThumbnailStitches = new SWCI::CSewCombinationStitches();
    PARI::CParameterPtr needleBarRange = PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE);
    bool inRange = true;
    double first = 0.0;
    double second = 0.0;
    mThumbnailProcessor->getVisualStitchSnapshot(-1, -1, *mThumbnailStitches, needleBarRange, inRange, first, second);
    if (mThumbnailPreview == nullptr) {
        mThumbnailPreview = new CUICSewStitchSnapshotCombination();
        // Drawn only from what it is given here, never from the live combination.
        mThumbnailPreview->SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotReceiver::detachFromChannel();
    }
    mThumbnailPreview->setCombinationStitches(mThumbnailStitches, true);
    // A detail drawing shows only the selected pattern, and this preview
    // follows no selection of the machine's: the file's first pattern.
    mThumbnailPreview->showSelected(0);

    // The preview object is kept for the next file, so the default layer is switched on for this
    // drawing only.
    mThumbnailPreview->setUseDefaultLayer(true);
    PARI::CParameterPtr thumbnail = mThumbnailPreview->renderThumbnail(kThumbnailSize, kThumbnailSize, false, true, false);
    mThumbnailPreview->setUseDefaultLayer(false);
    return thumbnail;
}

// Runs twice for one save. For a new "ROSE", the writer of "ROSE.exp" arrives first, is filled,
// and "ROSE.usd" is requested; the second writer finds mWritingTwin set, clears it and runs the
// pending action.
void CUICSewUSBStickDeviceImpl::onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& entry)
{
    if (!entry)
        return;
    const std::string& name = entry->getName();
    const bool exp = hasExtension(name, "exp");
    if (exp)
        mExpLoader.save(writer);
    else
        SWCI::CMsgSWCSaveCombination::CMsgSWCSaveCombinationSender::send(writer);
    if (mWritingTwin) {
        mWritingTwin = false;
        runPending();
        return;
    }
    // Set before the twin is requested, so that a writer delivered within that very call is
    // already taken as the second.
    mWritingTwin = true;
    // Either file can come first: overwriting starts with the one that was touched, so the twin is
    // whichever is left.
    const std::string twin = twinName(name, exp ? "usd" : "exp");
    MMU::CRcPtr<SDDI::CPropertySet> properties = writable();
    // When overwriting, an existing twin in the current folder is overwritten as well; if there is
    // none, it is created as in a new save.
    if (mOverwriting && mCatalog != nullptr && mCatalog->getCurrentDevice() != nullptr) {
        SDDI::CSynchronousStorageDeviceCatalog lookup(mCatalog->getCurrentDevice(), mCatalog->getRootFolder());
        const PCC::CCatalogNodePtr existing = lookup.findNodeByProperty(mCatalog->getCurrentFolder(),
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(twin))));
        if (existing) {
            overwriteEntry(existing, properties.get());
            return;
        }
    }
    createEntry(twin, properties.get());
}

void CUICSewUSBStickDeviceImpl::onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry)
{
    if (entry && hasExtension(entry->getName(), "usd"))
        SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender::send(reader);
    else
        mExpLoader.load(reader, entry);
    // Runs after either kind of load, whatever its outcome, as neither branch reports one.
    runPending();
}

// In save mode a new folder gets its blank entry selected again, without starting a save.
void CUICSewUSBStickDeviceImpl::onFolderChanged(const PCC::CCatalogNodePtr&)
{
    if (mMode == 2 && mCatalog != nullptr)
        selectPlaceholder();
}

} // namespace UICSew
