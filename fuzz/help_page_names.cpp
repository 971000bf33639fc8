// A help page name as links, help ids and PC tools give it, asked of the
// bitmap stream factory over fixture archives and loose pages: the search
// must stay inside its archives and the loose-page folder.

#include "fuzz/cfuzzenvironment.h"
#include "trace/seri/ifilecontainer.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uif/iuiftextprovider.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// An archive's members in memory.
class CFixtureArchive : public SERI::IFileContainer {
public:
    explicit CFixtureArchive(std::map<std::string, std::string> members)
        : mMembers(std::move(members))
    {
    }
    void close() override {}
    bool hasEntry(const std::string& name) override { return mMembers.count(name) != 0; }
    // The members can be looked up by name but not listed.
    bool createEnumerator(FSAI::CFileEnumeratorPtr&, const std::string&) override { return false; }
    bool openEntry(TReaderPtr& reader, const std::string& name) override
    {
        const auto found = mMembers.find(name);
        if (found == mMembers.end())
            return false;
        // The member gets its own copy of the text, so the reader does not depend on the archive
        // staying alive. For a missing name the caller's pointer is left untouched.
        reader = TReaderPtr(new CMember(found->second));
        return true;
    }
    bool isValid() override { return true; }

private:
    // Reads one member's text. Both read and seek keep mAt between 0 and the text's size, and read
    // relies on that when it works out what is left.
    class CMember : public FSAI::IReader {
    public:
        explicit CMember(std::string text)
            : mText(std::move(text))
        {
        }
        std::int32_t tell() override { return mAt; }
        bool isGood() const override { return true; }
        std::int32_t read(void* buffer, std::int32_t count) override
        {
            // A read is cut to what is left, and a negative count reads nothing. In the 11 bytes
            // of "<p>help</p>", asking for 64 at position 8 copies 3.
            const std::int32_t n = std::max(0, std::min(count, static_cast<std::int32_t>(mText.size()) - mAt));
            std::memcpy(buffer, mText.data() + mAt, static_cast<std::size_t>(n));
            mAt += n;
            return n;
        }
        bool seek(std::int32_t offset, int origin) override
        {
            // An origin other than SEEK_END and SEEK_CUR counts from the start. A target outside
            // the text is moved to its nearest end and still answered with true: in 11 bytes, 5
            // past the end gives 11.
            const std::int32_t base = origin == SEEK_END ? static_cast<std::int32_t>(mText.size())
                : origin == SEEK_CUR                     ? mAt
                                                         : 0;
            mAt = std::clamp(base + offset, 0, static_cast<std::int32_t>(mText.size()));
            return true;
        }

    private:
        std::string mText;
        std::int32_t mAt = 0;
    };

    std::map<std::string, std::string> mMembers;
};

// The archives by the exact path under which they are opened; any other path finds none. They are
// built at the first call and stay for the whole process.
const std::map<std::string, std::map<std::string, std::string>>& archives()
{
    static const std::map<std::string, std::map<std::string, std::string>> fixtures = {
        { "ui_language_english.zip", { { "w4724.htm", "<p>help</p>" }, { "t1.png", "png" } } },
        { "ui_language_deutsch.zip", { { "t167.htm", "<p>Hilfe</p>" } } },
        { "servicescriptsstandard.zip", { { "t.xml", "<OBJECT/>" }, { "s.htm", "<p>s</p>" } } },
    };
    return fixtures;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    OMThread& thread = FUZZ::useScriptThread();
    // Made once and kept for all inputs. The archive kind is registered before the factory is
    // constructed, so that an archive opened from then on comes from the fixtures. The factory is
    // constructed on the script thread, where the pages are later asked for too; made is written
    // through a reference, so runOn must have finished the call before it is returned.
    static UICUtil::CUIBitmapStreamFactory* factory = [&] {
        SERI::IFileContainer::CFactory::getInstance().registerKind(
            "zip",
            [](const std::string& path) -> SERI::IFileContainer::TContainerPtr {
                const auto found = archives().find(path);
                if (found == archives().end())
                    return {};
                // The archive takes a copy of the members, so the shared fixtures stay the same
                // from input to input.
                return SERI::IFileContainer::TContainerPtr(new CFixtureArchive(found->second));
            },
            [](const std::string&) {});
        UICUtil::CUIBitmapStreamFactory* made = nullptr;
        FUZZ::runOn(thread, [&] { made = new UICUtil::CUIBitmapStreamFactory(); });
        return made;
    }();
    // Loose pages read as this text.
    static const std::string loose = "<p>loose</p>";
    FUZZ::serveFiles(&loose);
    const std::string name = FUZZ::text(data, size);
    FUZZ::runOn(thread, [&] {
        for (const char* language : { "English", "Deutsch" }) {
            // Set before each page, since the factory outlives the input and would otherwise still
            // have the language of the last one.
            factory->setLanguage(language);
            if (UIF::IUIFTextProvider* page = factory->openPage(name.c_str())) {
                // The reference is held while the text is read and copied, and given back once the
                // check is done.
                page->addRef();
                const char* text = page->getText();
                // A built page shows the name as text, never as markup.
                if (text != nullptr) {
                    const std::string shown = text;
                    const std::size_t from = shown.find("Page ");
                    // Searching from the back finds the page's own ending even if the name
                    // contains the same words. For a name a<b, the text "Page a<b not found!" has
                    // its bracket at 6, before the ending at 8, and traps; with the bracket
                    // written as &lt; it passes. A page without both phrases is not checked, and
                    // with no bracket the search gives npos, which is never below the ending.
                    const std::size_t to = shown.rfind(" not found!");
                    if (from != std::string::npos && to != std::string::npos && to > from
                        && shown.find_first_of("<>", from) < to)
                        __builtin_trap();
                }
                page->release();
            }
        }
    });
    // Takes the loose text away again, so that it is served only while this input runs.
    FUZZ::serveFiles(nullptr);
    return 0;
}
