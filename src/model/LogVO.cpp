/*
 * Converts a log line's date between its attribute and QDateTime, and builds the line's localized
 * text from its code, time and details.
 */
#include "model/LogVO.h"

#include "common/ToolBoxFormatters.h"
#include "platform/ResourceManager.h"

#include <QLocale>

QDateTime LogVO::timestamp() const
{
    return ToolBox::parseDate(getAttribute(u"date"));
}

void LogVO::setTimestamp(const QDateTime &value)
{
    setAttribute(u"date", ToolBox::serializeDate(value));
}

QString LogVO::toLocaleString(const QString &dateFormat) const
{
    if (m_resourceBundleName.isEmpty())
        return QString();
    const QDateTime local = timestamp().toLocalTime();
    const QString when = !local.isValid() ? QString()
        : dateFormat.isEmpty() ? QLocale().toString(local, QLocale::ShortFormat)
                               : local.toString(dateFormat);
    // The time stays the first parameter even when the date is invalid and its text is null, so
    // details keep the second position.
    QStringList parameters{when};
    const QString d = details();
    if (!d.isEmpty())
        parameters.append(d);
    return ResourceManager::instance().getString(m_resourceBundleName, u"log.code." + code(), parameters);
}
