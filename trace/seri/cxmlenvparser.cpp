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

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

CXMLENVParser::CXMLENVParser() = default;
CXMLENVParser::~CXMLENVParser() = default;

void CXMLENVParser::reset()
{
    recycle(std::move(m_root));
    for (auto& stray : m_strays)
        recycle(std::move(stray));
    m_strays.clear();
    m_open.clear();
    m_current = nullptr;
    m_token.clear();
    if (m_token.capacity() > KEPT_TOKEN)
        m_token.shrink_to_fit();
    if (m_pendingAttribute) {
        m_pendingAttribute->name.clear();
        m_pendingAttribute->value.clear();
        m_spareAttributes.push_back(std::move(m_pendingAttribute));
    }
    m_whitespace = false;
    m_state = State::Text;
    m_stopped = false;
}

void CXMLENVParser::recycle(std::unique_ptr<CXMLENVElement> element)
{
    if (!element)
        return;
    // Walked with a list of its own: the tree may be deep.
    const std::size_t from = m_spareElements.size();
    m_spareElements.push_back(std::move(element));
    for (std::size_t i = from; i < m_spareElements.size(); ++i)
        m_spareElements[i]->clearInto(m_spareElements, m_spareAttributes);
    if (m_spareElements.size() > KEPT_ELEMENTS)
        m_spareElements.resize(KEPT_ELEMENTS);
    if (m_spareAttributes.size() > KEPT_ATTRIBUTES)
        m_spareAttributes.resize(KEPT_ATTRIBUTES);
}

std::unique_ptr<CXMLENVElement> CXMLENVParser::makeElement()
{
    if (m_spareElements.empty())
        return std::make_unique<CXMLENVElement>();
    std::unique_ptr<CXMLENVElement> element = std::move(m_spareElements.back());
    m_spareElements.pop_back();
    if (element->name().capacity() > KEPT_TEXT)
        element->name().shrink_to_fit();
    if (element->value().capacity() > KEPT_TEXT)
        element->value().shrink_to_fit();
    return element;
}

std::unique_ptr<CXMLENVAttribute> CXMLENVParser::makeAttribute()
{
    if (m_spareAttributes.empty())
        return std::make_unique<CXMLENVAttribute>();
    std::unique_ptr<CXMLENVAttribute> attribute = std::move(m_spareAttributes.back());
    m_spareAttributes.pop_back();
    if (attribute->value.capacity() > KEPT_TEXT)
        attribute->value.shrink_to_fit();
    return attribute;
}

CXMLENVElement* CXMLENVParser::parse(FSAI::IReader* reader)
{
    reset();
    if (reader == nullptr)
        return nullptr;
    return run([reader](char* buffer, std::int32_t count) { return std::max(reader->read(buffer, count), 0); });
}

CXMLENVElement* CXMLENVParser::parse(const MMU::CGenericRCPtr<FSAI::IReader>& reader)
{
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

CXMLENVElement* CXMLENVParser::parse(const char* data, std::int32_t length)
{
    reset();
    if (data == nullptr || length <= 0)
        return nullptr;
    std::int32_t offset = 0;
    return run([&](char* buffer, std::int32_t count) {
        const std::int32_t n = std::min(count, length - offset);
        std::copy(data + offset, data + offset + n, buffer);
        offset += n;
        return n;
    });
}

CXMLENVElement* CXMLENVParser::run(const Source& source)
{
    char chunk[CHUNK + 1];
    bool failed = false;
    while (!failed && !m_stopped) {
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
            if (m_stopped)
                break;
        }
    }
    if (!m_open.empty()) {
        traceText(TCSI::eTraceError, "CXMLENVParser::parse(). Error");
        reset();
        return nullptr;
    }
    return m_root.get();
}

void CXMLENVParser::traceCharError(const char* chunk, std::int32_t index)
{
    traceText(TCSI::eTraceError, std::string("CXMLENVParser::parseChar(): Error at char: ") + chunk[index] +
                      " in following traceback:");
    const std::int32_t from = std::max(0, index - TRACEBACK);
    traceText(TCSI::eTraceError, std::string(chunk + from, chunk + index + 1));
}

bool CXMLENVParser::parseChar(char c)
{
    int action = 0;
    State next = m_state;
    if (!step(c, action, next))
        return false;
    if (!runAction(action, c))
        return false;
    m_state = next;
    return true;
}

// The syntax: for the current state, the action and the next state of the
// character; false when the character is not allowed here. A whitespace
// transition keeps its state; the ones marked "after whitespace" only
// count when whitespace came directly before.
bool CXMLENVParser::step(char c, int& action, State& next)
{
    const bool blank = CUtilities::isBlank(c);
    const bool afterBlank = m_whitespace;
    auto& self = *this;
    self.m_whitespace = false;
    auto ws = [&](int a) {
        self.m_whitespace = true;
        action = a;
        next = m_state;
        return true;
    };
    auto go = [&](int a, State s) {
        action = a;
        next = s;
        return true;
    };

    switch (m_state) {
    case State::Text:
        if (blank)
            return ws(5);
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
            self.m_whitespace = true;
            return go(4, State::AfterName);
        }
        if (c == '/')
            return go(4, State::EmptyEnd);
        if (c == '>')
            return go(4, State::Text);
        return go(3, State::ElementName);
    case State::AfterName:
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
        if (blank) {
            self.m_whitespace = true;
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
            self.m_whitespace = true;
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

bool CXMLENVParser::runAction(int action, char c)
{
    switch (action) {
    case 0:
        return true;
    case 1: {
        if (m_open.size() >= MAX_NESTING) {
            traceText(TCSI::eTraceError, "CXMLENVParser: elements nested too deeply");
            return false;
        }
        std::unique_ptr<CXMLENVElement> element = makeElement();
        CXMLENVElement* opened = element.get();
        bool ok = true;
        if (!m_root) {
            m_root = std::move(element);
        } else if (m_current != nullptr) {
            m_current->addChild(std::move(element));
        } else {
            traceText(TCSI::eTraceError, "CXMLENVParser:: More than one Top-Element");
            m_strays.push_back(std::move(element));
            ok = false;
        }
        m_open.push_back(opened);
        m_current = opened;
        m_token.clear();
        m_token.push_back(c);
        return ok;
    }
    case 2:
        if (m_current == nullptr) {
            traceText(TCSI::eTraceError, "CXMLENVParser: Unbalanced Elements");
            return false;
        }
        if (!m_stopName.empty() && m_current->getName() == m_stopName) {
            m_open.clear();
            m_current = nullptr;
            m_stopped = true;
            return true;
        }
        m_open.pop_back();
        m_current = m_open.empty() ? nullptr : m_open.back();
        m_token.clear();
        return true;
    case 3:
    case 9:
    case 11:
    case 13:
        m_token.push_back(c);
        return true;
    case 4:
        if (m_current != nullptr)
            m_current->name() += m_token;
        m_token.clear();
        return true;
    case 5:
        if (m_current == nullptr)
            return true;
        if (CUtilities::isBlank(c) && m_token.empty())
            return true;
        m_token.push_back(c);
        return true;
    case 6:
        if (m_current != nullptr)
            m_current->value() += m_token;
        m_token.clear();
        return true;
    case 7:
        if (!m_pendingAttribute) {
            m_pendingAttribute = makeAttribute();
            m_token.clear();
            m_token.push_back(c);
        }
        return true;
    case 8:
        ZEL_ASSERT(m_current != nullptr && m_pendingAttribute != nullptr);
        if (m_current == nullptr || !m_pendingAttribute)
            return false;
        m_pendingAttribute->value += m_token;
        m_token.clear();
        m_current->addAttribute(std::move(m_pendingAttribute));
        return true;
    case 10:
        if (m_pendingAttribute)
            m_pendingAttribute->name += m_token;
        m_token.clear();
        return true;
    case 12:
        m_token.clear();
        m_token.push_back(c);
        return true;
    default:
        return false;
    }
}

} // namespace SERI
