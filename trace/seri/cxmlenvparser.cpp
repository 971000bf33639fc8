/*
 * Builds an element tree from characters pulled in blocks out of a reader or a memory range. Each
 * parse begins with a reset; run then feeds the characters to parseChar, where step picks an
 * action number and the next state, and runAction changes the tree. The actions share mToken, the
 * text gathered so far, and mOpen, the stack of open elements whose top is mCurrent. Old trees
 * fill the spare lists that makeElement and makeAttribute draw from, so element pointers from one
 * parse must not be used once the next has started.
 */
#include "trace/seri/cxmlenvparser.h"

#include "frame/bti/itypedreader.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/ireader.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/seritrace.h"

#include <algorithm>

namespace SERI {

namespace {

    constexpr std::int32_t CHUNK = 512;
    constexpr std::int32_t TRACEBACK = 200;
    // Deeper documents are refused: the tree is walked and deleted recursively.
    constexpr std::size_t MAX_NESTING = 200;
    // Elements and attributes kept for the next parse; a larger document gives
    // the rest back.
    constexpr std::size_t KEPT_ELEMENTS = 1024;
    constexpr std::size_t KEPT_ATTRIBUTES = 1024;
    // Texts longer than this give their room back instead of keeping it.
    constexpr std::size_t KEPT_TEXT = 256;
    constexpr std::size_t KEPT_TOKEN = 4096;

    // ASCII letters only, whatever the locale. Names are tested on their first character alone, so
    // one that starts with an underscore or a UTF-8 byte is refused.
    bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

CXMLENVParser::CXMLENVParser() = default;
CXMLENVParser::~CXMLENVParser() = default;

// Runs before each parse and after a failed one. The stop name and the spare lists survive it.
void CXMLENVParser::reset()
{
    recycle(std::move(mRoot));
    for (auto& stray : mStrays)
        recycle(std::move(stray));
    mStrays.clear();
    // The stack holds raw pointers into the tree just recycled, so it has to be emptied along with
    // it.
    mOpen.clear();
    mCurrent = nullptr;
    mToken.clear();
    if (mToken.capacity() > KEPT_TOKEN)
        mToken.shrink_to_fit();
    // Still set when the last document broke off between the first letter of an attribute and the
    // closing quote of its value.
    if (mPendingAttribute) {
        mPendingAttribute->name.clear();
        mPendingAttribute->value.clear();
        mSpareAttributes.push_back(std::move(mPendingAttribute));
    }
    mWhitespace = false;
    mState = State::Text;
    mStopped = false;
}

void CXMLENVParser::recycle(std::unique_ptr<CXMLENVElement> element)
{
    if (!element)
        return;
    // Walked with a list of its own: the tree may be deep.
    const std::size_t from = mSpareElements.size();
    // The spare list doubles as the work queue: clearInto appends the children of an element at
    // its end, where the loop reaches them later. For a root with two childless children and an
    // empty list, i runs over 0, 1 and 2.
    mSpareElements.push_back(std::move(element));
    // Growth may move the pointers in the list but not the elements they point to, so an element
    // stays valid while its own clearInto appends to the list.
    for (std::size_t i = from; i < mSpareElements.size(); ++i)
        mSpareElements[i]->clearInto(mSpareElements, mSpareAttributes);
    // Trimmed only after the walk: by now no element has children, so dropping the surplus deletes
    // nothing recursively.
    if (mSpareElements.size() > KEPT_ELEMENTS)
        mSpareElements.resize(KEPT_ELEMENTS);
    if (mSpareAttributes.size() > KEPT_ATTRIBUTES)
        mSpareAttributes.resize(KEPT_ATTRIBUTES);
}

std::unique_ptr<CXMLENVElement> CXMLENVParser::makeElement()
{
    if (mSpareElements.empty())
        return std::make_unique<CXMLENVElement>();
    std::unique_ptr<CXMLENVElement> element = std::move(mSpareElements.back());
    mSpareElements.pop_back();
    // Room is given back when an element is taken, not when it is put away; its texts are empty by
    // then.
    if (element->name().capacity() > KEPT_TEXT)
        element->name().shrink_to_fit();
    if (element->value().capacity() > KEPT_TEXT)
        element->value().shrink_to_fit();
    return element;
}

std::unique_ptr<CXMLENVAttribute> CXMLENVParser::makeAttribute()
{
    if (mSpareAttributes.empty())
        return std::make_unique<CXMLENVAttribute>();
    std::unique_ptr<CXMLENVAttribute> attribute = std::move(mSpareAttributes.back());
    mSpareAttributes.pop_back();
    if (attribute->value.capacity() > KEPT_TEXT)
        attribute->value.shrink_to_fit();
    return attribute;
}

CXMLENVElement* CXMLENVParser::parse(FSAI::IReader* reader)
{
    // Comes before the null check, so even a refused call drops the earlier tree and getRoot
    // returns null.
    reset();
    if (reader == nullptr)
        return nullptr;
    // A negative result becomes 0 and ends the input like a normal end; run then judges by the
    // open elements whether the document was complete.
    return run([reader](char* buffer, std::int32_t count) { return std::max(reader->read(buffer, count), 0); });
}

CXMLENVElement* CXMLENVParser::parse(const MMU::CGenericRCPtr<FSAI::IReader>& reader)
{
    // An empty handle is passed on as null, so it resets the parser too.
    return parse(reader.isEmpty() ? nullptr : reader.get());
}

CXMLENVElement* CXMLENVParser::parse(BTI::ITypedReader* reader)
{
    reset();
    if (reader == nullptr)
        return nullptr;
    return run([reader](char* buffer, std::int32_t count) {
        return static_cast<std::int32_t>(reader->readBlock(buffer, static_cast<std::uint32_t>(count)));
    });
}

// The range must not lie within the previous tree, whose texts the reset empties before the first
// character is read.
CXMLENVElement* CXMLENVParser::parse(const char* data, std::int32_t length)
{
    reset();
    if (data == nullptr || length <= 0)
        return nullptr;
    // With a length of 1000 the calls below return 512, 488 and then 0, which ends the loop in
    // run.
    std::int32_t offset = 0;
    return run([&](char* buffer, std::int32_t count) {
        const std::int32_t n = std::min(count, length - offset);
        std::copy(data + offset, data + offset + n, buffer);
        offset += n;
        return n;
    });
}

// Pulls blocks until the source is dry, a character is refused or the stop element closes. What
// follows the stop element in the same block has already been taken from the source and is
// dropped.
CXMLENVElement* CXMLENVParser::run(const Source& source)
{
    // The extra byte leaves room for the terminator after a full block of 512; a source must never
    // report more than it was asked for.
    char chunk[CHUNK + 1];
    bool failed = false;
    while (!failed && !mStopped) {
        const std::int32_t n = source(chunk, CHUNK);
        if (n <= 0)
            break;
        chunk[n] = '\0';
        for (std::int32_t i = 0; i < n; ++i) {
            if (!parseChar(chunk[i])) {
                traceCharError(chunk, i);
                failed = true;
                break;
            }
            if (mStopped)
                break;
        }
    }
    // Elements still open mean that the input was cut short or a character was refused within
    // them, so the partial tree is dropped. A stop empties mOpen and does not end here. Input
    // without any element returns null with no trace.
    if (!mOpen.empty()) {
        traceText(TCSI::eTraceError, "CXMLENVParser::parse(). Error");
        reset();
        return nullptr;
    }
    return mRoot.get();
}

void CXMLENVParser::traceCharError(const char* chunk, std::int32_t index)
{
    traceText(TCSI::eTraceError,
        std::string("CXMLENVParser::parseChar(): Error at char: ") + chunk[index] + " in following traceback:");
    // Index 300 shows characters 100 to 300, index 10 shows 0 to 10: the traceback never reaches
    // into the block before.
    const std::int32_t from = std::max(0, index - TRACEBACK);
    traceText(TCSI::eTraceError, std::string(chunk + from, chunk + index + 1));
}

bool CXMLENVParser::parseChar(char c)
{
    int action = 0;
    State next = mState;
    if (!step(c, action, next))
        return false;
    // The state moves on only when both the syntax and the action accept the character.
    if (!runAction(action, c))
        return false;
    mState = next;
    return true;
}

// The syntax: for the current state, the action and the next state of the
// character; false when the character is not allowed here. A whitespace
// transition keeps its state; the ones marked "after whitespace" only
// count when whitespace came directly before.
bool CXMLENVParser::step(char c, int& action, State& next)
{
    const bool blank = CUtilities::isBlank(c);
    // The flag lives for one character: read here, cleared below, and set again only in branches
    // that take a blank. So b="1" c="2" passes, while the same without the blank between is
    // refused at c.
    const bool afterBlank = mWhitespace;
    auto& self = *this;
    self.mWhitespace = false;
    auto ws = [&](int a) {
        self.mWhitespace = true;
        action = a;
        next = mState;
        return true;
    };
    auto go = [&](int a, State s) {
        action = a;
        next = s;
        return true;
    };

    switch (mState) {
    case State::Text:
        if (blank)
            return ws(5);
        // A quote has this meaning only at the start of a text or after a quoted part, blanks
        // aside. Up to the closing quote '<' is plain text, and both quotes stay in the value.
        if (c == '"')
            return go(5, State::QuotedText);
        if (c == '<')
            return go(6, State::Tag);
        return go(5, State::FreeText);
    case State::FreeText:
        if (c == '<')
            return go(6, State::Tag);
        return go(5, State::FreeText);
    case State::QuotedText:
        if (c == '"')
            return go(5, State::Text);
        return go(5, State::QuotedText);
    case State::Tag:
        if (isLetter(c))
            return go(1, State::ElementName);
        if (c == '/')
            return go(0, State::EndTagStart);
        if (c == '?')
            return go(0, State::Instruction);
        if (c == '!')
            return go(0, State::Comment);
        return false;
    case State::ElementName:
        if (blank) {
            // Has to be set here as well, since AfterName lets an attribute begin only directly
            // after whitespace.
            self.mWhitespace = true;
            return go(4, State::AfterName);
        }
        if (c == '/')
            return go(4, State::EmptyEnd);
        if (c == '>')
            return go(4, State::Text);
        return go(3, State::ElementName);
    case State::AfterName:
        // Action 4 can run more than once for a name; the first run empties mToken, so nothing is
        // added twice.
        if (blank)
            return ws(4);
        if (isLetter(c) && afterBlank)
            return go(7, State::AttributeName);
        if (c == '/')
            return go(4, State::EmptyEnd);
        if (c == '>')
            return go(4, State::Text);
        return false;
    case State::EmptyEnd:
        if (c == '>')
            return go(2, State::Text);
        return false;
    case State::AttributeName:
        // The name waits in mToken across the blanks and is stored when '=' arrives, so b = "1"
        // reads like b="1".
        if (blank) {
            self.mWhitespace = true;
            return go(0, State::AfterAttributeName);
        }
        if (c == '=')
            return go(10, State::BeforeValue);
        return go(9, State::AttributeName);
    case State::AfterAttributeName:
        if (blank)
            return ws(0);
        if (c == '=')
            return go(10, State::BeforeValue);
        return false;
    case State::BeforeValue:
        if (blank)
            return ws(0);
        if (c == '"')
            return go(0, State::ValueDouble);
        if (c == '\'')
            return go(0, State::ValueSingle);
        return false;
    // Only the kind of quote that opened a value ends it; the other kind, '<' and '>' are kept as
    // text.
    case State::ValueDouble:
        if (c == '"')
            return go(8, State::AfterValue);
        return go(11, State::ValueDouble);
    case State::ValueSingle:
        if (c == '\'')
            return go(8, State::AfterValue);
        return go(11, State::ValueSingle);
    case State::AfterValue:
        if (blank)
            return ws(0);
        if (isLetter(c) && afterBlank)
            return go(7, State::AttributeName);
        if (c == '/')
            return go(0, State::EmptyEnd);
        if (c == '>')
            return go(0, State::Text);
        return false;
    case State::EndTagStart:
        if (isLetter(c))
            return go(12, State::EndTagName);
        return false;
    case State::EndTagName:
        if (blank) {
            self.mWhitespace = true;
            return go(0, State::EndTagBlank);
        }
        if (c == '>')
            return go(2, State::Text);
        return go(13, State::EndTagName);
    case State::EndTagBlank:
        if (blank)
            return ws(0);
        if (c == '>')
            return go(2, State::Text);
        return false;
    case State::Instruction:
        if (c == '>')
            return go(0, State::Text);
        return go(0, State::Instruction);
    case State::Comment:
        if (c == '-')
            return go(0, State::CommentDash);
        return go(0, State::Comment);
    case State::CommentDash:
        if (c == '-')
            return go(0, State::CommentDashes);
        return go(0, State::Comment);
    case State::CommentDashes:
        if (c == '>')
            return go(0, State::Text);
        if (c == '-')
            return go(0, State::CommentDash);
        return go(0, State::Comment);
    }
    return false;
}

// Does the work of one transition; false breaks the document. For an element a with the attribute
// b="1", the text x and an end tag, written without spare blanks, the actions are 6, 1, 4, 7, 10,
// 0, 11, 8, 0, 5, 6, 0, 12, 2.
bool CXMLENVParser::runAction(int action, char c)
{
    switch (action) {
    case 0:
        return true;
    case 1: {
        // With 200 elements open the next one is refused, before anything is made for it.
        if (mOpen.size() >= MAX_NESTING) {
            traceText(TCSI::eTraceError, "CXMLENVParser: elements nested too deeply");
            return false;
        }
        std::unique_ptr<CXMLENVElement> element = makeElement();
        // Fetched before the moves below empty the unique_ptr; the element itself stays at its
        // address.
        CXMLENVElement* opened = element.get();
        bool ok = true;
        if (!mRoot) {
            mRoot = std::move(element);
        } else if (mCurrent != nullptr) {
            mCurrent->addChild(std::move(element));
        } else {
            traceText(TCSI::eTraceError, "CXMLENVParser:: More than one Top-Element");
            // Ownership goes to mStrays so that the pointer pushed onto mOpen stays valid. The
            // entry in mOpen then makes run give up the whole document.
            mStrays.push_back(std::move(element));
            ok = false;
        }
        mOpen.push_back(opened);
        mCurrent = opened;
        mToken.clear();
        mToken.push_back(c);
        return ok;
    }
    case 2:
        if (mCurrent == nullptr) {
            traceText(TCSI::eTraceError, "CXMLENVParser: Unbalanced Elements");
            return false;
        }
        // Emptying the stack lets run return the root although the outer elements were never
        // closed. An empty stop name matches nothing.
        if (!mStopName.empty() && mCurrent->getName() == mStopName) {
            mOpen.clear();
            mCurrent = nullptr;
            mStopped = true;
            return true;
        }
        mOpen.pop_back();
        // The parent becomes current again, so later text and children go to it.
        mCurrent = mOpen.empty() ? nullptr : mOpen.back();
        mToken.clear();
        return true;
    case 3:
    case 9:
    case 11:
    case 13:
        mToken.push_back(c);
        return true;
    case 4:
        if (mCurrent != nullptr)
            mCurrent->name() += mToken;
        mToken.clear();
        return true;
    case 5:
        // Text outside the root is passed over without an error.
        if (mCurrent == nullptr)
            return true;
        // Leading blanks are dropped, later ones kept: a text of blank, x, blank is stored as x
        // and a blank.
        if (CUtilities::isBlank(c) && mToken.empty())
            return true;
        mToken.push_back(c);
        return true;
    case 6:
        // Appended, not assigned, as a child or comment splits the text: x, a child and then y
        // give the value xy.
        if (mCurrent != nullptr)
            mCurrent->value() += mToken;
        mToken.clear();
        return true;
    case 7:
        // Action 8 moves the finished attribute out and leaves this null, so the next name starts
        // a new one.
        if (!mPendingAttribute) {
            mPendingAttribute = makeAttribute();
            mToken.clear();
            mToken.push_back(c);
        }
        return true;
    case 8:
        ZEL_ASSERT(mCurrent != nullptr && mPendingAttribute != nullptr);
        if (mCurrent == nullptr || !mPendingAttribute)
            return false;
        mPendingAttribute->value += mToken;
        mToken.clear();
        mCurrent->addAttribute(std::move(mPendingAttribute));
        return true;
    case 10:
        if (mPendingAttribute)
            mPendingAttribute->name += mToken;
        mToken.clear();
        return true;
    case 12:
        mToken.clear();
        mToken.push_back(c);
        return true;
    default:
        return false;
    }
}

} // namespace SERI
