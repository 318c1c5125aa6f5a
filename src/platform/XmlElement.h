#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An XML element as the server sent it: a name, attributes in a stable order, child
// elements and text. Records keep one of these as the only store of their fields.
//
// Children are held strongly and the parent weakly, so a subtree stays alive for as long as
// anyone holds its root. Names are interned and attribute values kept as UTF-8 in one
// buffer, since thousands of these stay in memory for a large folder.
class XmlElement : public std::enable_shared_from_this<XmlElement>
{
    struct PrivateTag {};

public:
    using Ptr = std::shared_ptr<XmlElement>;

    // Deeper documents are refused by parse(): nothing the device sends nests this far.
    static constexpr int MAX_DEPTH = 256;

    XmlElement(PrivateTag, std::uint32_t nameAtom);
    static Ptr create(QStringView name);
    // The document's root element, or null with a message when the bytes are not well-formed XML.
    static Ptr parse(QByteArrayView data, QString *errorMessage = nullptr);
    // The two ways parse() reads, apart, for the tests that hold them to one another: the
    // reader's, which takes any document, and the fast one, which reads the common case (UTF-8,
    // ASCII names, no document type) and gives up with null on anything else, malformed
    // documents included, for the reader to decide.
    static Ptr parseWithReader(QByteArrayView data, QString *errorMessage = nullptr);
    static Ptr parseFast(QByteArrayView data);

    QString name() const;
    bool hasName(QStringView name) const;

    bool hasAttribute(QStringView name) const;
    // The attribute's text; the empty text when it is absent.
    QString attribute(QStringView name) const;
    // The attribute's UTF-8 bytes without a copy; empty when absent. Valid until the element
    // is next changed.
    QByteArrayView attributeUtf8(QStringView name) const;
    bool attributeIsEmpty(QStringView name) const { return attributeUtf8(name).isEmpty(); }
    void setAttribute(QStringView name, QStringView value);
    bool removeAttribute(QStringView name);
    QStringList attributeNames() const;
    int attributeCount() const { return int(m_attrs.size()); }

    const std::vector<Ptr> &children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    // The first child element of that name (of any name when empty), or null.
    Ptr firstChild(QStringView name = {}) const;
    std::vector<Ptr> childrenNamed(QStringView name) const;
    // Refuse (return false) when the child is this element or one of its ancestors. A child
    // that has a parent is moved from it.
    bool appendChild(const Ptr &child);
    bool insertChild(int index, const Ptr &child);
    bool removeChild(const Ptr &child);
    void removeAllChildren();
    // Removes every child of that name in one pass; the number removed.
    int removeChildrenNamed(QStringView name);
    Ptr parent() const { return m_parent.lock(); }
    bool isAncestorOf(const XmlElement *other) const;

    QString text() const;
    void setText(QStringView text, bool cdata = false);
    bool isCData() const { return m_cdata; }
    // The element's text when it has no child elements, else its serialisation.
    QString textForm() const;

    // A copy of the whole subtree, with no parent.
    Ptr deepCopy() const;
    QString toXmlString() const;

private:
    class FastParser;

    static std::uint32_t internName(QStringView name);
    static void appendUtf8(std::string &out, QStringView text);
    // A scalar value (no surrogate).
    static void appendUtf8CodePoint(std::string &out, char32_t c);

    struct Attr
    {
        std::uint32_t atom;
        std::uint32_t offset;
        std::uint32_t length;
    };

    const Attr *findAttr(QStringView name) const;
    void storeValue(Attr &attr, QStringView value);
    void compactValues();
    void detachFromParent();
    void write(QString &out) const;

    std::uint32_t m_nameAtom;
    bool m_cdata = false;
    std::uint32_t m_deadBytes = 0;
    std::vector<Attr> m_attrs;
    std::string m_values; // UTF-8 of every attribute value, addressed by Attr
    std::string m_text;   // UTF-8
    std::vector<Ptr> m_children;
    std::weak_ptr<XmlElement> m_parent;
};
