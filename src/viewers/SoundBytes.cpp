#include "viewers/SoundBytes.h"

#include "platform/XmlElement.h"
#include "remote/ToolBox.h"

namespace {

// Whitespace and a UTF-8 byte-order mark may come before a document's first markup.
qsizetype firstMeaningfulByte(QByteArrayView bytes)
{
    static constexpr QByteArrayView BOM("\xEF\xBB\xBF");
    if (bytes.size() < BOM.size() && BOM.startsWith(bytes))
        return bytes.size(); // not known yet
    qsizetype i = bytes.startsWith(BOM) ? BOM.size() : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i;
}

} // namespace

void SoundBytes::append(QByteArrayView chunk)
{
    if (m_ended || chunk.isEmpty())
        return;
    if (m_kind == Kind::Document) {
        m_document.append(chunk.first(qMin(chunk.size(), MAX_DOCUMENT_BYTES - m_document.size())));
        return;
    }
    m_data.append(chunk);
    if (m_kind == Kind::Unknown) {
        // Until a byte other than blanks has arrived the reply may be either.
        const qsizetype at = firstMeaningfulByte(m_data);
        if (at == m_data.size() && m_data.size() < MAX_DOCUMENT_BYTES)
            return;
        m_kind = at < m_data.size() && m_data[at] == '<' ? Kind::Document : Kind::Sound;
        if (m_kind == Kind::Document) {
            m_document = std::exchange(m_data, QByteArray()).left(MAX_DOCUMENT_BYTES);
            return;
        }
    }
    m_index.update(m_data, false);
    Q_EMIT grew();
}

void SoundBytes::end(bool complete)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_kind == Kind::Unknown)
        m_kind = Kind::Sound; // blanks only, or nothing
    m_index.update(m_data, complete && m_kind == Kind::Sound);
    Q_EMIT grew();
}

MarvossErrors SoundBytes::documentErrors() const
{
    return m_kind == Kind::Document ? errorsIn(m_document) : MarvossErrors();
}

MarvossErrors SoundBytes::errorsIn(QByteArrayView document)
{
    const XmlElement::Ptr root = XmlElement::parse(document);
    if (!root)
        return {};
    if (!root->hasName(u"error"))
        return ToolBox::buildMarvossErrors(root);
    // The error is the document itself.
    const XmlElement::Ptr reply = XmlElement::create(QStringLiteral("reply"));
    reply->appendChild(root);
    return ToolBox::buildMarvossErrors(reply);
}
