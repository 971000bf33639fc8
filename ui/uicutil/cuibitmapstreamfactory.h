#pragma once

#include <cstdint>
#include <string>

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/iuifbitmapstreamfactory.h"
#include "ui/uif/iuifstreamreader.h"

namespace UICUtil {

// The UI's one source of images and help pages: the graphics, thumbnail,
// skin and language archives, the service scripts archive and the loose
// files the PC writes; the parameter models help pages quote, the scripts
// their links run, and the UI language and skin parameters it follows.
// UI thread only; constructing it installs it.
class CUIBitmapStreamFactory : public UIF::IUIFBitmapStreamFactory,
                               public UICI::IUIBehavior,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kGraphicsArchive = "ui_graphics.zip";
    static constexpr const char* kThumbnailsArchive = "ui_thumbnails.zip";
    static constexpr const char* kScriptsArchive = "servicescriptsstandard.zip";
    static constexpr const char* kLooseFolder = "PC_CARD\\AppData\\";
    static constexpr const char* kLooseFolderName = "PC_CARD\\AppData";
    // A page stream above this is not read: no help page comes near it.
    static constexpr std::int32_t kMaxPageBytes = 1 << 20;

    // A counted reader of an archive member or a loose file.
    class CStreamReader : public UIF::IUIFStreamReader {
    public:
        CStreamReader(const SERI::IFileContainer::TReaderPtr& reader, std::string type);
        std::uint32_t getSize() override { return mSize; }
        const char* getType() override { return mType.c_str(); }
        std::uint32_t read(void* buffer, std::uint32_t count) override;

    private:
        SERI::IFileContainer::TReaderPtr mReader;
        std::uint32_t mSize = 0;
        std::string mType;
    };

    class CModelParamToBitmap;
    class CModelLanguages;

    CUIBitmapStreamFactory();
    ~CUIBitmapStreamFactory() override;

    // A new list of the language archives in the data folder.
    UIF::CUIFValueModel* createLanguagesModel() override;
    // New lists of the skins and of the current skin's textures.
    UIF::CUIFValueModel* createThemesModel() override;
    UIF::CUIFValueModel* createTexturesModel() override;
    // Made on the first call and kept.
    UIF::CUIFPresentationModel* getBackgroundImageModel() override;
    UIF::IUIFTextProvider* openPage(const char* pageName) override;
    UIF::CUIFPresentationModel* getParameterModel(const char* parameterName) override;
    const std::uint8_t* getPlaceholderBitmap(const char* name, std::uint32_t& length) override;
    UIF::IUIFStreamReader* openBitmap(const char* name) override;
    bool hasBitmap(const char* name) override;
    void runScript(const char* scriptName) override;
    void setLanguage(const char* language) override;

    // Listens to the language and the GUI style, then confirms.
    void initialize(UICI::CUIConfirmationTokenPtr token) override;
    // Stops listening to the language only.
    void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    const std::string& getLanguage() const { return mLanguage; }
    // The skin archive's name, empty before the first GUI style.
    const std::string& getSkinName() const { return mSkinName; }
    // The skin archive of a GUI style value.
    static std::string skinArchiveOf(std::int32_t style);

private:
    struct CArchive {
        std::string name;
        SERI::IFileContainer::TContainerPtr container;
        // The archive of that name was looked for and is not there.
        bool missing = false;
        bool isOpen() const { return !container.isEmpty(); }
    };

    // Opens the archive of that name when the handle holds another or none;
    // a name not found is not looked for again until the handle is reset.
    static bool open(CArchive& archive, const std::string& name);
    // The search of openBitmap. Without a reader to fill it only asks
    // whether the image is there: an archive's directory answers that
    // without opening its member.
    bool findBitmap(const char* name, UIF::IUIFStreamReader** reader);
    static bool findImage(CArchive& archive, const std::string& name, UIF::IUIFStreamReader** reader);
    static bool readEntry(CArchive& archive, const std::string& member, std::string& text);
    static bool findLooseImage(const std::string& name, UIF::IUIFStreamReader** reader);
    bool readLoosePage(const std::string& name, std::string& text);
    // The single-image page of a member of the archive, when one exists.
    static bool imagePage(CArchive& archive, const std::string& page, std::string& text);
    std::string languageArchiveName(bool undefinedIsEnglish) const;
    void changeSkin(std::int32_t style);

    UIF::CUIFPresentationModel* mBackground = nullptr;
    std::string mLanguage = "English";
    CArchive mGraphics;
    CArchive mThumbnails;
    CArchive mSkin;
    CArchive mLanguageArchive;
    CArchive mEnglish;
    std::string mSkinName;
    bool mStyleSeen = false;
    UICI::CUIParameters mParameters;
};

} // namespace UICUtil
