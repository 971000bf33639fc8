/*
 * Fills objects from a tree of XML elements. A stack of element pointers holds the place: the top
 * is the element being read, and an object, attribute or collection looks its element up by name
 * below it, pushes it, reads itself through the streamer, and has it popped again. The readers for
 * numbers, characters, strings and bytes take their text from the top element or from its next
 * untaken child named "e". Taken elements are marked in the tree itself, so repeated names come
 * out in document order. Errors are not thrown: they are traced and set the state to eBadFormat.
 */
#include "trace/seri/cxmlenv2objstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/cxmlenvelement.h"
#include "trace/seri/cxmlenvparser.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/seritrace.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <set>

namespace SERI {

namespace {

    // Largest decoded length that readByteArray accepts: 65534 bytes pass, 65535 are a format
    // error.
    constexpr std::uint32_t MAX_BYTE_ARRAY = 65534;

    bool sameName(const std::string& found, const std::string& wanted)
    {
        return found == wanted || CUtilities::equalsIgnoreCase(found, wanted);
    }

    // The XML object form writes the strings of a collection as quoted
    // strings one after another, without a blank, and a string may hold
    // blanks. A word that starts with a quote therefore ends after its
    // closing quote when a blank, the next quote or the end follows; with no
    // such end the answer is from, and the word ends at the next blank as any
    // other word does, so hand-written records read as they always did.
    std::size_t quotedItemEnd(const std::string& value, std::size_t from)
    {
        if (from >= value.size() || value[from] != '"')
            return from;
        std::size_t i = from + 1;
        // A backslash takes the next character with it, so an escaped quote does not end the item.
        // If the backslash is the last character, i ends one past the size, which is why the test
        // below is >= and not ==.
        while (i < value.size() && value[i] != '"')
            i += value[i] == '\\' ? 2 : 1;
        if (i >= value.size())
            return from;
        ++i;
        // In "Mega""JumboXL" the first item ends at index 6, where the next quote stands. In "a"b
        // the closing quote is followed by a letter, so the whole run up to the next blank is one
        // plain word.
        if (i < value.size() && value[i] != '"' && !CUtilities::isBlank(value[i]))
            return from;
        return i;
    }

    // The entity references the compact writer produces, and the usual ones.
    bool decodeEntity(const std::string& text, std::size_t at, char& c, std::size_t& length)
    {
        // at must be the index of an ampersand. On false, c is unchanged but length may already be
        // set, so a caller must not use length then.
        const std::size_t end = text.find(';', at);
        // A semicolon more than ten characters away does not belong to this ampersand, which then
        // stays ordinary text.
        if (end == std::string::npos || end - at > 10)
            return false;
        const std::string name = text.substr(at + 1, end - at - 1);
        length = end - at + 1;
        if (name == "amp")
            c = '&';
        else if (name == "lt")
            c = '<';
        else if (name == "gt")
            c = '>';
        else if (name == "quot")
            c = '"';
        else if (name == "apos")
            c = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // Both #65 and #x41 give 'A'. With #x alone strtoul converts nothing and returns 0,
            // which the test for code 0 refuses. Codes above 255 are refused because the result
            // has to fit one char.
            unsigned long code = 0;
            char* stop = nullptr;
            if (name[1] == 'x' || name[1] == 'X')
                code = std::strtoul(name.c_str() + 2, &stop, 16);
            else
                code = std::strtoul(name.c_str() + 1, &stop, 10);
            if (stop == nullptr || *stop != '\0' || code == 0 || code > 255)
                return false;
            c = static_cast<char>(code);
        } else {
            return false;
        }
        return true;
    }

    // The number of different names among the elements. Items mostly have
    // one or two kinds of element: those are told apart without a set.
    std::size_t countNames(const std::vector<std::unique_ptr<CXMLENVElement>>& elements)
    {
        // The array holds pointers to the elements' own names, which is sound because nothing
        // changes the elements during the count. Names are compared exactly here, so "e" and "E"
        // count as two, unlike in sameName.
        constexpr std::size_t kFew = 8;
        const std::string* few[kFew];
        std::size_t count = 0;
        for (const auto& element : elements) {
            const std::string& name = element->getName();
            bool known = false;
            for (std::size_t i = 0; i < count && !known; ++i)
                known = *few[i] == name;
            if (known)
                continue;
            // A ninth different name has no room in the array. The set then counts all elements
            // again from the first one, so the names found so far need not be carried over.
            if (count == kFew) {
                std::set<std::string> names;
                for (const auto& each : elements)
                    names.insert(each->getName());
                return names.size();
            }
            few[count++] = &name;
        }
        return count;
    }

    // Parsers of streamers that are gone, with the elements of their last
    // tree, and the streamers' element stacks, for the next streamer: a
    // document read after one of a like size needs no heap for its tree. Made
    // on first use and never destroyed, as a streamer may go during the exit.
    class CSpareParsers {
    public:
        // Upper limit of pairs in the pool. When it is full, give leaves the parser with the
        // streamer, whose destruction then frees it.
        static constexpr std::size_t kKept = 4;
        using TStack = std::vector<CXMLENVElement*>;

        void take(std::unique_ptr<CXMLENVParser>& parser, TStack& stack)
        {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (!mKept.empty()) {
                    parser = std::move(mKept.back().first);
                    // The kept stack is empty but has its old capacity; the swap hands that
                    // capacity to the new streamer.
                    stack.swap(mKept.back().second);
                    mKept.pop_back();
                    return;
                }
            }
            // Made after the lock is released, so other threads do not wait for this allocation.
            parser = std::make_unique<CXMLENVParser>();
        }

        void give(std::unique_ptr<CXMLENVParser>& parser, TStack& stack)
        {
            // A streamer that reads a caller's tree has no parser, and its stack is not kept
            // either.
            if (!parser)
                return;
            // Tree and stack are cleared together, since the stack points into the tree. This
            // happens before the lock is taken, as the pair still belongs to one streamer alone.
            parser->clear();
            stack.clear();
            std::lock_guard<std::mutex> lock(mMutex);
            if (mKept.size() < kKept)
                mKept.emplace_back(std::move(parser), std::move(stack));
        }

        static CSpareParsers& instance()
        {
            static CSpareParsers* spares = new CSpareParsers();
            return *spares;
        }

    private:
        // With room for kKept pairs from the start, the emplace_back in give, which runs inside a
        // destructor, never has to grow the vector.
        CSpareParsers() { mKept.reserve(kKept); }
        std::mutex mMutex;
        std::vector<std::pair<std::unique_ptr<CXMLENVParser>, TStack>> mKept;
    };

} // namespace

// The tree is borrowed and must outlive the streamer. Reading marks its elements as consumed, so a
// second streamer on the same tree does not find what the first one took.
CXMLENV2ObjStreamer::CXMLENV2ObjStreamer(CXMLENVElement* root, TDeferredList* deferred)
    : mDeferred(deferred)
{
    start(root);
}

CXMLENV2ObjStreamer::CXMLENV2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred)
    : mDeferred(deferred)
{
    CSpareParsers::instance().take(mParser, mStack);
    // A null reader is asserted and then handled like a text that does not parse: start gets a
    // null root and sets eBadFormat.
    ZEL_ASSERT(reader != nullptr);
    start(reader != nullptr ? mParser->parse(reader) : nullptr);
}

CXMLENV2ObjStreamer::~CXMLENV2ObjStreamer() { CSpareParsers::instance().give(mParser, mStack); }

void CXMLENV2ObjStreamer::start(CXMLENVElement* root)
{
    mRoot = root;
    // Without a root the stack stays empty and current() returns null, so the value readers return
    // without touching their target.
    if (root == nullptr) {
        setState(eBadFormat);
        traceText(TCSI::eTraceError, "CXMLENV2ObjStreamer: bad format error detected during xml parsing");
        return;
    }
    // The root stays at the bottom for the streamer's whole life; the read methods pop just what
    // they pushed.
    mStack.push_back(root);
    // Form 1 needs the exact name "root"; for a top element with another name getForm returns 0.
    mForm = root->getName() == "root" ? 1 : 0;
}

// Control returns to the caller, which must leave or go on by itself. readObject and
// readComplexAttribute test the state first and read nothing more after an error.
void CXMLENV2ObjStreamer::failed(const std::string& text)
{
    traceText(TCSI::eTraceError, text);
    setState(eBadFormat);
}

CXMLENVElement* CXMLENV2ObjStreamer::findChild(CXMLENVElement* parent, const std::string& name, bool consume) const
{
    if (parent == nullptr)
        return nullptr;
    const auto& children = parent->getChildren();
    // Members may be taken out of order, so consumed children can still follow the first open one;
    // each child is therefore tested again in both loops.
    const std::size_t first = parent->firstUnconsumed();
    for (std::size_t i = first; i < children.size(); ++i) {
        CXMLENVElement* child = children[i].get();
        if (!child->isConsumed() && sameName(child->getName(), name)) {
            if (consume)
                child->setConsumed(true);
            return child;
        }
    }
    // Direct children win over nested ones, so the "e" items are entered after the first loop has
    // found nothing. An "e" passed through is not marked itself: its other members stay reachable.
    // With two items that each hold a Key, the first search for Key gives that of the first item,
    // the second search that of the next.
    for (std::size_t i = first; i < children.size(); ++i) {
        CXMLENVElement* child = children[i].get();
        if (child->isConsumed() || child->getName() != "e")
            continue;
        if (CXMLENVElement* found = findChild(child, name, consume))
            return found;
    }
    return nullptr;
}

bool CXMLENV2ObjStreamer::hasElement(const char* name)
{
    // The search does not consume, so the element can still be read afterwards.
    return name != nullptr && findChild(current(), name, false) != nullptr;
}

CXMLENVElement* CXMLENV2ObjStreamer::peekValueElement() const
{
    CXMLENVElement* element = current();
    if (element == nullptr)
        return nullptr;
    const auto& children = element->getChildren();
    // This lets one reader serve both forms: a plain member such as <LEDID>2</LEDID> has no "e"
    // child and yields its own text, while a collection yields its items one after another.
    for (std::size_t i = element->firstUnconsumed(); i < children.size(); ++i) {
        if (!children[i]->isConsumed() && children[i]->getName() == "e")
            return children[i].get();
    }
    return element;
}

CXMLENVElement* CXMLENV2ObjStreamer::valueElement()
{
    CXMLENVElement* element = peekValueElement();
    // Marking the item moves the next value read on to the following "e". The current element is
    // left alone, as it is the place being read and not an item of it.
    if (element != nullptr && element != current())
        element->setConsumed(true);
    return element;
}

bool CXMLENV2ObjStreamer::isHex(const std::string& text) const
{
    // Looks at the second character alone: "0x1F" and "0X1f" are hexadecimal, "x1" and "-0x1F" are
    // not.
    return text.size() >= 2 && (text[1] == 'x' || text[1] == 'X');
}

// The pattern must fit T exactly, because sscanf writes through a pointer whose size it cannot
// check. The element is consumed even when its text does not convert.
template <class T> bool CXMLENV2ObjStreamer::scanValue(const char* pattern, T& value)
{
    CXMLENVElement* element = valueElement();
    if (element == nullptr)
        return false;
    T scanned {};
    // Text after the number is ignored, so the blank in "2 " does no harm. A text without a
    // leading number, such as "two" or an empty one, is an error. Scanning into a local keeps the
    // caller's value unchanged in that case.
    if (std::sscanf(element->getValue().c_str(), pattern, &scanned) != 1) {
        failed("CXMLENV2ObjStreamer: could not convert \"" + element->getValue() + "\" of " + element->getName());
        return false;
    }
    value = scanned;
    return true;
}

// The first character of a value; one the writer escaped is decoded.
bool CXMLENV2ObjStreamer::readFirstChar(char& value)
{
    CXMLENVElement* element = valueElement();
    // An empty text is not an error here; the caller's character keeps its old value.
    if (element == nullptr || element->getValue().empty())
        return false;
    const std::string& text = element->getValue();
    char decoded = 0;
    std::size_t length = 0;
    // "&amp;" gives '&' by decoding. A lone "&" does not decode and gives itself, so unescaped
    // text is read too.
    value = text[0] == '&' && decodeEntity(text, 0, decoded, length) ? decoded : text[0];
    return true;
}

void CXMLENV2ObjStreamer::readChar(char* value)
{
    char c = 0;
    if (readFirstChar(c))
        *value = c;
}

void CXMLENV2ObjStreamer::readUChar(unsigned char* value)
{
    char c = 0;
    if (readFirstChar(c))
        *value = static_cast<unsigned char>(c);
}

void CXMLENV2ObjStreamer::readShort(std::int16_t* value)
{
    // Starts from the old value, so a failed read writes the same number back. "-5" is scanned as
    // unsigned, gives 65531, and the cast turns it into -5 again.
    std::uint16_t raw = static_cast<std::uint16_t>(*value);
    readUShort(&raw);
    *value = static_cast<std::int16_t>(raw);
}

void CXMLENV2ObjStreamer::readUShort(std::uint16_t* value)
{
    // Peek at the text that the scan will take.
    const CXMLENVElement* source = peekValueElement();
    if (source == nullptr)
        return;
    // The base has to be known before scanValue, which consumes the element and would leave the
    // next peek at a different text.
    if (isHex(source->getValue())) {
        unsigned int hex = 0;
        // Scanned as a full unsigned int and cut to the low 16 bits: "0x12345" gives 0x2345.
        if (scanValue("%x", hex))
            *value = static_cast<std::uint16_t>(hex & 0xFFFF);
        return;
    }
    unsigned short number = 0;
    if (scanValue("%hu", number))
        *value = number;
}

void CXMLENV2ObjStreamer::readLong(std::int32_t* value)
{
    const CXMLENVElement* source = peekValueElement();
    if (source == nullptr)
        return;
    // Hexadecimal text is a bit pattern and goes through an unsigned number: "0xFFFFFFFF" becomes
    // -1.
    if (isHex(source->getValue())) {
        std::uint32_t hex = 0;
        if (scanValue("%" SCNx32, hex))
            *value = static_cast<std::int32_t>(hex);
        return;
    }
    std::int32_t number = 0;
    if (scanValue("%" SCNi32, number))
        *value = number;
}

void CXMLENV2ObjStreamer::readULong(std::uint32_t* value)
{
    const CXMLENVElement* source = peekValueElement();
    if (source == nullptr)
        return;
    std::uint32_t number = 0;
    if (scanValue(isHex(source->getValue()) ? "%" SCNx32 : "%" SCNu32, number))
        *value = number;
}

// The old value may be passed directly, since scanValue assigns after a successful scan and not
// before. As with sscanf in general, the decimal sign depends on the program's C locale.
void CXMLENV2ObjStreamer::readFloat(float* value) { scanValue("%e", *value); }

// The l is essential: without it sscanf would store a float in the double.
void CXMLENV2ObjStreamer::readDouble(double* value) { scanValue("%le", *value); }

void CXMLENV2ObjStreamer::readBool(bool* value)
{
    std::int32_t number = 0;
    // Expects a number: 0 is false and any other number true. A word such as "true" does not
    // convert and is a format error.
    if (scanValue("%" SCNi32, number))
        *value = number != 0;
}

void CXMLENV2ObjStreamer::readByteArray(BTI::CByteArray* value)
{
    CXMLENVElement* element = valueElement();
    if (element == nullptr)
        return;
    BTI::CByteArray decoded;
    const std::int32_t length = CUtilities::decodeBase64(element->getValue(), decoded);
    // The sign is tested before the cast, as a negative length means that the text could not be
    // decoded. The target is assigned after this test, so it keeps its old bytes on an error.
    if (length < 0 || static_cast<std::uint32_t>(length) > MAX_BYTE_ARRAY) {
        failed("CXMLENV2ObjStreamer: invalid byte array in " + element->getName());
        return;
    }
    *value = decoded;
}

std::string CXMLENV2ObjStreamer::decodeString(const std::string& text)
{
    if (!text.empty() && text[0] == '"') {
        // The last quote ends the string and anything behind it is dropped. If the opening quote
        // is the only one, the text is treated as unquoted. Entity references inside a quoted text
        // are left as they stand.
        const std::size_t last = text.rfind('"');
        if (last != 0) {
            std::string out;
            for (std::size_t i = 1; i < last; ++i) {
                if (text[i] == '\\') {
                    // A backslash right before the closing quote has nothing to escape and is
                    // dropped: "C:\dir\" gives C:dir, the other backslash having gone with its
                    // escape.
                    if (++i >= last)
                        break;
                }
                out += text[i];
            }
            return out;
        }
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::size_t length = 1;
        // Both variables are reset because a refused reference such as "&foo;" has already set
        // length to 5. The output is not decoded again, so "&amp;lt;" gives "&lt;" and not "<".
        if (c == '&' && !decodeEntity(text, i, c, length)) {
            c = '&';
            length = 1;
        }
        out += c;
        i += length - 1;
    }
    return out;
}

void CXMLENV2ObjStreamer::readString(std::string* value)
{
    // An empty element sets an empty string, whereas an empty character element leaves its target
    // alone.
    if (CXMLENVElement* element = valueElement())
        *value = decodeString(element->getValue());
}

std::int32_t CXMLENV2ObjStreamer::readRaw(char*, std::int32_t)
{
    // Raw bytes have no XML form here: the call asserts, leaves the buffer untouched and reports 0
    // bytes.
    ZEL_ASSERT(false);
    return 0;
}

void CXMLENV2ObjStreamer::readObject(IComplexType& object)
{
    if (!isGood())
        return;
    CXMLENVElement* element = findChild(current(), object.getClassName(), true);
    if (element == nullptr) {
        failed(std::string("CXMLENV2ObjStreamer failed to parse IComplexType: ") + object.getClassName());
        return;
    }
    mStack.push_back(element);
    unsigned short id = 0;
    // Id and version are set before readFrom, so the object already has them while it reads its
    // members. An attribute that is missing or not a number leaves the object's own value.
    if (const CXMLENVAttribute* attribute = element->findAttribute("ID")) {
        if (std::sscanf(attribute->value.c_str(), "%hu", &id) == 1)
            object.setObjectId(id);
    }
    int version = 0;
    if (const CXMLENVAttribute* attribute = element->findAttribute("VERSION")) {
        if (std::sscanf(attribute->value.c_str(), "%d", &version) == 1)
            object.setVersion(version);
    }
    object.readFrom(*this);
    mStack.pop_back();
}

void CXMLENV2ObjStreamer::readSimpleAttribute(ISimpleAttribute& attribute)
{
    CXMLENVElement* element = findChild(current(), attribute.getName(), true);
    if (element == nullptr) {
        // A missing optional attribute keeps its value and is no error.
        if (attribute.isMandatory())
            failed(std::string("CXMLENV2ObjStreamer failed to parse ISimpleAttribute: ") + attribute.getName());
        return;
    }
    mStack.push_back(element);
    // Calls back into one of the value readers above, which finds the text through the element
    // just pushed.
    attribute.readValue(*this);
    const CXMLENVAttribute* alias = element->findAttribute("alias");
    if (alias != nullptr && !alias->value.empty()) {
        // Cloned after readValue, so the copy comes from an attribute that has been read. The
        // counted pointer in the alias list takes the clone over.
        if (ISimpleAttribute* clone = attribute.clone()) {
            clone->setAlias(alias->value);
            getAliasList().push_back(MMU::CGenericRCPtr<ISimpleAttribute>(clone));
        }
    }
    mStack.pop_back();
}

void CXMLENV2ObjStreamer::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!isGood())
        return;
    CXMLENVElement* element = findChild(current(), attribute.getName(), true);
    if (element == nullptr) {
        // An owning attribute may be absent and becomes null; for the other kind the object has to
        // be in the data.
        if (attribute.isOwning())
            attribute.setNull();
        else
            failed(std::string("CXMLENV2ObjStreamer failed to parse CComplexAttribute: ") + attribute.getName());
        return;
    }
    mStack.push_back(element);
    // The XML object form names the class in TYPE, the compact form in v, as in <Message
    // v="CMsgKICActivateLED">. With neither, the element stands for null.
    const CXMLENVAttribute* type = element->findAttribute("TYPE");
    if (type == nullptr)
        type = element->findAttribute("v");
    if (type == nullptr || type->value == "null" || type->value == "NULL") {
        // An object that always exists cannot be emptied by the data.
        if (attribute.isOwning())
            attribute.setNull();
        else
            failed(std::string("CXMLENV2ObjStreamer failed create CComplexAttribute: ") + attribute.getName());
    } else if (attribute.createObject(type->value.c_str()) != nullptr) {
        // The content can be read now because createObject has made the object that receives it.
        attribute.readContent(*this);
    } else {
        failed(std::string("CXMLENV2ObjStreamer failed create CComplexAttribute: ") + attribute.getName());
    }
    mStack.pop_back();
}

std::int32_t CXMLENV2ObjStreamer::splitValue(CXMLENVElement& element)
{
    // An element that already has children is not split, so a second call adds nothing.
    if (element.getValue().empty() || !element.getChildren().empty())
        return 0;
    const std::string& value = element.getValue();
    std::int32_t count = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && CUtilities::isBlank(value[i]))
            ++i;
        const std::size_t from = i;
        i = quotedItemEnd(value, from);
        // No quoted item starts here, so the word runs to the next blank.
        if (i == from) {
            while (i < value.size() && !CUtilities::isBlank(value[i]))
                ++i;
        }
        // Trailing blanks leave i and from both at the end and make no item: "1 2 3 " gives three.
        if (i > from) {
            auto item = std::make_unique<CXMLENVElement>();
            // The name "e" is what peekValueElement looks for; with it the split words read like
            // items that were elements in the text.
            item->name() = "e";
            item->value() = value.substr(from, i - from);
            element.addChild(std::move(item));
            ++count;
        }
    }
    return count;
}

void CXMLENV2ObjStreamer::readCollection(ICollectionAttribute& collection)
{
    CXMLENVElement* element = findChild(current(), collection.getName(), true);
    // An empty collection still needs its element, for instance <Values/>; without it the read
    // fails.
    if (element == nullptr) {
        failed(std::string("CXMLENV2ObjStreamer failed to parse ICollectionAttribute: ") + collection.getName());
        return;
    }
    mStack.push_back(element);
    const auto kinds = static_cast<std::int32_t>(countNames(element->getChildren()));
    std::int32_t size = 0;
    if (kinds == 0) {
        if (const CXMLENVAttribute* sizeAttribute = element->findAttribute("SIZE")) {
            int n = 0;
            // sscanf stops at the blank in "3 ", so that text gives 3 as well. A count of 0, a
            // negative one or no number leaves size at 0.
            if (std::sscanf(sizeAttribute->value.c_str(), "%d", &n) == 1 && n > 0) {
                if (splitValue(*element) != n)
                    failed("CXMLENV2ObjStreamer: could not parse simple collection");
                size = n;
            }
        } else {
            size = splitValue(*element);
        }
    } else {
        // An item may consist of several elements side by side. Four children with two different
        // names, say two keys and two values, make 4 / 2 = 2 items; three "e" children make 3 / 1
        // = 3.
        size = static_cast<std::int32_t>(element->getChildren().size()) / kinds;
    }
    // The size must be set first; readItems then fetches the items through this streamer while the
    // collection's element is still on top of the stack.
    collection.setSize(size);
    collection.readItems(*this);
    mStack.pop_back();
}

} // namespace SERI
