/*
 * Gives each error of this edition a code-to-key table, built once and shared, which
 * MarvossError::localizedMessage searches before its own.
 */
#include "common/DruvelMarvossError.h"

namespace {
// The codes are text here and must equal the header's constants.
const char *const kNames[][2] = {
    {"35", "DRUVEL_ACCOUNT_NOT_BOUND"},
    {"36", "DRUVEL_CANNOT_LOGON_KINSA"},
    {"37", "DRUVEL_KINSA_DOWN"},
    {"38", "DRUVEL_NO_PHOTOPRINT_SESSION"},
    {"39", "DRUVEL_AUTH_SERVER_UNAVAILABLE"},
    {"40", "DRUVEL_AUTH_DENIED"},
    {"41", "DRUVEL_PHOTOPRINT_NO_IMAGE_TO_UPLOAD"},
    {"43", "DRUVEL_ALREADY_BOUND"},
    {"45", "DRUVEL_FILE_SIZE_LIMIT_EXCEEDED"},
    {"47", "DRUVEL_KINSA_ACCOUNT_NOT_ACTIVATED"},
    {"1000", "BACKUP_FILE_SCHEDULED_FOR_DELETION"},
};
}

DruvelMarvossError::DruvelMarvossError(const QString &message, std::int32_t errorID, XmlElement::Ptr xml)
    : MarvossError(message, errorID, std::move(xml))
{
    // Key rule of the edition: "error.marvoss." followed by the constant's name.
    static const EditionTable table = [] {
        // Code 35, for example, gets "error.marvoss.DRUVEL_ACCOUNT_NOT_BOUND".
        EditionTable t{DRUVEL_COMMON_RESOURCE, {}};
        for (const auto &entry : kNames)
            t.keys.insert(QByteArray(entry[0]).toInt(), u"error.marvoss." + QLatin1String(entry[1]));
        return t;
    }();
    // Passes an address, so the table must be static to outlive this constructor.
    setEditionTable(&table);
}
