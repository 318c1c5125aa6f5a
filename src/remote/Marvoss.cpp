#include "remote/Marvoss.h"

#include "remote/MarvossRemoteStub.h"

const QString Marvoss::MARVOSS_URI = QStringLiteral("marvossURI");
const QString Marvoss::SESSION_ID = QStringLiteral("sessionHref");
const QString Marvoss::SESSION_START_TIME_MILLIS = QStringLiteral("sessionStartTime");
const QString Marvoss::LOCALE = QStringLiteral("locale");
const QString Marvoss::USER_URI = QStringLiteral("userURI");
const QString Marvoss::SUPPORT_URL = QStringLiteral("supportURL");
const QString Marvoss::SERVER_CONFIG_URI = QStringLiteral("serverConfigURI");
const QString Marvoss::SUPPORT_EMAIL = QStringLiteral("supportEmail");
const QString Marvoss::LOGIN_URL = QStringLiteral("loginURL");
const QString Marvoss::PUBLIC = QStringLiteral("public");
const QString Marvoss::QUICKTOURURL = QStringLiteral("quickTourVideoURL");
const QString Marvoss::GUEST_EMAIL = QStringLiteral("guestEmail");
const QString Marvoss::GUEST_PASSWORD = QStringLiteral("guestPassword");
const QString Marvoss::DEFAULT_ALBUM = QStringLiteral("startupAlbumURI");
const QString Marvoss::UPLOAD_TARGET_QUERY_PARAM = QStringLiteral("?p=");
const QString Marvoss::DOWNLOAD_TARGET_FILE_QUERY_PARAM = QStringLiteral("f[]");
const QString Marvoss::VARODADI_ID = QStringLiteral("VARODADIID");

namespace {
std::shared_ptr<IMarvoss> &replacement()
{
    static std::shared_ptr<IMarvoss> r;
    return r;
}
}

std::shared_ptr<IMarvoss> Marvoss::getInstance()
{
    if (const std::shared_ptr<IMarvoss> &r = replacement())
        return r;
    return MarvossRemoteStub::getInstance();
}

void Marvoss::setInstance(std::shared_ptr<IMarvoss> marvoss)
{
    replacement() = std::move(marvoss);
}
