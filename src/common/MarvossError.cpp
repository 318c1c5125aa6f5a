/*
 * Turns a numeric error code into a text for the user. The code is looked up first in the
 * edition's table, if one was set, and then in the base table built here; the key found is
 * resolved by ResourceManager in the matching bundle. A code that neither table knows gives an
 * empty string. Separately, a short fixed list decides which codes count as user errors, so a new
 * code may need an entry in both places.
 */
#include "common/MarvossError.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"

namespace {

// Code -> resource key (first element) and its parameters. Every entry is a plain key today;
// the list form exists for texts with placeholders.
const QHash<std::int32_t, QStringList> &keyTable()
{
    using E = MarvossError;
    // A function-local static is built on the first call, and C++ guarantees that this happens
    // once even if several threads arrive together. Later calls only read it.
    static const QHash<std::int32_t, QStringList> table = [] {
        // Keys cannot be derived from the constants' names: NOT_FOUND leads to "resourceNotFound",
        // and some entries carry an extra "preferences." or another prefix altogether. Several
        // codes may share a key, as CANNOT_PARSE_XML and INVALID_PARAMETER do with
        // "error.marvoss.badRequest". The codes themselves must differ.
        const std::pair<std::int32_t, QString> entries[] = {
            {E::SESSION_TIMEOUT, QStringLiteral("error.marvoss.sessionTimeout")},
            {E::FORBIDDEN, QStringLiteral("error.marvoss.forbidden")},
            {E::NOT_FOUND, QStringLiteral("error.marvoss.resourceNotFound")},
            {E::MARVOSS_CONNECTION, QStringLiteral("error.marvoss.connection")},
            {E::ILLEGAL_FILENAME, QStringLiteral("error.marvoss.invalidFilename")},
            {E::FILE_ALREADY_EXISTS, QStringLiteral("error.marvoss.fileAlreadyExists")},
            {E::CANNOT_PARSE_XML, QStringLiteral("error.marvoss.badRequest")},
            {E::IO_ERROR, QStringLiteral("error.marvoss.io")},
            {E::INVALID_PARAMETER, QStringLiteral("error.marvoss.badRequest")},
            {E::INVALID_EMAIL, QStringLiteral("error.marvoss.invalidEmailAddress")},
            {E::SHARE_FROM_EMAIL_UNDEFINED, QStringLiteral("error.marvoss.SHARE_FROM_EMAIL_UNDEFINED")},
            {E::ERROR_SENDING_EMAIL, QStringLiteral("error.marvoss.ERROR_SENDING_EMAIL")},
            {E::CANNOT_GET_AD, QStringLiteral("error.marvoss.CANNOT_GET_AD")},
            {E::DUPLICATE_EMAIL, QStringLiteral("error.marvoss.addContact.DUPLICATE_EMAIL")},
            {E::CONTACT_DOES_NOT_EXIST, QStringLiteral("error.marvoss.CONTACT_DOES_NOT_EXIST")},
            {E::CONTACT_IS_USED_IN_ALBUMS, QStringLiteral("error.marvoss.CONTACT_IS_USED_IN_ALBUMS")},
            {E::INVALID_LOGIN, QStringLiteral("error.marvoss.invalidLogin")},
            {E::PASSWORD_MUST_CHANGE, QStringLiteral("error.marvoss.mustChangePassword")},
            {E::RELEASE_VERSION, QStringLiteral("error.marvoss.releaseVersionMismatch")},
            {E::UNKNOWN_EMAIL, QStringLiteral("error.marvoss.UNKNOWN_EMAIL")},
            {E::MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION, QStringLiteral("error.marvoss.MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION")},
            {E::COULD_NOT_RETRIEVE_RESOURCE, QStringLiteral("error.marvoss.couldNotRetrieveResource")},
            {E::THIRD_PARTY_UNAUTHORIZED, QStringLiteral("error.marvoss.THIRD_PARTY_UNAUTHORIZED")},
            {E::THIRD_PARTY_ERROR, QStringLiteral("error.marvoss.THIRD_PARTY_ERROR")},
            {E::THIRD_PARTY_PHOTOSET, QStringLiteral("error.marvoss.THIRD_PARTY_PHOTOSET")},
            {E::INVALID_AUTH_CODE, QStringLiteral("error.marvoss.INVALID_AUTH_CODE")},
            {E::SELF_COPY, QStringLiteral("error.marvoss.SELF_COPY")},
            {E::BACKUP_FILE_SIZE, QStringLiteral("error.marvoss.BACKUP_FILE_SIZE")},
            {E::BACKUP_STATUS_INHERITED, QStringLiteral("error.marvoss.BACKUP_STATUS_INHERITED")},
            {E::BACKUP_FILE_TYPE, QStringLiteral("error.marvoss.BACKUP_FILE_TYPE")},
            {E::BACKUP_NOT_LOCAL, QStringLiteral("error.marvoss.BACKUP_NOT_LOCAL")},
            {E::BACKUP_NOT_REMOTE, QStringLiteral("error.marvoss.BACKUP_NOT_REMOTE")},
            {E::SERVICE_DISABLED, QStringLiteral("error.marvoss.SERVICE_DISABLED")},
            {E::CANNOT_CLEAR_JOBS, QStringLiteral("error.marvoss.CANNOT_CLEAR_JOBS")},
            {E::CANNOT_CANCEL_JOBS, QStringLiteral("error.marvoss.CANNOT_CANCEL_JOBS")},
            {E::AGG_INVALID_REQUEST_URI, QStringLiteral("error.marvoss.AGG_INVALID_REQUEST_URI")},
            {E::AGG_NON_XML_RESPONSE, QStringLiteral("error.marvoss.AGG_NON_XML_RESPONSE")},
            {E::BACKUP_NO_RESTORE_FILE, QStringLiteral("error.marvoss.BACKUP_NO_RESTORE_FILE")},
            {E::SERVICE_UNAVAILABLE, QStringLiteral("error.marvoss.SERVICE_UNAVAILABLE")},
            {E::SYSTEM_PROXY_ERROR, QStringLiteral("error.marvoss.SYSTEM_PROXY_ERROR")},
            {E::ATTEMPTING_TO_DELETE_SELF, QStringLiteral("error.marvoss.ATTEMPTING_TO_DELETE_SELF")},
            {E::ACCOUNTS_LIMIT_EXCEEDED, QStringLiteral("error.marvoss.preferences.ACCOUNTS_LIMIT_EXCEEDED")},
            {E::EMAIL_ADDRESS_ALREADY_IN_USE, QStringLiteral("error.marvoss.emailAlreadyInUse")},
            {E::DISK_FULL, QStringLiteral("error.marvoss.diskFull")},
            {E::FORMAT_ERROR, QStringLiteral("error.marvoss.formatError")},
            {E::DEVICE_OFFLINE, QStringLiteral("error.marvoss.offline")},
            {E::OV_ERR_SETUP_FROM_WAN_NOT_ALLOWED, QStringLiteral("error.marvoss.preferences.OV_ERR_SETUP_FROM_WAN_NOT_ALLOWED")},
            {E::OV_ERR_CANT_DELETE_OWN_ACCOUNT, QStringLiteral("error.marvoss.preferences.OV_ERR_CANT_DELETE_OWN_ACCOUNT")},
            {E::OV_ERR_CS_NO_RESPONSE, QStringLiteral("error.marvoss.preferences.OV_ERR_CS_NO_RESPONSE")},
            {E::OV_ERR_PASSWORDS_DONT_MATCH, QStringLiteral("error.marvoss.preferences.OV_ERR_PASSWORDS_DONT_MATCH")},
            {E::OV_ERR_CANT_UNADMIN_SELF, QStringLiteral("error.marvoss.preferences.OV_ERR_CANT_UNADMIN_SELF")},
            {E::OV_ERR_NO_SPACE_LEFT, QStringLiteral("error.marvoss.preferences.OV_ERR_NO_SPACE_LEFT")},
            {E::OV_ERR_MISSING_ARGUMENTS, QStringLiteral("error.marvoss.preferences.OV_ERR_MISSING_ARGUMENTS")},
            {E::OV_ERR_INVALID_USERNAME, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_USERNAME")},
            {E::OV_ERR_USERNAME_RESERVED, QStringLiteral("error.marvoss.preferences.OV_ERR_USERNAME_RESERVED")},
            {E::OV_ERR_USERNAME_EXISTS, QStringLiteral("error.marvoss.preferences.OV_ERR_USERNAME_EXISTS")},
            {E::OV_ERR_ACCOUNT_CREATION_FAILED, QStringLiteral("error.marvoss.preferences.OV_ERR_ACCOUNT_CREATION_FAILED")},
            {E::OV_ERR_INVALID_GATEWAY_IP, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_GATEWAY_IP")},
            {E::OV_ERR_INVALID_DNS_IP, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_DNS_IP")},
            {E::OV_ERR_DNS_SERVER_DOESNT_WORK, QStringLiteral("error.marvoss.preferences.OV_ERR_DNS_SERVER_DOESNT_WORK")},
            {E::OV_ERR_INVALID_DATE_TIME, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_DATE_TIME")},
            {E::OV_ERR_INVALID_TIMEZONE, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_TIMEZONE")},
            {E::OV_ERR_DNS_REQUIRED_FOR_STATIC, QStringLiteral("error.marvoss.preferences.OV_ERR_DNS_REQUIRED_FOR_STATIC")},
            {E::OV_ERR_STATIC_IP_IN_USE, QStringLiteral("error.marvoss.preferences.OV_ERR_STATIC_IP_IN_USE")},
            {E::OV_ERR_MISSING_IP, QStringLiteral("error.marvoss.preferences.OV_ERR_MISSING_IP")},
            {E::OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO, QStringLiteral("error.marvoss.preferences.OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO")},
            {E::OV_ERR_VOSNAME_EXISTS, QStringLiteral("error.marvoss.preferences.OV_ERR_VOSNAME_EXISTS")},
            {E::OV_ERR_INVALID_VOSNAME, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_VOSNAME")},
            {E::OV_ERR_BAD_CS_ACCESS_PASSWORD, QStringLiteral("error.marvoss.preferences.OV_ERR_BAD_CS_ACCESS_PASSWORD")},
            {E::OV_ERR_VOSNAME_CHANGE_FAILED, QStringLiteral("error.marvoss.preferences.OV_ERR_VOSNAME_CHANGE_FAILED")},
            {E::OV_ERR_UPDATE_FAILED, QStringLiteral("error.marvoss.preferences.OV_ERR_UPDATE_FAILED")},
            {E::OV_ERR_UPDATE_DOWNLOAD_FAILED, QStringLiteral("error.marvoss.preferences.OV_ERR_UPDATE_DOWNLOAD_FAILED")},
            {E::OV_ERR_MISSING_UPDATE_FILE, QStringLiteral("error.marvoss.preferences.OV_ERR_MISSING_UPDATE_FILE")},
            {E::OV_ERR_CANT_REMOVE_UPDATE_FILE, QStringLiteral("error.marvoss.preferences.OV_ERR_CANT_REMOVE_UPDATE_FILE")},
            {E::OV_ERR_CORRUPT_UPDATE_FILE, QStringLiteral("error.marvoss.preferences.OV_ERR_CORRUPT_UPDATE_FILE")},
            {E::OV_ERR_SOFTWARE_VERSION_MISMATCH, QStringLiteral("error.marvoss.preferences.OV_ERR_SOFTWARE_VERSION_MISMATCH")},
            {E::OV_ERR_INVALID_WORKGROUP, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_WORKGROUP")},
            {E::OV_ERR_UNKNOWN_ERROR, QStringLiteral("error.marvoss.preferences.OV_ERR_UNKNOWN_ERROR")},
            {E::OV_ERR_INVALID_PASSWORD, QStringLiteral("error.marvoss.preferences.OV_ERR_INVALID_PASSWORD")},
            {E::OV_ERR_NOCS_NOT_SUPPORTED, QStringLiteral("error.marvoss.preferences.OV_ERR_NOCS_NOT_SUPPORTED")},
            {E::KC_PLUGIN_INIT_ERROR, QStringLiteral("error.vektaclient.pluginInit")},
            {E::KC_PLUGIN_LOAD_ERROR, QStringLiteral("error.vektaclient.pluginLoad")},
            {E::UNABLE_TO_PUBLISH_VISTREL_CONNECTION, QStringLiteral("vistrelApplicationMediator.error.unableToPublishConnection")},
            {E::UNABLE_TO_CONNECT_TO_VISTREL, QStringLiteral("vistrelApplicationMediator.error.unableToConnectToVistrel")},
            {E::VISTREL_COULD_NOT_CONNECT, QStringLiteral("vistrel.error.couldNotConnectToVektaClient")},
        };
        // Converts the plain pairs into the list form, each list holding just the key.
        // QHash::insert replaces an existing value, so if two entries had the same code the later
        // one would win without any warning.
        QHash<std::int32_t, QStringList> t;
        for (const auto &[code, key] : entries)
            t.insert(code, QStringList{key});
        return t;
    }();
    // Returned by reference, which stays valid after the call because the table is static.
    return table;
}

} // namespace

// Accepts any code without checking it; an unknown one shows only later, as an empty
// localizedMessage(). The XML pointer is taken by value and moved into the member, which saves a
// copy, and it may be null, as it is by default in DruvelMarvossError.
MarvossError::MarvossError(const QString &message, std::int32_t errorID, XmlElement::Ptr xml)
    : m_message(message), m_errorID(errorID), m_xml(std::move(xml))
{
}

// Returns a list of its own, so callers cannot alter the shared table.
QStringList MarvossError::keyEntry(std::int32_t errorID)
{
    // For an unknown code, value() returns an empty list and adds nothing to the table. Callers
    // must test for that before taking the first element.
    return keyTable().value(errorID);
}

// Works from the code alone: the message given to the constructor is not used, not even as a
// fallback. A caller that wants to show something for an unknown code has to handle the empty
// result itself.
QString MarvossError::localizedMessage() const
{
    // The edition goes first so that it can replace a base text for the same number. Without an
    // edition table the search starts at the base table.
    if (m_edition) {
        // Take an error made as DruvelMarvossError with code 35: the key
        // "error.marvoss.DRUVEL_ACCOUNT_NOT_BOUND" is found and read from "druvelCommonResource".
        // Code 42 is not in that table and continues to the base lookup below.
        auto it = m_edition->keys.constFind(m_errorID);
        // A hit ends the search. Whatever the edition's bundle returns for the key is the result,
        // and the base table is not tried afterwards.
        if (it != m_edition->keys.cend())
            return ResourceManager::instance().getString(m_edition->bundle, *it);
    }
    const QStringList entry = keyEntry(m_errorID);
    // This check has to come before first(), which must not be called on an empty list.
    if (entry.isEmpty())
        return QString();
    // The first element is the key and the rest are the parameters. A list {"k", "a", "b"} would
    // pass "k" with {"a", "b"}; today's one-element lists pass an empty parameter list.
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, entry.first(), entry.mid(1));
}

// Looks at the code alone and does not consult the edition table. An edition's code therefore
// counts as a user error only if its number equals one of the five listed below.
bool MarvossError::isUserError() const
{
    // Adding a code to the key table does not make it a user error; it must be listed here too.
    // Unlike in that table, two labels with the same value would be a compile error.
    switch (m_errorID) {
    case ILLEGAL_FILENAME:
    case FILE_ALREADY_EXISTS:
    case INVALID_EMAIL:
    case INVALID_LOGIN:
    case PASSWORD_MUST_CHANGE:
        return true;
    // Takes in unknown codes as well as known ones that also concern user input, such as
    // DUPLICATE_EMAIL or OV_ERR_PASSWORDS_DONT_MATCH.
    default:
        return false;
    }
}
