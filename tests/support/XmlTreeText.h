#pragma once

#include "platform/XmlElement.h"

#include <QString>

// A parsed tree written out with everything parse() keeps (names, attributes in order, text and
// whether it came as CDATA), so that two parses compare as text.
inline QString xmlTreeText(const XmlElement::Ptr &element)
{
    if (!element)
        return QStringLiteral("(none)");
    QString out = u'<' + element->name();
    for (const QString &name : element->attributeNames())
        out += u' ' + name + u"=[" + element->attribute(name) + u']';
    out += element->isCData() ? u" cdata[" : u" text[";
    out += element->text() + u"]>";
    for (const XmlElement::Ptr &child : element->children())
        out += xmlTreeText(child);
    return out + u"</>";
}
