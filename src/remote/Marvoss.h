#pragma once

#include "remote/IMarvoss.h"

#include <QString>

#include <memory>

// The keys of the shell's start-parameter map, the session query key, and the one way to
// reach the server API.
class Marvoss
{
public:
    static const QString MARVOSS_URI;
    static const QString SESSION_ID;
    static const QString SESSION_START_TIME_MILLIS;
    static const QString LOCALE;
    static const QString USER_URI;
    static const QString SUPPORT_URL;
    static const QString SERVER_CONFIG_URI;
    static const QString SUPPORT_EMAIL;
    static const QString LOGIN_URL;
    static const QString PUBLIC;
    static const QString QUICKTOURURL;
    static const QString GUEST_EMAIL;
    static const QString GUEST_PASSWORD;
    static const QString DEFAULT_ALBUM;
    static const QString UPLOAD_TARGET_QUERY_PARAM;
    static const QString DOWNLOAD_TARGET_FILE_QUERY_PARAM;
    static const QString VARODADI_ID;

    // The server stub, made on first use.
    static std::shared_ptr<IMarvoss> getInstance();
    // Puts another implementation in its place (tests); null restores the server stub.
    static void setInstance(std::shared_ptr<IMarvoss> marvoss);

    Marvoss() = delete;
};
