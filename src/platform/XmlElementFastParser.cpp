#include "platform/XmlElement.h"

#include <QString>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::array<bool, 256> byteTable(bool (*pick)(int))
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = pick(c);
    return table;
}

// Bytes that end a run of plain text: markup, references, carriage returns to normalise, "]]>"
// (refused in text), control characters and UTF-8 sequences to check.
constexpr auto TEXT_STOP = byteTable(
    [](int c) { return (c < 0x20 && c != '\t' && c != '\n') || c == '<' || c == '&' || c == ']' || c >= 0x80; });
// The same in an attribute value, where the quotes end it and tabs and line feeds become spaces.
constexpr auto VALUE_STOP =
    byteTable([](int c) { return c < 0x20 || c == '<' || c == '&' || c == '"' || c == '\'' || c >= 0x80; });
constexpr auto NAME_START =
    byteTable([](int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; });
constexpr auto NAME_CHAR = byteTable([](int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
           || c == '-' || c == '.';
});

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool equalsIgnoringCase(std::string_view text, QLatin1StringView ascii)
{
    return QLatin1StringView(text.data(), qsizetype(text.size())).compare(ascii, Qt::CaseInsensitive) == 0;
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// Reads the document's bytes in place: text and values are copied once, as the UTF-8 they
// already are, and names are looked up by their bytes. Any construct it does not read itself
// (a document type, another encoding, names beyond ASCII, entities other than the five
// predefined ones) and any fault make it give up: the reader then decides.
class XmlElement::FastParser
{
public:
    explicit FastParser(QByteArrayView data) : m_p(data.data()), m_end(data.data() + data.size()) {}

    Ptr parse()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        if (startsWith("<?xml") && !readDeclaration())
            return nullptr;
        // Before the root: comments, processing instructions, white space.
        if (!readMisc() || m_p == m_end || *m_p != '<' || !readElement())
            return nullptr;
        if (!readMisc() || m_p != m_end)
            return nullptr;
        return m_root;
    }

private:
    struct Open
    {
        XmlElement *element;
        std::string_view name;
    };

    bool startsWith(std::string_view s) const
    {
        return size_t(m_end - m_p) >= s.size() && std::memcmp(m_p, s.data(), s.size()) == 0;
    }

    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    // A name of ASCII letters, digits and "_:-.", with at most one colon inside it, each of its
    // parts starting as a name does, and of a sensible length (the reader refuses names past
    // 4096 characters).
    bool readName(std::string_view *name)
    {
        static constexpr qsizetype MAX_NAME = 1024;
        const char *start = m_p;
        if (m_p == m_end || !NAME_START[uchar(*m_p)])
            return false;
        const char *colon = nullptr;
        for (; m_p < m_end && NAME_CHAR[uchar(*m_p)]; ++m_p) {
            if (m_p - start >= MAX_NAME)
                return false;
            if (*m_p != ':')
                continue;
            if (colon)
                return false;
            colon = m_p;
        }
        *name = std::string_view(start, size_t(m_p - start));
        if (m_p < m_end && uchar(*m_p) >= 0x80)
            return false;
        return !colon || (colon != start && colon + 1 < m_p && NAME_START[uchar(colon[1])]);
    }

    std::uint32_t atomOf(std::string_view name)
    {
        // Names repeat in every entry of a listing: a small table by their bytes spares the
        // shared table's lock and its UTF-16 key.
        std::uint32_t hash = 2166136261u;
        for (char c : name)
            hash = (hash ^ uchar(c)) * 16777619u;
        Cached &slot = m_atoms[hash % m_atoms.size()];
        if (slot.atom != UINT32_MAX && slot.name == name)
            return slot.atom;
        slot.name = name;
        slot.atom = internName(QString::fromLatin1(name.data(), qsizetype(name.size())));
        return slot.atom;
    }

    // A line end at "\r" ("\r\n" or "\r" alone), read as one character: what XML makes of it.
    void takeLineEnd(std::string &out, char as)
    {
        out.push_back(as);
        ++m_p;
        if (m_p < m_end && *m_p == '\n')
            ++m_p;
    }

    // The length of the UTF-8 sequence of an XML character at m_p; 0 for a malformed one.
    int sequenceLength() const
    {
        const auto lead = uchar(*m_p);
        const int length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || m_end - m_p < length)
            return 0;
        char32_t c = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = uchar(m_p[i]);
            if ((next & 0xC0) != 0x80)
                return 0;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        return c < least || !isXmlChar(c) ? 0 : length;
    }

    // One UTF-8 sequence of an XML character, copied; false on a malformed one.
    bool copySequence(std::string &out)
    {
        const int length = sequenceLength();
        out.append(m_p, size_t(length));
        m_p += length;
        return length > 0;
    }

    // A reference at "&": one of the five predefined entities or a character reference.
    bool readReference(std::string &out)
    {
        static constexpr std::pair<std::string_view, char> ENTITIES[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
        for (const auto &[text, c] : ENTITIES) {
            if (startsWith(text)) {
                out.push_back(c);
                m_p += text.size();
                return true;
            }
        }
        if (!startsWith("&#"))
            return false;
        m_p += 2;
        const bool hex = m_p < m_end && *m_p == 'x';
        m_p += hex ? 1 : 0;
        char32_t c = 0;
        int digits = 0;
        for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
            const char d = *m_p;
            int value = -1;
            if (d >= '0' && d <= '9')
                value = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                value = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                value = d - 'A' + 10;
            if (value < 0 || digits >= 8)
                return false;
            c = c * (hex ? 16 : 10) + char32_t(value);
        }
        if (m_p == m_end || digits == 0 || !isXmlChar(c))
            return false;
        ++m_p;
        appendUtf8CodePoint(out, c);
        return true;
    }

    // The XML declaration: version 1.0, optionally UTF-8, optionally standalone.
    bool readDeclaration()
    {
        m_p += 5;
        enum class Pseudo { Absent, Read, Bad };
        auto pseudo = [this](std::string_view name, std::string_view *value) {
            const char *back = m_p;
            skipSpace();
            if (m_p == back || !startsWith(name)) {
                m_p = back;
                return Pseudo::Absent;
            }
            m_p += name.size();
            skipSpace();
            if (m_p == m_end || *m_p != '=')
                return Pseudo::Bad;
            ++m_p;
            skipSpace();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return Pseudo::Bad;
            const char quote = *m_p++;
            const char *start = m_p;
            while (m_p < m_end && *m_p != quote)
                ++m_p;
            if (m_p == m_end)
                return Pseudo::Bad;
            *value = std::string_view(start, size_t(m_p++ - start));
            return Pseudo::Read;
        };
        std::string_view value;
        if (pseudo("version", &value) != Pseudo::Read || value != "1.0")
            return false;
        switch (pseudo("encoding", &value)) {
        case Pseudo::Bad: return false;
        case Pseudo::Read:
            if (!equalsIgnoringCase(value, QLatin1StringView("UTF-8")))
                return false;
            break;
        case Pseudo::Absent: break;
        }
        switch (pseudo("standalone", &value)) {
        case Pseudo::Bad: return false;
        case Pseudo::Read:
            if (value != "yes" && value != "no")
                return false;
            break;
        case Pseudo::Absent: break;
        }
        skipSpace();
        if (!startsWith("?>"))
            return false;
        m_p += 2;
        return true;
    }

    // Comments, processing instructions and white space, outside the root element.
    bool readMisc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipComment())
                    return false;
            } else if (startsWith("<?")) {
                if (!skipInstruction())
                    return false;
            } else {
                return true;
            }
        }
    }

    // Steps over one character of a comment or an instruction, which must be an XML one.
    bool skipCharacter()
    {
        const auto c = uchar(*m_p);
        if (c >= 0x80) {
            const int length = sequenceLength();
            m_p += length;
            return length > 0;
        }
        if (c < 0x20 && !isSpace(char(c)))
            return false;
        ++m_p;
        return true;
    }

    bool skipComment()
    {
        m_p += 4;
        while (!startsWith("--")) {
            if (m_p == m_end || !skipCharacter())
                return false;
        }
        // "--" is not allowed inside a comment.
        if (!startsWith("-->"))
            return false;
        m_p += 3;
        return true;
    }

    bool skipInstruction()
    {
        m_p += 2;
        std::string_view target;
        if (!readName(&target) || target.find(':') != std::string_view::npos
            || equalsIgnoringCase(target, QLatin1StringView("xml")))
            return false;
        if (!startsWith("?>") && (m_p == m_end || !isSpace(*m_p)))
            return false;
        while (!startsWith("?>")) {
            if (m_p == m_end || !skipCharacter())
                return false;
        }
        m_p += 2;
        return true;
    }

    // An attribute's value after its opening quote, up to and past the closing one.
    bool readValue(char quote, std::string &out)
    {
        for (;;) {
            const char *start = m_p;
            while (m_p < m_end && !VALUE_STOP[uchar(*m_p)])
                ++m_p;
            out.append(start, size_t(m_p - start));
            if (m_p == m_end)
                return false;
            const char c = *m_p;
            if (c == quote) {
                ++m_p;
                return true;
            }
            if (c == '"' || c == '\'') {
                out.push_back(c);
                ++m_p;
            } else if (c == '\t' || c == '\n') {
                out.push_back(' '); // attribute-value normalisation
                ++m_p;
            } else if (c == '\r') {
                takeLineEnd(out, ' ');
            } else if (c == '&') {
                if (!readReference(out))
                    return false;
            } else if (uchar(c) >= 0x80) {
                if (!copySequence(out))
                    return false;
            } else {
                return false; // "<" or a control character
            }
        }
    }

    // Whether the attribute name has not been seen on the start tag being read: atoms are
    // small numbers, so each keeps the number of the tag it was last seen on.
    bool firstOnThisTag(std::uint32_t atom)
    {
        if (atom >= m_seenOnTag.size())
            m_seenOnTag.resize(size_t(atom) + 1, 0);
        return std::exchange(m_seenOnTag[atom], m_tag) != m_tag;
    }

    // The start tag at "<", with its attributes; the element is open unless it was empty.
    bool readStartTag()
    {
        ++m_p;
        ++m_tag;
        std::string_view name;
        if (m_stack.size() >= size_t(MAX_DEPTH) || !readName(&name))
            return false;
        Ptr element = std::make_shared<XmlElement>(PrivateTag{}, atomOf(name));
        m_attrs.clear();
        m_values.clear();
        bool empty = false;
        for (;;) {
            const char *beforeSpace = m_p;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (!startsWith("/>"))
                    return false;
                m_p += 2;
                empty = true;
                break;
            }
            std::string_view attrName;
            if (m_p == beforeSpace || !readName(&attrName))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != '=')
                return false;
            ++m_p;
            skipSpace();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            Attr attr{atomOf(attrName), std::uint32_t(m_values.size()), 0};
            if (!firstOnThisTag(attr.atom))
                return false; // the same attribute twice
            if (!readValue(quote, m_values))
                return false;
            attr.length = std::uint32_t(m_values.size() - attr.offset);
            m_attrs.push_back(attr);
        }
        // Sized once: thousands of entries each keep theirs.
        element->m_attrs.assign(m_attrs.begin(), m_attrs.end());
        element->m_values.assign(m_values);
        XmlElement *raw = element.get();
        if (m_stack.empty()) {
            m_root = std::move(element);
        } else {
            element->m_parent = m_stack.back().element->weak_from_this();
            m_stack.back().element->m_children.push_back(std::move(element));
        }
        if (!empty)
            m_stack.push_back({raw, name});
        return true;
    }

    bool readEndTag()
    {
        m_p += 2;
        std::string_view name;
        if (!readName(&name) || m_stack.empty() || name != m_stack.back().name)
            return false;
        skipSpace();
        if (m_p == m_end || *m_p != '>')
            return false;
        ++m_p;
        m_stack.pop_back();
        return true;
    }

    // A run of character data at the top of the stack, up to the next markup. The reader
    // reports a run of white space alone as such, and the element keeps none of it.
    bool readText()
    {
        std::string &text = m_stack.back().element->m_text;
        const size_t start = text.size();
        bool space = true;
        while (m_p < m_end && *m_p != '<') {
            const char *from = m_p;
            while (m_p < m_end && !TEXT_STOP[uchar(*m_p)])
                ++m_p;
            for (const char *c = from; space && c < m_p; ++c)
                space = isSpace(*c);
            text.append(from, size_t(m_p - from));
            if (m_p == m_end || *m_p == '<')
                break;
            const char c = *m_p;
            if (c == '\r') {
                takeLineEnd(text, '\n');
                continue;
            }
            space = false;
            if (c == '&') {
                if (!readReference(text))
                    return false;
            } else if (c == ']') {
                if (startsWith("]]>"))
                    return false;
                text.push_back(c);
                ++m_p;
            } else if (uchar(c) >= 0x80) {
                if (!copySequence(text))
                    return false;
            } else {
                return false; // a control character
            }
        }
        if (space)
            text.resize(start);
        return true;
    }

    bool readCData()
    {
        m_p += 9; // "<![CDATA["
        XmlElement *top = m_stack.back().element;
        for (;;) {
            const char *from = m_p;
            while (m_p < m_end && *m_p != ']' && *m_p != '\r' && uchar(*m_p) >= 0x20 && uchar(*m_p) < 0x80)
                ++m_p;
            top->m_text.append(from, size_t(m_p - from));
            if (m_p == m_end)
                return false;
            if (startsWith("]]>"))
                break;
            const auto c = uchar(*m_p);
            if (c == ']' || c == '\t' || c == '\n') {
                top->m_text.push_back(char(c));
                ++m_p;
            } else if (c == '\r') {
                takeLineEnd(top->m_text, '\n');
            } else if (c >= 0x80) {
                if (!copySequence(top->m_text))
                    return false;
            } else {
                return false;
            }
        }
        m_p += 3;
        top->m_cdata = true;
        return true;
    }

    // The root element at "<", with everything inside it.
    bool readElement()
    {
        if (!readStartTag())
            return false;
        while (!m_stack.empty()) {
            if (m_p == m_end)
                return false;
            if (*m_p != '<') {
                if (!readText())
                    return false;
            } else if (startsWith("</")) {
                if (!readEndTag())
                    return false;
            } else if (startsWith("<!--")) {
                if (!skipComment())
                    return false;
            } else if (startsWith("<![CDATA[")) {
                if (!readCData())
                    return false;
            } else if (startsWith("<?")) {
                if (!skipInstruction())
                    return false;
            } else if (startsWith("<!")) {
                return false;
            } else if (!readStartTag()) {
                return false;
            }
        }
        return true;
    }

    struct Cached
    {
        std::string_view name;
        std::uint32_t atom = UINT32_MAX;
    };

    const char *m_p;
    const char *m_end;
    Ptr m_root;
    std::vector<Open> m_stack;
    std::vector<Attr> m_attrs;
    std::string m_values;
    std::array<Cached, 256> m_atoms{};
    std::vector<std::uint32_t> m_seenOnTag; // by atom: the number of the tag it was last seen on
    std::uint32_t m_tag = 0;
};

XmlElement::Ptr XmlElement::parseFast(QByteArrayView data)
{
    return FastParser(data).parse();
}
