#pragma once

#include "model/RemoteVOBase.h"

// One feature id of the client configuration.
class FeatureVO : public RemoteVOBase
{
public:
    static inline const QString CoolIris = QStringLiteral("cooliris");

    explicit FeatureVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element)) {}

    QString id() const { return getAttribute(u"id"); }
};
