/*
 * Finds pictures and pages by name in a chain of zip archives, then in a folder of loose files,
 * and keeps the language and skin that decide which archives are searched. openBitmap() and
 * hasBitmap() share findBitmap(), where a null reader address means a mere check for presence.
 * openPage() has its own chain and ends in a built error page. Language and style changes arrive
 * through onMessage(); they replace the archive records, so that lookups no longer see the old
 * archives.
 */
#include "ui/uicutil/cuibitmapstreamfactory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "frame/bti/numerichelpers.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/cmodellanguages.h"
#include "ui/uicutil/cuibackgroundimagepresentationmodel.h"
#include "ui/uicutil/cuimodeltextures.h"
#include "ui/uicutil/cuimodelthemes.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifbitmapprovidercache.h"
#include "ui/uif/cuifsimpletextprovider.h"

namespace UICUtil {

namespace {

    // A 40 x 30 grey face of a framed picture, in the tagged form: what a
    // widget shows for a picture no archive holds, calm beside the faces
    // around it.
    // clang-format off
    const std::uint8_t kPlaceholder[] = {
        0x70, 0x6E, 0x67, 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00,
        0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x28, 0x00,
        0x00, 0x00, 0x1E, 0x04, 0x03, 0x00, 0x00, 0x00, 0xAC, 0xF3, 0x41, 0xEE,
        0x00, 0x00, 0x00, 0x09, 0x50, 0x4C, 0x54, 0x45, 0xD0, 0xD0, 0xD0, 0x60,
        0x60, 0x60, 0x80, 0x80, 0x80, 0xA7, 0x54, 0x52, 0x5F, 0x00, 0x00, 0x00,
        0x57, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xBD, 0xD2, 0xC1, 0x0D, 0xC0,
        0x20, 0x0C, 0x03, 0xC0, 0xD4, 0x13, 0xB4, 0x1B, 0x58, 0xDE, 0x7F, 0xC8,
        0x96, 0x07, 0x08, 0x88, 0x25, 0xF8, 0x50, 0x3F, 0x4F, 0x11, 0x56, 0x80,
        0x78, 0x4C, 0xE2, 0x8E, 0x94, 0xEB, 0x1C, 0xAA, 0xA5, 0x43, 0xD6, 0x21,
        0x64, 0xA4, 0x41, 0xC8, 0xA0, 0xC4, 0xCD, 0xC9, 0x7C, 0x26, 0x4D, 0x3B,
        0x64, 0xF0, 0x2B, 0x49, 0x88, 0xB2, 0x0C, 0x26, 0x2C, 0x1B, 0x52, 0x63,
        0x51, 0xDB, 0xDC, 0x21, 0x1D, 0x0A, 0xAB, 0xAB, 0xDB, 0xC7, 0x3F, 0x9E,
        0xD8, 0x7D, 0xB0, 0x17, 0x6E, 0x2F, 0x11, 0xAB, 0x12, 0x69, 0x81, 0xA6,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    // clang-format on

    CUIBitmapStreamFactory* gInstance = nullptr;

    std::string lower(std::string text)
    {
        // The character goes in as unsigned because tolower() is undefined for negative values,
        // which bytes from 0x80 up would be where char is signed.
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    bool endsWith(const std::string& text, const char* end)
    {
        // Only the text is lowered, so the ending must be given in lower case: "A.PNG" matches
        // ".png".
        const std::string tail(end);
        return text.size() >= tail.size() && lower(text.substr(text.size() - tail.size())) == tail;
    }

    // A name that would make a file name a path or a container address.
    bool isPlainName(const std::string& name)
    {
        for (const char c : name) {
            // Returns true only for a name free of separators, colons, bars and control
            // characters. The cast keeps bytes from 0x80 up out of the last test, so UTF-8 names
            // pass; an empty name fails at the end.
            if (c == '\\' || c == '/' || c == ':' || c == '|' || static_cast<unsigned char>(c) < 0x20)
                return false;
        }
        return !name.empty();
    }

    // A name inserted into a built page stays text: no tag of its own.
    std::string escaped(const std::string& name)
    {
        std::string out;
        for (const char c : name) {
            if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    }

    std::string singleImagePage(const std::string& name) { return "<body><img src=\"" + escaped(name) + "\"/></body>"; }

    std::string notFoundPage(const std::string& name)
    {
        return "<body><font color=red>Page " + escaped(name) + " not found!</font></body>";
    }

    UIF::IUIFTextProvider* pageOf(const std::string& text)
    {
        return new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    }

    // The whole stream, unless it is larger than a page can be.
    bool readWhole(const SERI::IFileContainer::TReaderPtr& reader, std::string& text)
    {
        // The size is found by seeking to the end. An empty stream counts as a page that was read,
        // with empty text.
        if (reader.isEmpty() || !reader->isGood() || !reader->seek(0, SEEK_END))
            return false;
        const std::int32_t size = reader->tell();
        if (size < 0 || size > CUIBitmapStreamFactory::kMaxPageBytes || !reader->seek(0, SEEK_SET))
            return false;
        text.assign(static_cast<std::size_t>(size), '\0');
        std::int32_t done = 0;
        // One read may deliver less than was asked for, so it goes on until the size is reached or
        // nothing more comes.
        while (done < size) {
            const std::int32_t n = reader->read(text.data() + done, size - done);
            if (n <= 0)
                break;
            done += n;
        }
        // A stream that ends early gives a shorter text without trailing zeros, and still counts
        // as read.
        text.resize(static_cast<std::size_t>(done));
        return true;
    }

} // namespace

// ---- readers

CUIBitmapStreamFactory::CStreamReader::CStreamReader(const SERI::IFileContainer::TReaderPtr& reader, std::string type)
    : mReader(reader)
    , mType(std::move(type))
{
    if (mReader.isEmpty() || !mReader->seek(0, SEEK_END))
        return;
    const std::int32_t size = mReader->tell();
    mSize = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    // Back to the start after measuring; otherwise the first read would find the end of the
    // stream.
    mReader->seek(0, SEEK_SET);
}

std::uint32_t CUIBitmapStreamFactory::CStreamReader::read(void* buffer, std::uint32_t count)
{
    if (mReader.isEmpty() || !mReader->isGood() || buffer == nullptr)
        return 0;
    // The container counts in signed 32 bits, so a larger request is cut to 0x7FFFFFFF instead of
    // turning negative. The caller may get fewer bytes than asked for, and 0 at the end or on an
    // error.
    const std::int32_t n = mReader->read(buffer, static_cast<std::int32_t>(std::min<std::uint32_t>(count, 0x7FFFFFFF)));
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

// ---- the factory

CUIBitmapStreamFactory::CUIBitmapStreamFactory()
{
    ZEL_ASSERT(gInstance == nullptr);
    gInstance = this;
    setInstance(this);
}

CUIBitmapStreamFactory::~CUIBitmapStreamFactory()
{
    // Listening ends first, so that no parameter change is meant to reach a factory that is being
    // taken apart.
    listenToAllParameters(false);
    UIF::dropReference(mBackground);
    // Each registration is cleared only while it still names this object; one made later by
    // another instance stays.
    if (getInstance() == this)
        setInstance(nullptr);
    if (gInstance == this)
        gInstance = nullptr;
}

bool CUIBitmapStreamFactory::open(CArchive& archive, const std::string& name)
{
    // A name already tried is answered from the record, whether it was opened or found missing.
    // Assigning an empty CArchive, as setLanguage() and changeSkin() do, is what makes the same
    // name be looked for again.
    if (archive.name == name && (archive.isOpen() || archive.missing))
        return archive.isOpen();
    archive.name = name;
    // A missing archive is looked for through the whole data folder (names
    // match in any case): each image that a screen asks for would pay it.
    archive.container = SERI::IFileContainer::CFactory::getInstance().getContainer(name);
    archive.missing = !archive.isOpen();
    return archive.isOpen();
}

bool CUIBitmapStreamFactory::findImage(CArchive& archive, const std::string& name, UIF::IUIFStreamReader** reader)
{
    if (!archive.isOpen())
        return false;
    // The first type that fits wins, so a png hides a bmp or gif of the same name. With a reader
    // address the entry must also open; if it does not, the next type is tried. The new reader
    // belongs to the caller.
    for (const char* type : { "png", "bmp", "gif" }) {
        const std::string member = name + "." + type;
        if (reader == nullptr) {
            if (archive.container->hasEntry(member))
                return true;
            continue;
        }
        SERI::IFileContainer::TReaderPtr entry;
        if (archive.container->openEntry(entry, member) && !entry.isEmpty()) {
            *reader = new CStreamReader(entry, type);
            return true;
        }
    }
    return false;
}

bool CUIBitmapStreamFactory::readEntry(CArchive& archive, const std::string& member, std::string& text)
{
    SERI::IFileContainer::TReaderPtr reader;
    return archive.isOpen() && archive.container->openEntry(reader, member) && readWhole(reader, text);
}

std::string CUIBitmapStreamFactory::languageArchiveName(bool undefinedIsEnglish) const
{
    // "German" gives "ui_language_german.zip". Pictures read "undefined" as English at once, while
    // pages keep the name and reach English through their own fallback.
    std::string language = lower(mLanguage);
    if (undefinedIsEnglish && language == "undefined")
        language = "english";
    return "ui_language_" + language + ".zip";
}

bool CUIBitmapStreamFactory::findLooseImage(const std::string& name, UIF::IUIFStreamReader** reader)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || !isPlainName(name))
        return false;
    // Most names a screen asks for are faces that nothing holds: one look at
    // the folder answers them while the PC has written no loose file.
    if (!files->exists(kLooseFolderName))
        return false;
    for (const char* type : { "png", "gif" }) {
        // release() moves the ownership from the created reader to the counted pointer. The
        // extension is added here, whereas readLoosePage() gets a name that already has one.
        SERI::IFileContainer::TReaderPtr file(files->createReader(nullptr, kLooseFolder + name + "." + type).release());
        if (!file.isEmpty() && file->isGood()) {
            if (reader != nullptr)
                *reader = new CStreamReader(file, type);
            return true;
        }
    }
    return false;
}

bool CUIBitmapStreamFactory::readLoosePage(const std::string& name, std::string& text)
{
    // Only a plain file name: a page name cannot leave the loose-page folder.
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || !isPlainName(name))
        return false;
    SERI::IFileContainer::TReaderPtr reader(files->createReader(nullptr, kLooseFolder + name).release());
    return readWhole(reader, text);
}

UIF::IUIFStreamReader* CUIBitmapStreamFactory::openBitmap(const char* name)
{
    // Stays null when no source holds the picture.
    UIF::IUIFStreamReader* reader = nullptr;
    findBitmap(name, &reader);
    return reader;
}

bool CUIBitmapStreamFactory::findBitmap(const char* name, UIF::IUIFStreamReader** reader)
{
    if (name == nullptr || *name == '\0')
        return false;
    // The order decides which picture wins: skin, graphics, thumbnails, current language, English,
    // loose files. The name "language::flag" first looks for "flag" in the language archive; if
    // that fails, the shortened name takes the usual way.
    std::string image = name;
    const std::string language = languageArchiveName(true);
    const std::string english = "ui_language_english.zip";
    static constexpr std::string_view kPrefix = "language::";
    if (image.starts_with(kPrefix)) {
        image.erase(0, kPrefix.size());
        if (open(mLanguageArchive, language) && findImage(mLanguageArchive, image, reader))
            return true;
    }
    // The skin archive is not opened here but in changeSkin(), so before the first style this step
    // finds nothing.
    if (findImage(mSkin, image, reader))
        return true;
    for (auto [archive, archiveName] :
        { std::pair { &mGraphics, kGraphicsArchive }, { &mThumbnails, kThumbnailsArchive } }) {
        if (open(*archive, archiveName) && findImage(*archive, image, reader))
            return true;
    }
    if (open(mLanguageArchive, language) && findImage(mLanguageArchive, image, reader))
        return true;
    // When the current language is English its archive has just been searched, so a second search
    // is skipped.
    if (language != english && open(mEnglish, english) && findImage(mEnglish, image, reader))
        return true;
    return findLooseImage(image, reader);
}

UIF::CUIFValueModel* CUIBitmapStreamFactory::createLanguagesModel() { return new CModelLanguages(this); }

UIF::CUIFValueModel* CUIBitmapStreamFactory::createThemesModel() { return new CUIModelThemes(); }

UIF::CUIFValueModel* CUIBitmapStreamFactory::createTexturesModel() { return new CUIModelTextures(); }

UIF::CUIFPresentationModel* CUIBitmapStreamFactory::getBackgroundImageModel()
{
    // Made at the first request. The reference taken here keeps the model until the destructor
    // drops it.
    if (mBackground == nullptr)
        UIF::assignReference(
            mBackground, static_cast<UIF::CUIFPresentationModel*>(new CUIBackgroundImagePresentationModel()));
    return mBackground;
}

bool CUIBitmapStreamFactory::hasBitmap(const char* name) { return findBitmap(name, nullptr); }

bool CUIBitmapStreamFactory::imagePage(CArchive& archive, const std::string& page, std::string& text)
{
    // The last four characters are taken as a dot and a three-letter extension: "help.htm" becomes
    // "help.png", "help.gif" or "help.bmp", whichever is found first. With a shorter name the
    // subtraction would wrap around.
    if (!archive.isOpen() || page.size() < 4)
        return false;
    const std::string stem = page.substr(0, page.size() - 4);
    for (const char* type : { ".png", ".gif", ".bmp" }) {
        if (archive.container->hasEntry(stem + type)) {
            text = singleImagePage(stem + type);
            return true;
        }
    }
    return false;
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::openPage(const char* pageName)
{
    if (pageName == nullptr || *pageName == '\0')
        return nullptr;
    const std::string page = pageName;
    // A picture name gets its page without a check that the picture exists; that shows when the
    // page asks for it.
    if (endsWith(page, ".gif") || endsWith(page, ".png") || endsWith(page, ".bmp"))
        return pageOf(singleImagePage(page));
    const std::string language = languageArchiveName(false);
    const std::string english = "ui_language_english.zip";
    std::string text;
    // The result can be ignored, since readEntry() and imagePage() both test whether the archive
    // is open.
    open(mLanguageArchive, language);
    if (readEntry(mLanguageArchive, page, text))
        return pageOf(text);
    if (imagePage(mLanguageArchive, page, text))
        return pageOf(text);
    if (language != english && open(mEnglish, english) && readEntry(mEnglish, page, text))
        return pageOf(text);
    {
        // A local record, so the scripts archive is held for this lookup only.
        CArchive scripts;
        if (open(scripts, kScriptsArchive) && readEntry(scripts, page, text))
            return pageOf(text);
    }
    if (readLoosePage(page, text))
        return pageOf(text);
    // A picture from the English archive comes last, so that a real page from the scripts or the
    // loose folder goes first. The name comparison avoids searching the same archive twice.
    if (mEnglish.isOpen() && mEnglish.name != mLanguageArchive.name && imagePage(mEnglish, page, text))
        return pageOf(text);
    return pageOf(notFoundPage(page));
}

UIF::CUIFPresentationModel* CUIBitmapStreamFactory::getParameterModel(const char* parameterName)
{
    if (parameterName == nullptr)
        return nullptr;
    const PARI::PARAM_ID id = PARI::getParameterId(parameterName);
    // A negative id means that no parameter has this name.
    if (id < 0)
        return nullptr;
    return mParameters.getParamAdapter(id);
}

const std::uint8_t* CUIBitmapStreamFactory::getPlaceholderBitmap(const char* name, std::uint32_t& length)
{
    traceText(
        TCSI::eTraceWarning, std::string("CUIBitmapStreamFactory bitmap not found: ") + (name != nullptr ? name : ""));
    // The bytes are static data: the caller must neither change nor free them.
    length = static_cast<std::uint32_t>(sizeof kPlaceholder);
    return kPlaceholder;
}

void CUIBitmapStreamFactory::runScript(const char* scriptName)
{
    if (scriptName == nullptr)
        return;
    // The executer reads through the file-container layer and the path
    // map: a path that leaves the data folder loads nothing.
    auto* executer = new CMDI::CCmdExecuter();
    if (executer->loadScriptFile(scriptName))
        executer->executeScript(nullptr, true);
    else
        executer->terminateScript();
}

void CUIBitmapStreamFactory::setLanguage(const char* language)
{
    const std::string wanted = language != nullptr ? language : "";
    // Also ends a round trip: the parameter sent at the end can come back through onMessage(), and
    // the equal text stops it here.
    if (wanted == mLanguage)
        return;
    // A language names an archive: it must not turn the name into a path.
    for (const char c : wanted) {
        // An empty language passes, unlike in isPlainName(). A refused one leaves the language,
        // the archives and the cache untouched.
        if (c == '\\' || c == '/' || c == ':' || c == '|' || static_cast<unsigned char>(c) < 0x20) {
            traceText(TCSI::eTraceError, "CUIBitmapStreamFactory: language refused: " + wanted);
            return;
        }
    }
    mLanguage = wanted;
    // The archives are replaced before the cache is flushed and the change is sent, so whoever
    // loads a picture again in response already gets the new language.
    mLanguageArchive = CArchive {};
    mEnglish = CArchive {};
    UIF::CUIFBitmapProviderCache::getInstance().flush();
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT_LANGUAGE, new PARI::CVariant(mLanguage))));
}

std::string CUIBitmapStreamFactory::skinArchiveOf(std::int32_t style)
{
    // From 100 up, the hundreds name the skin: 203 gives "ui_skin_2.zip". Smaller styles are the
    // skin number itself, so 7 gives "ui_skin_7.zip"; 0 and negative ones give skin 1.
    std::int32_t n = style >= 100 ? style / 100 : style;
    if (n <= 0)
        n = 1;
    return "ui_skin_" + std::to_string(n) + ".zip";
}

void CUIBitmapStreamFactory::changeSkin(std::int32_t style)
{
    mSkinName = skinArchiveOf(style);
    // The empty record makes open() look again even when the name stays the same, as from style
    // 201 to 203.
    mSkin = CArchive {};
    open(mSkin, mSkinName);
    // Read before the flag is set, so that the first style seen flushes nothing.
    const bool first = !mStyleSeen;
    mStyleSeen = true;
    // The background-image model, when it exists, reacts itself.
    if (!first && !CUIBackgroundImagePresentationModel::exists())
        UIF::CUIFBitmapProviderCache::getInstance().flush();
}

void CUIBitmapStreamFactory::initialize(UICI::CUIConfirmationTokenPtr token)
{
    listenToParameter(PARI::ZEL_CURRENT_LANGUAGE, true);
    listenToParameter(PARI::ZEL_GUI_STYLE, true);
    UICI::IUIBehavior::initialize(token);
}

void CUIBitmapStreamFactory::deinitialize(UICI::CUIConfirmationTokenPtr token)
{
    listenToParameter(PARI::ZEL_CURRENT_LANGUAGE, false);
    UICI::IUIBehavior::deinitialize(token);
}

void CUIBitmapStreamFactory::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!parameter)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr)
        return;
    if (parameter->getId() == PARI::ZEL_CURRENT_LANGUAGE) {
        // A language value that is not a string is ignored.
        if (value->isString())
            setLanguage(value->getString().c_str());
    } else if (parameter->getId() == PARI::ZEL_GUI_STYLE) {
        // A style from outside that is no 32-bit number changes nothing.
        std::int32_t style = 0;
        // The numeric test comes first, so that a text is not taken for the fallback 0, which
        // would select skin 1.
        if (UICI::ParamReads::isNumeric(value) && BTI::toInt32(UICI::ParamReads::asFloat(value, 0.0F), style))
            changeSkin(style);
    }
}

} // namespace UICUtil
