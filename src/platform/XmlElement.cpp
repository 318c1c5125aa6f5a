/*
 * Builds, edits and writes back a tree of XML elements held compactly: names are numbers from one
 * shared table, and an element's attribute values lie end to end in a single UTF-8 string. Parsing
 * tries parseFast first and falls back to parseWithReader. A parent owns its children, while a
 * child points back weakly, so the editing methods must keep both sides in step. Replaced and
 * removed values leave dead bytes in the value string, which compactValues clears away once they
 * weigh enough. The name table is locked, the elements themselves are not.
 */
#include "platform/XmlElement.h"

#include <QXmlStreamReader>

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// Interned names: one copy of "href" for every element in the program.
class NameTable
{
public:
    static NameTable &instance()
    {
        static NameTable table;
        return table;
    }

    // Gives a name its number, adding it at first sight. Numbers count up from 0 and are indexes
    // into m_names; nothing is removed, so a number stays good for the whole run.
    std::uint32_t intern(QStringView name)
    {
        std::lock_guard lock(m_mutex);
        const std::u16string_view key(reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size()));
        auto it = m_ids.find(key);
        if (it != m_ids.end())
            return it->second;
        const auto id = std::uint32_t(m_names.size());
        m_names.push_back(std::make_unique<std::u16string>(key));
        // The map's key must view the stored copy: the local key views the caller's text, which
        // may be gone after the call.
        m_ids.emplace(std::u16string_view(*m_names.back()), id);
        return id;
    }

    // UINT32_MAX when the name was never interned, so no element can hold it.
    std::uint32_t find(QStringView name) const
    {
        std::lock_guard lock(m_mutex);
        const std::u16string_view key(reinterpret_cast<const char16_t *>(name.utf16()), size_t(name.size()));
        auto it = m_ids.find(key);
        return it == m_ids.end() ? UINT32_MAX : it->second;
    }

    // The id must come from intern, as it is used as an index without a check.
    QString name(std::uint32_t id) const
    {
        std::lock_guard lock(m_mutex);
        const std::u16string &s = *m_names[id];
        return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size()));
    }

private:
    mutable std::mutex m_mutex;
    // Each string has its own allocation because m_ids holds views into it: were the strings
    // stored in the vector directly, its growth would move short ones and leave those views
    // dangling.
    std::vector<std::unique_ptr<std::u16string>> m_names;
    std::unordered_map<std::u16string_view, std::uint32_t> m_ids;
};

// Writes text so that a parser reads the same characters back. As an attribute value, a"b<c
// becomes a&quot;b&lt;c; as element text the quote stays. A carriage return is escaped in both,
// since a parser would otherwise turn it into a line feed.
void appendEscaped(QString &out, QStringView text, bool attribute)
{
    for (QChar c : text) {
        // Escaped in a value only: a quote ends it, and a parser turns its tabs and line ends
        // into spaces.
        const auto inValue = [&](QStringView escaped) { out += attribute ? escaped : QStringView(&c, 1); };
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': inValue(u"&quot;"); break;
        case '\n': inValue(u"&#10;"); break;
        case '\r': out += u"&#13;"; break;
        case '\t': inValue(u"&#9;"); break;
        default: out += c;
        }
    }
}

} // namespace

// Appends to what out already holds. A surrogate pair is joined to one code point first: D83D DE00
// is U+1F600 and gives F0 9F 98 80.
void XmlElement::appendUtf8(std::string &out, QStringView text)
{
    const qsizetype n = text.size();
    // The leading ASCII run, which is mostly all of it, is copied without a check per byte.
    const size_t start = out.size();
    // Room for one byte per UTF-16 unit, which is exact when all is ASCII. Otherwise the string is
    // cut back to the copied run below, and the loop after it appends the rest: for "né" it is cut
    // to one byte, then C3 A9 follows.
    out.resize(start + size_t(n));
    char *to = out.data() + start;
    qsizetype i = 0;
    for (; i < n && text[i].unicode() < 0x80; ++i)
        to[i] = char(text[i].unicode());
    out.resize(start + size_t(i));
    for (; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        // The bound on i comes first, so a high surrogate at the end of the text is not paired
        // with what lies beyond it.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        appendUtf8CodePoint(out, c);
    }
}

void XmlElement::appendUtf8CodePoint(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

XmlElement::XmlElement(PrivateTag, std::uint32_t nameAtom) : m_nameAtom(nameAtom) {}

XmlElement::Ptr XmlElement::create(QStringView name)
{
    return std::make_shared<XmlElement>(PrivateTag{}, NameTable::instance().intern(name));
}

XmlElement::Ptr XmlElement::parse(QByteArrayView data, QString *errorMessage)
{
    // A listing of thousands of entries reads several times faster this way; what the fast
    // parser does not read itself, the reader reads or refuses with its own message.
    if (Ptr root = parseFast(data))
        return root;
    return parseWithReader(data, errorMessage);
}

std::uint32_t XmlElement::internName(QStringView name)
{
    return NameTable::instance().intern(name);
}

// Reads the document event by event, with the open elements on a stack. On failure it returns
// null, and the part built so far is freed with root; the message is written only when the caller
// passed a place for it.
XmlElement::Ptr XmlElement::parseWithReader(QByteArrayView data, QString *errorMessage)
{
    // QXmlStreamReader copies what it is given; hand it the bytes without a second copy.
    QXmlStreamReader reader(QByteArray::fromRawData(data.data(), data.size()));
    // Keep prefixes and xmlns attributes as they are written, so a record serialises back alike.
    reader.setNamespaceProcessing(false);
    Ptr root;
    // Plain pointers are enough here: root owns the whole tree while it is being built.
    std::vector<XmlElement *> stack;
    auto fail = [&](const QString &message) -> Ptr {
        if (errorMessage)
            *errorMessage = message;
        return nullptr;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The limit also bounds the recursion of write and deepCopy over a tree parsed here,
            // since both go one call deeper per level.
            if (int(stack.size()) >= MAX_DEPTH)
                return fail(QStringLiteral("XML nested deeper than %1 elements").arg(MAX_DEPTH));
            Ptr element = create(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            element->m_attrs.reserve(size_t(attributes.size()));
            for (const QXmlStreamAttribute &a : attributes) {
                Attr attr{NameTable::instance().intern(a.qualifiedName()), 0, 0};
                element->storeValue(attr, a.value());
                element->m_attrs.push_back(attr);
            }
            // Taken before the move below, which leaves element null.
            XmlElement *raw = element.get();
            if (stack.empty()) {
                root = element;
            } else {
                element->m_parent = stack.back()->weak_from_this();
                stack.back()->m_children.push_back(std::move(element));
            }
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::DTD:
            // Nothing we read declares a DTD; refusing it is what keeps entity expansion
            // (billion laughs, quadratic blow-up) from taking seconds and gigabytes.
            return fail(QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Chunks that are only white space, such as indentation between elements, are dropped.
            // The others are joined into one text, whatever children stand between them: x, a
            // child, then y is kept as "xy" and written back in front of the child.
            if (!stack.empty() && !reader.isWhitespace()) {
                XmlElement *top = stack.back();
                appendUtf8(top->m_text, reader.text());
                // One CDATA chunk marks the whole text, which write then puts out as CDATA.
                top->m_cdata = top->m_cdata || reader.isCDATA();
            }
            break;
        default:
            break;
        }
    }
    // The reader also stops at an error, so leaving the loop does not yet mean that the document
    // was complete.
    if (reader.hasError())
        return fail(reader.errorString());
    if (!root)
        return fail(QStringLiteral("no root element"));
    return root;
}

QString XmlElement::name() const
{
    return NameTable::instance().name(m_nameAtom);
}

bool XmlElement::hasName(QStringView name) const
{
    // A name that was never interned gives UINT32_MAX, which equals no element's number, so the
    // answer is false and the table does not grow.
    return NameTable::instance().find(name) == m_nameAtom;
}

const XmlElement::Attr *XmlElement::findAttr(QStringView name) const
{
    const std::uint32_t atom = NameTable::instance().find(name);
    if (atom == UINT32_MAX)
        return nullptr;
    for (const Attr &a : m_attrs) {
        if (a.atom == atom)
            return &a;
    }
    return nullptr;
}

bool XmlElement::hasAttribute(QStringView name) const
{
    return findAttr(name) != nullptr;
}

// A missing attribute gives a null string, one with an empty value an empty string that is not
// null.
QString XmlElement::attribute(QStringView name) const
{
    const Attr *a = findAttr(name);
    if (!a)
        return QString();
    return QString::fromUtf8(m_values.data() + a->offset, qsizetype(a->length));
}

// The view points into m_values without a copy. It holds only while the element lives and its
// attributes are not changed, because storing a value may reallocate the string and compacting
// replaces it.
QByteArrayView XmlElement::attributeUtf8(QStringView name) const
{
    const Attr *a = findAttr(name);
    if (!a)
        return {};
    return QByteArrayView(m_values.data() + a->offset, qsizetype(a->length));
}

// Points attr at its new value and counts the bytes this leaves unused. Replacing "abcdef" by "xy"
// overwrites in place and adds 4 dead bytes; replacing that by "abc" no longer fits, so the 2 old
// bytes die too and the value goes to the end.
void XmlElement::storeValue(Attr &attr, QStringView value)
{
    // A new value goes straight to the end of the store, with no temporary: a listing of
    // thousands of entries stores each of their attributes this way.
    if (attr.length == 0) {
        attr.offset = std::uint32_t(m_values.size());
        appendUtf8(m_values, value);
        attr.length = std::uint32_t(m_values.size() - attr.offset);
        return;
    }
    std::string utf8;
    appendUtf8(utf8, value);
    if (attr.length > 0 && utf8.size() <= attr.length) {
        m_deadBytes += std::uint32_t(attr.length - utf8.size());
        std::copy(utf8.begin(), utf8.end(), m_values.begin() + attr.offset);
    } else {
        m_deadBytes += attr.length;
        attr.offset = std::uint32_t(m_values.size());
        m_values += utf8;
    }
    attr.length = std::uint32_t(utf8.size());
}

// Rewrites the store without its dead bytes once there are at least 256 of them and they make up
// half of it or more: 300 dead of 500 are packed, 300 dead of 1000 are left. That keeps small
// edits cheap and the waste bounded. Every live value must belong to an entry of m_attrs by now,
// because only those are copied over.
void XmlElement::compactValues()
{
    if (m_deadBytes < 256 || m_deadBytes * 2 < m_values.size())
        return;
    std::string packed;
    packed.reserve(m_values.size() - m_deadBytes);
    for (Attr &a : m_attrs) {
        const auto offset = std::uint32_t(packed.size());
        packed.append(m_values, a.offset, a.length);
        a.offset = offset;
    }
    m_values = std::move(packed);
    m_deadBytes = 0;
}

// An existing attribute keeps its place in the order, a new one goes last. Adding one leaves no
// dead bytes, so only the replacing path compacts.
void XmlElement::setAttribute(QStringView name, QStringView value)
{
    const std::uint32_t atom = NameTable::instance().intern(name);
    for (Attr &a : m_attrs) {
        if (a.atom == atom) {
            storeValue(a, value);
            compactValues();
            return;
        }
    }
    Attr attr{atom, 0, 0};
    storeValue(attr, value);
    m_attrs.push_back(attr);
}

bool XmlElement::removeAttribute(QStringView name)
{
    const Attr *found = findAttr(name);
    if (!found)
        return false;
    // Read before the erase, since found points into m_attrs.
    m_deadBytes += found->length;
    m_attrs.erase(m_attrs.begin() + (found - m_attrs.data()));
    compactValues();
    return true;
}

QStringList XmlElement::attributeNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_attrs.size()));
    for (const Attr &a : m_attrs)
        names.append(NameTable::instance().name(a.atom));
    return names;
}

// An empty name matches any child, so it gives the first one. childrenNamed has no such rule.
XmlElement::Ptr XmlElement::firstChild(QStringView name) const
{
    for (const Ptr &child : m_children) {
        if (name.isEmpty() || child->hasName(name))
            return child;
    }
    return nullptr;
}

// The name is looked up once and then compared as a number; an unknown name matches no child and
// gives an empty list.
std::vector<XmlElement::Ptr> XmlElement::childrenNamed(QStringView name) const
{
    std::vector<Ptr> result;
    const std::uint32_t atom = NameTable::instance().find(name);
    for (const Ptr &child : m_children) {
        if (child->m_nameAtom == atom)
            result.push_back(child);
    }
    return result;
}

// Climbs from the other element's parent, so an element is not its own ancestor, and null gives
// false.
bool XmlElement::isAncestorOf(const XmlElement *other) const
{
    for (Ptr p = other ? other->parent() : nullptr; p; p = p->parent()) {
        if (p.get() == this)
            return true;
    }
    return false;
}

// The parent's list may hold the last owning pointer to this element, so the caller must hold one
// of its own: the erase would otherwise destroy the element before m_parent is reset. Without a
// parent it does nothing.
void XmlElement::detachFromParent()
{
    if (Ptr p = parent()) {
        auto &siblings = p->m_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                siblings.erase(it);
                break;
            }
        }
    }
    m_parent.reset();
}

bool XmlElement::appendChild(const Ptr &child)
{
    return insertChild(childCount(), child);
}

bool XmlElement::insertChild(int index, const Ptr &child)
{
    // Refuses what would close a loop: an element put into itself or below one of its own
    // descendants would own itself, and the climb in isAncestorOf would not end.
    if (!child || child.get() == this || child->isAncestorOf(this))
        return false;
    Ptr keep = child; // detaching may drop the last other reference
    // A move within the same parent. The index counts positions before the move, so it drops by
    // one when the child came from further left: moving A to 2 in A, B, C inserts at 1 and gives
    // B, A, C, with A still in front of C.
    if (keep->parent().get() == this) {
        auto it = std::find(m_children.begin(), m_children.end(), keep);
        const int from = int(it - m_children.begin());
        m_children.erase(it);
        if (from < index)
            --index;
    } else {
        keep->detachFromParent();
    }
    // An index out of range is not an error: a negative one puts the child first, one that is too
    // large puts it last.
    index = std::clamp(index, 0, childCount());
    m_children.insert(m_children.begin() + index, keep);
    keep->m_parent = weak_from_this();
    return true;
}

bool XmlElement::removeChild(const Ptr &child)
{
    // Only a direct child can be removed; null or an element from elsewhere changes nothing.
    if (!child || child->parent().get() != this)
        return false;
    Ptr keep = child;
    keep->detachFromParent();
    return true;
}

void XmlElement::removeAllChildren()
{
    // Children may live on through other pointers, and must then not still name this element as
    // their parent.
    for (const Ptr &child : m_children)
        child->m_parent.reset();
    m_children.clear();
}

// Closes the gaps in a single pass and keeps the order of the rest. Removing a from a, b, a, c
// moves b to the first slot and c to the second, cuts off the tail and returns 2.
int XmlElement::removeChildrenNamed(QStringView name)
{
    const std::uint32_t atom = NameTable::instance().find(name);
    if (atom == UINT32_MAX)
        return 0;
    int removed = 0;
    auto keep = m_children.begin();
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->m_nameAtom == atom) {
            (*it)->m_parent.reset();
            ++removed;
        } else {
            // Skipped while nothing has been removed yet, when it would move a pointer onto
            // itself.
            if (keep != it)
                *keep = std::move(*it);
            ++keep;
        }
    }
    m_children.erase(keep, m_children.end());
    return removed;
}

QString XmlElement::text() const
{
    return QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
}

// Replaces the text only; children stay, and the CDATA mark is set anew, not kept from before.
void XmlElement::setText(QStringView text, bool cdata)
{
    m_text.clear();
    appendUtf8(m_text, text);
    m_cdata = cdata;
}

// A leaf gives its plain text without markup or escapes; an element with children gives its whole
// XML, its own tag included.
QString XmlElement::textForm() const
{
    return m_children.empty() ? text() : toXmlString();
}

// Copies the element and all below it; the copy itself has no parent, even when the original has
// one.
XmlElement::Ptr XmlElement::deepCopy() const
{
    auto copy = std::make_shared<XmlElement>(PrivateTag{}, m_nameAtom);
    copy->m_cdata = m_cdata;
    copy->m_attrs = m_attrs;
    copy->m_values = m_values;
    copy->m_deadBytes = m_deadBytes;
    // Comes after the attributes, the store and the dead count are all copied, as it needs the
    // three to agree. It changes only the copy.
    copy->compactValues();
    copy->m_text = m_text;
    copy->m_children.reserve(m_children.size());
    for (const Ptr &child : m_children) {
        Ptr c = child->deepCopy();
        c->m_parent = copy;
        copy->m_children.push_back(std::move(c));
    }
    return copy;
}

QString XmlElement::toXmlString() const
{
    QString out;
    write(out);
    return out;
}

void XmlElement::write(QString &out) const
{
    const QString tag = name();
    out += u'<';
    out += tag;
    for (const Attr &a : m_attrs) {
        out += u' ';
        out += NameTable::instance().name(a.atom);
        out += u"=\"";
        appendEscaped(out, QString::fromUtf8(m_values.data() + a.offset, qsizetype(a.length)), true);
        out += u'"';
    }
    // Text and children both decide: an element that has only attributes gets the short form
    // without an end tag.
    if (m_children.empty() && m_text.empty()) {
        out += u"/>";
        return;
    }
    out += u'>';
    if (!m_text.empty()) {
        const QString t = text();
        if (m_cdata) {
            QString body = t;
            // The end mark cannot stand inside a CDATA section, so it is split over two: for a]]>b
            // the first section holds a]] and the second >b. When read back, the two chunks are
            // joined to the same text.
            body.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
            out += u"<![CDATA[";
            out += body;
            out += u"]]>";
        } else {
            appendEscaped(out, t, false);
        }
    }
    for (const Ptr &child : m_children)
        child->write(out);
    out += u"</";
    out += tag;
    out += u'>';
}
