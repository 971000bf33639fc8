#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcsavecombination.h"
#include "swc/swci/csewcombinationstitches.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uicsew/cuicsewusbstickdevice.h"
#include "ui/uicutil/icatalogcb.h"
#include "ui/uif/cuifmodelcb.h"

#include "usp/uspi/iuniversalsewingprocessorusercb.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UEPI {
class ICombinedDesign;
}
namespace UICEby {
class CUICEbyCombinedDesign;
}
namespace USPI {
class IUniversalSewingProcessor;
}

namespace UIF {
class CUIFDefaultValueModel;
}

namespace UICSew {

class CUIStitchEditorImpl;
class CUICSewStitchSnapshotCombination;
class IUICSewStitchSnapshotCombination;

// The USB stick of the sewing screens: lists the stick's folder, loads a
// ".usd" pattern into the sewing controller or an ".exp" stitch file into
// the stitch editor, saves the current pattern as both files of a name and
// deletes files, in the mode its actions or its mode model select. UI
// thread only.
class CUICSewUSBStickDeviceImpl : public CUICSewUSBStickDevice,
                                  public UICUtil::ICatalogCB,
                                  public UIF::CUIFModelCB,
                                  public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationSender,
                                  public SWCI::CMsgSWCSaveCombination::CMsgSWCSaveCombinationSender,
                                  public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender {
public:
    static constexpr const char* kFullText = "Not enough free Storage-Space! Design cannot be saved!";
    static constexpr const char* kTooManyStitchesText = "htm://m25";
    // Thumbnails of the stick's entries, in pixels both ways.
    static constexpr std::int32_t kThumbnailSize = 90;

    // The ".exp" side: the design read from or written to the stick and
    // the editor it fills.
    class CExpLoader : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender {
    public:
        // Holds one reference to the editor.
        explicit CExpLoader(CUIStitchEditorImpl* editor);
        ~CExpLoader();
        CExpLoader(const CExpLoader&) = delete;
        CExpLoader& operator=(const CExpLoader&) = delete;

        // Reads the file into the editor and applies it.
        void load(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry);
        // The preview design from the pattern selected on the sewing screen.
        void buildPreview();
        // The preview design into the writer as an ".exp" file.
        bool save(SDDI::CDeviceCatalogWriter* writer);
        // EBY_DESIGN_COLOR_INFORMATION of the preview design (none without one).
        PARI::CParameterPtr colourInformation();
        UEPI::ICombinedDesign* getPreviewDesign() const { return mPreviewDesign; }
        // The ZEL_THUMBNAIL of the preview design, or of the embroidery file
        // the reader gives; none when nothing can be drawn.
        PARI::CParameterPtr previewThumbnail();
        PARI::CParameterPtr fileThumbnail(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry);

    private:
        // The design manager's document; none is an assertion.
        UEPI::ICombinedDesign* previewDesign();
        // The document that draws the thumbnails, made on first use; none
        // without a design manager.
        UICEby::CUICEbyCombinedDesign* thumbnailDocument();

        UEPI::ICombinedDesign* mPreviewDesign = nullptr;
        UICEby::CUICEbyCombinedDesign* mThumbnailDocument = nullptr;
        CUIStitchEditorImpl* mEditor = nullptr;
    };

    // The user callback of the private processor of the ".usd" thumbnails:
    // it answers neutrally and drives nothing, so that the sewing controller
    // never hears of that processor.
    class CDummyUSPCallback : public USPI::IUniversalSewingProcessorUserCB {
    public:
        void forwardParameterKey(PARI::PARAM_ID) override {}
        void combinationRemoved() override {}
        void combinationInitialized() override {}
        bool securingStitchesLoaded() override { return false; }
        bool queryUserOption() override { return false; }
        // The activation of the loaded combination goes on.
        bool initCombination() override { return true; }
        std::int32_t queryForGeneratorFirst() override { return 0; }
        std::int32_t queryForGeneratorSecond() override { return 0; }
        std::int32_t queryForGeneratorThird() override { return 0; }
        void prepareForNewCombination() override {}
        void aboutToEditCombination() override {}
        void forwardSecondParameterKey(PARI::PARAM_ID) override {}
        void combinationChanged() override {}
        void patternModified(std::int32_t) override {}
        void combinationChangeFailed() override {}
        void combinationReprocessed() override {}
        std::int32_t passPairFromGenerator(PARI::PARAM_ID, bool) override { return 0; }
        // The counted parameter goes with the argument.
        void notifyParameter(PARI::CParameterPtr) override {}
        void updateView(std::int32_t, const PARI::CParameter*, double) override {}
        void combinationProcessed() override {}
        void combinationSelected(bool) override {}
        void exportSaved(bool) override {}
        void selectionChanged() override {}
        PARI::CParameterPtr getSelectionInfo() override { return {}; }
        bool hasFeature() override { return false; }
        RcElementPtr deliverPatternCombination() override;
        void selectPattern(std::int32_t) override {}
    };

    // The catalogue must be given (else an assertion); the device becomes
    // its only callback.
    CUICSewUSBStickDeviceImpl(UICUtil::CUIStorageDeviceCatalog* catalog,
        IUICSewStitchSnapshotCombination* combinationSnapshot, CUIStitchEditorImpl* editor);
    ~CUICSewUSBStickDeviceImpl() override;
    CUICSewUSBStickDeviceImpl(const CUICSewUSBStickDeviceImpl&) = delete;
    CUICSewUSBStickDeviceImpl& operator=(const CUICSewUSBStickDeviceImpl&) = delete;

    UICUtil::CUIStorageDeviceCatalog* getCatalog() override { return mCatalog; }
    void runAction(std::int32_t kind, UIF::IUIFActionCB* completion) override;
    CAction* createAction(std::int32_t kind, UIF::IUIFActionCB* followUp = nullptr)
    {
        return new CAction(this, kind, followUp);
    }

    void setMode(std::int32_t mode);
    std::int32_t getMode() const { return mMode; }
    UIF::CUIFDefaultValueModel* getModeModel() const { return mModeModel; }
    bool isOverwriting() const { return mOverwriting; }
    bool isWritingTwin() const { return mWritingTwin; }
    CExpLoader& getExpLoader() { return mExpLoader; }
    void modelChanged() override;

    // The catalogue's answers.
    void visitEntry(const PCC::CCatalogNodePtr& entry) override;
    void visitFolder(const PCC::CCatalogNodePtr& folder) override;
    void onReaderReceived(SDDI::CDeviceCatalogReader* reader, const PCC::CCatalogNodePtr& entry) override;
    void onWriterReceived(SDDI::CDeviceCatalogWriter* writer, const PCC::CCatalogNodePtr& entry) override;
    void onFolderChanged(const PCC::CCatalogNodePtr& folder) override;
    void onUniqueEntryName(const std::string& name) override;
    // The thumbnail of an entry without a stored one, 90 x 90.
    PARI::CParameterPtr getPreviewThumbnail(const std::string& deviceName, const PCC::CCatalogNodePtr& entry) override;

    // Whether the name ends in the extension, in any case.
    static bool hasExtension(const std::string& name, const char* extension);
    // The name with its last three characters replaced by the extension.
    static std::string twinName(const std::string& name, const char* extension);

private:
    bool hasFreeSpace();
    void selectPlaceholder();
    // Runs and lets go of the pending action.
    void runPending();
    // The box with the entry's name and thumbnail, under the mode lock.
    std::int32_t confirm(std::int32_t type, const PCC::CCatalogNodePtr& entry);
    // A synchronous reader of the entry on the catalogue's device.
    MMU::CRcPtr<SDDI::CDeviceCatalogReader> openReader(const PCC::CCatalogNodePtr& entry);
    // Drawn by a processor and a preview of the device's own: the sewing
    // screen's processor and preview stay as they are.
    PARI::CParameterPtr usdThumbnail(const PCC::CCatalogNodePtr& entry);

    UICUtil::CUIStorageDeviceCatalog* mCatalog;
    IUICSewStitchSnapshotCombination* mCombinationSnapshot;
    std::int32_t mMode = 0;
    UIF::CUIFDefaultValueModel* mModeModel = nullptr;
    bool mOverwriting = false;
    bool mWritingTwin = false;
    bool mHoldingMode = false;
    UIF::IUIFActionCB* mPendingAction = nullptr;
    CExpLoader mExpLoader;
    std::unique_ptr<USPI::IUniversalSewingProcessor> mThumbnailProcessor;
    CDummyUSPCallback mThumbnailCallback;
    SWCI::RcSewCombinationStitchesPtr mThumbnailStitches;
    CUICSewStitchSnapshotCombination* mThumbnailPreview = nullptr;
    bool mProcessorAsked = false;
};

} // namespace UICSew
