#pragma once

#include "model/RemoteVOBase.h"

#include <QDateTime>
#include <QList>

// One log line of a job. Its texts come from the bundle of the job's service, which the job
// hands it (resourceBundleName).
class LogVO : public RemoteVOBase
{
public:
    explicit LogVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element)) {}

    // Unix seconds; an invalid date when absent or not a number.
    QDateTime timestamp() const;
    void setTimestamp(const QDateTime &value);
    QString code() const { return getAttribute(u"code"); }
    void setCode(const QString &value) { setAttribute(u"code", value); }
    QString details() const { return getAttribute(u"details"); }
    void setDetails(const QString &value) { setAttribute(u"details", value); }

    QString resourceBundleName() const { return m_resourceBundleName; }
    void setResourceBundleName(const QString &value) { m_resourceBundleName = value; }

    // The text of "log.code." + code in the service's bundle, with the line's local time
    // (in dateFormat, the locale's short form when empty) and then the details, if any, as
    // its parameters. Null without a bundle or a text.
    QString toLocaleString(const QString &dateFormat = {}) const;

private:
    QString m_resourceBundleName;
};

using LogList = QList<std::shared_ptr<LogVO>>;

Q_DECLARE_METATYPE(std::shared_ptr<LogVO>)
