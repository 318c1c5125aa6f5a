#pragma once

#include "platform/XmlElement.h"

// A record that can hand out the element that backs it.
class ISerializable
{
public:
    virtual ~ISerializable() = default;
    virtual XmlElement::Ptr getXML() = 0;
};
