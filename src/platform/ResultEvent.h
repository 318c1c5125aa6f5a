#pragma once

#include "platform/XmlElement.h"

#include <QString>

// A reply that arrived: the parsed document, or none with the reason.
struct ResultEvent
{
    // The root element; null when the body was empty or not an XML document.
    XmlElement::Ptr result;
    // True when the body held nothing but white space.
    bool emptyBody = false;
    // Why the body is not a document (not for the user: it may quote the reply).
    QString parseError;
    int status = 0;
};
