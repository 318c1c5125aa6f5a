#pragma once

#include "remote/IMarvoss.h"

#include <QString>

#include <memory>

// The keys of the shell's start-parameter map, the session query key, and the one way to
// reach the server API.
class Marvoss
{
public:
    static inline const QString MARVOSS_URI = QStringLiteral("marvossURI");
    static inline const QString SESSION_ID = QStringLiteral("sessionHref");
    static inline const QString SESSION_START_TIME_MILLIS = QStringLiteral("sessionStartTime");
    static inline const QString LOCALE = QStringLiteral("locale");
    static inline const QString USER_URI = QStringLiteral("userURI");
    static inline const QString SUPPORT_URL = QStringLiteral("supportURL");
    static inline const QString SERVER_CONFIG_URI = QStringLiteral("serverConfigURI");
    static inline const QString SUPPORT_EMAIL = QStringLiteral("supportEmail");
    static inline const QString LOGIN_URL = QStringLiteral("loginURL");
    static inline const QString PUBLIC = QStringLiteral("public");
    static inline const QString QUICKTOURURL = QStringLiteral("quickTourVideoURL");
    static inline const QString GUEST_EMAIL = QStringLiteral("guestEmail");
    static inline const QString GUEST_PASSWORD = QStringLiteral("guestPassword");
    static inline const QString DEFAULT_ALBUM = QStringLiteral("startupAlbumURI");
    static inline const QString UPLOAD_TARGET_QUERY_PARAM = QStringLiteral("?p=");
    static inline const QString DOWNLOAD_TARGET_FILE_QUERY_PARAM = QStringLiteral("f[]");
    static inline const QString VARODADI_ID = QStringLiteral("VARODADIID");

    // The server stub, made on first use.
    static std::shared_ptr<IMarvoss> getInstance();
    // Puts another implementation in its place (tests); null restores the server stub.
    static void setInstance(std::shared_ptr<IMarvoss> marvoss);

    Marvoss() = delete;
};
