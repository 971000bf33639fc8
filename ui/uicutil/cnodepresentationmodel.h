#pragma once

#include "oxf/OMProtected.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "persistence/pcc/ccatalognode.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"

#include <cstdint>
#include <string>

namespace PARI {
class IParameterSet;
}

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFSimpleTextProvider;
} // namespace UIF

namespace UICUtil {

class ISDCatalogEntries;

// The list item of one catalogue node: its label from a node property, its
// picture, its help page, active for folders, enabled while the catalogue
// is and, for an entry, while it passes the list's filter. Made by the
// catalogue for a list index. UI thread only, but for its count and the
// thumbnail data, which the thumbnail thread reaches under the model's lock.
class CNodePresentationModel : public UIF::CUIFDefaultPresentationModel {
public:
    static constexpr std::uint8_t kNameProperty = 76;
    static constexpr std::uint8_t kNoLabel = 255;
    static constexpr PARI::PARAM_ID kHelpProperty = 346;
    static constexpr std::size_t kLabelCapacity = 100;
    static constexpr PARI::PARAM_ID kThumbnailProperty = 44;

    CNodePresentationModel(ISDCatalogEntries* catalog, const PCC::CCatalogNodePtr& node, std::int32_t index);
    ~CNodePresentationModel() override;

    const char* getHelpId() override;
    bool isActive() override;
    bool isEnabled() override;
    // Made once and kept.
    UIF::IUIFTextProvider* getTextProvider() override;
    // The stored or cached thumbnail; with asynchronous thumbnails the
    // placeholder until the thumbnail thread has read the entry's.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Once after the catalogue set the model up: asks for the thumbnail
    // before the row is drawn.
    void requestEarly();

    // The count is shared with the thumbnail thread.
    void addRef() override;
    void release() override;
    bool isHeldBeyond(std::int32_t holders) const;
    const OMProtected& getLock() const { return mLock; }
    // Thumbnail thread: a value read for the entry; an empty one is dropped.
    void setThumbnailData(const PARI::CParameterPtr& data);
    // Receiver, UI thread: the read thumbnail becomes the picture, else the
    // placeholder stays; listeners besides the result are told.
    void takeLoadedThumbnail(UIF::CUIFLoadableBitmapProvider* placeholder);
    bool isThumbnailRequested() const { return mThumbnailRequested; }

    const PCC::CCatalogNodePtr& getNode() const { return mNode; }
    std::int32_t getIndex() const { return mIndex; }
    std::uint8_t getFlags() const { return mFlags; }
    void setFlags(std::uint8_t flags) { mFlags = flags; }
    // Not owned; the catalogue keeps its filter while the model lives.
    void setFilter(PARI::IParameterSet* filter) { mFilter = filter; }
    // 0: no cut.
    void setLabelCut(std::int32_t position) { mLabelCut = position; }
    void setLabelPropertyId(std::uint8_t id) { mLabelPropertyId = id; }
    void setAsyncThumbnails(bool async) { mAsyncThumbnails = async; }
    bool hasAsyncThumbnails() const { return mAsyncThumbnails; }
    void setShowNameWithoutThumbnail(bool show) { mShowNameWithoutThumbnail = show; }
    // Set: the text shows only while there is a picture.
    void setItemTextFlag(bool flag) { mItemTextFlag = flag; }

    // Drops the last four characters of a name longer than four whose
    // fourth character from the end is ".".
    static std::string nameWithoutExtension(const std::string& name);
    // The label as it is shown: at most 99 characters; a cut position
    // inside a label shorter than 97 ends it with "..".
    static std::string cutLabel(std::string label, std::int32_t position);

private:
    std::string makeLabel();
    // Property 44 holding a non-empty byte array.
    PARI::CParameterPtr embeddedThumbnail();
    // The catalogue client's preview when it is a non-empty byte array of
    // ZEL_THUMBNAIL; asked once per model.
    PARI::CParameterPtr previewThumbnail();
    void request();
    UIF::IUIFBitmapProvider* keepThumbnail(const PARI::CParameterPtr& data);

    mutable OMProtected mLock;

    ISDCatalogEntries* mCatalog;
    PCC::CCatalogNodePtr mNode;
    std::int32_t mIndex;
    std::uint8_t mFlags = 1;
    PARI::IParameterSet* mFilter = nullptr;
    std::int32_t mLabelCut = 0;
    std::uint8_t mLabelPropertyId = kNameProperty;
    bool mAsyncThumbnails = false;
    bool mShowNameWithoutThumbnail = false;
    bool mItemTextFlag = false;
    UIF::CUIFSimpleTextProvider* mTextProvider = nullptr;
    UIF::IUIFBitmapProvider* mBitmapProvider = nullptr;
    // Guarded by mLock.
    PARI::CParameterPtr mThumbnailData;
    bool mThumbnailRequested = false;
    bool mPreviewAsked = false;
    std::string mHelpId;
};

} // namespace UICUtil
