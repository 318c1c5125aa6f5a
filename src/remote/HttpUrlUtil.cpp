/*
 * Cuts server name, port and request path out of URL texts by counting "/" and ":".
 */
#include "remote/HttpUrlUtil.h"

#include "platform/EcmaScript.h"

#include <QStringList>

#include <cmath>

QString HttpUrlUtil::getServerNameWithPort(const QString &url, QString *error)
{
    const QStringList parts = url.split(u'/');
    if (parts.size() < 3) {
        if (error)
            *error = QStringLiteral("Invalid URL");
        return QString();
    }
    return parts[2];
}

int HttpUrlUtil::getPort(const QString &url)
{
    const QString authority = getServerNameWithPort(url);
    const qsizetype colon = authority.indexOf(u':');
    if (colon < 0)
        return isHttpsUrl(url) ? 443 : 80;
    const double port = EcmaScript::parseInt(authority.mid(colon + 1));
    // A colon with no number after it gives port 0, not the scheme's default.
    return std::isnan(port) ? 0 : EcmaScript::toInt32(port);
}

QString HttpUrlUtil::getServerName(const QString &url)
{
    const QString authority = getServerNameWithPort(url);
    const qsizetype colon = authority.indexOf(u':');
    return colon < 0 ? authority : authority.left(colon);
}

QString HttpUrlUtil::getUrlRequestObject(const QString &url)
{
    const qsizetype slash = url.indexOf(u'/', url.indexOf(u':') + 3);
    return slash < 0 ? QStringLiteral("/") : url.mid(slash);
}

bool HttpUrlUtil::isHttpsUrl(const QString &url)
{
    return url.startsWith(u"https://", Qt::CaseSensitive);
}
