#pragma once

#include <QString>

// Static functions on absolute URL texts, by plain text rules (no URL parsing).
class HttpUrlUtil
{
public:
    // The third "/"-separated part (the authority with its port). Fewer than three parts:
    // "Invalid URL" in *error and a null text.
    static QString getServerNameWithPort(const QString &url, QString *error = nullptr);
    // The authority's port; without one 443 for "https://" URLs, else 80.
    static int getPort(const QString &url);
    // The authority up to its first ":".
    static QString getServerName(const QString &url);
    // From the first "/" after the scheme's "://" to the end; "/" when there is none.
    static QString getUrlRequestObject(const QString &url);
    // Case-sensitive.
    static bool isHttpsUrl(const QString &url);

    HttpUrlUtil() = delete;
};
