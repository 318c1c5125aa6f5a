#pragma once

#include "common/MarvossError.h"

// An edition's error codes, with their texts in the bundle "druvelCommonResource". The
// edition's texts are consulted first; other codes read the base table.
class DruvelMarvossError : public MarvossError
{
public:
    static inline const QString DRUVEL_COMMON_RESOURCE = QStringLiteral("druvelCommonResource");

    static constexpr std::int32_t DRUVEL_ACCOUNT_NOT_BOUND = 35;
    static constexpr std::int32_t DRUVEL_CANNOT_LOGON_KINSA = 36;
    static constexpr std::int32_t DRUVEL_KINSA_DOWN = 37;
    static constexpr std::int32_t DRUVEL_NO_PHOTOPRINT_SESSION = 38;
    static constexpr std::int32_t DRUVEL_AUTH_SERVER_UNAVAILABLE = 39;
    static constexpr std::int32_t DRUVEL_AUTH_DENIED = 40;
    static constexpr std::int32_t DRUVEL_PHOTOPRINT_NO_IMAGE_TO_UPLOAD = 41;
    static constexpr std::int32_t DRUVEL_ALREADY_BOUND = 43;
    static constexpr std::int32_t DRUVEL_FILE_SIZE_LIMIT_EXCEEDED = 45;
    static constexpr std::int32_t DRUVEL_KINSA_ACCOUNT_NOT_ACTIVATED = 47;
    static constexpr std::int32_t BACKUP_FILE_SCHEDULED_FOR_DELETION = 1000;

    DruvelMarvossError(const QString &message, std::int32_t errorID, XmlElement::Ptr xml = nullptr);
};
