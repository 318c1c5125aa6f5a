/*
 * Represents one failure as a copyable value: a numeric code, the text it was made with and,
 * optionally, the XML element it came from. Callers branch on the code, through the small
 * predicates or by comparing errorID(), and take the user's text from localizedMessage(), which
 * works from the code and not from the stored message. The four groups of codes occupy separate
 * number ranges, so a bare integer identifies a failure without a second field naming its source.
 * An edition can put its own key table in front of the base one by handing over a pointer that
 * travels with each copy.
 */
#pragma once

#include "platform/XmlElement.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>

// The one error type: a code, the text it was made with and, for errors the device reported,
// the device's `error` element. Errors are values and travel in ordered lists.
class MarvossError
{
public:
    // Status and transport
    static constexpr std::int32_t SESSION_TIMEOUT = 401;
    // 403 and 404 have the values HTTP gives to Forbidden and Not Found; 401, which is
    // Unauthorized in HTTP, is treated here as a session timeout.
    static constexpr std::int32_t FORBIDDEN = 403;
    static constexpr std::int32_t NOT_FOUND = 404;
    static constexpr std::int32_t MARVOSS_CONNECTION = 500;
    // Server
    static constexpr std::int32_t ILLEGAL_FILENAME = 1;
    static constexpr std::int32_t FILE_ALREADY_EXISTS = 2;
    static constexpr std::int32_t CANNOT_PARSE_XML = 3;
    static constexpr std::int32_t IO_ERROR = 4;
    static constexpr std::int32_t INVALID_PARAMETER = 5;
    static constexpr std::int32_t INVALID_EMAIL = 6;
    static constexpr std::int32_t SHARE_FROM_EMAIL_UNDEFINED = 7;
    static constexpr std::int32_t ERROR_SENDING_EMAIL = 8;
    static constexpr std::int32_t CANNOT_GET_AD = 9;
    static constexpr std::int32_t DUPLICATE_EMAIL = 10;
    static constexpr std::int32_t CONTACT_DOES_NOT_EXIST = 11;
    static constexpr std::int32_t CONTACT_IS_USED_IN_ALBUMS = 12;
    static constexpr std::int32_t INVALID_LOGIN = 13;
    static constexpr std::int32_t PASSWORD_MUST_CHANGE = 14;
    // isReleaseVersionMismatched() tests for this code.
    static constexpr std::int32_t RELEASE_VERSION = 15;
    static constexpr std::int32_t UNKNOWN_EMAIL = 16;
    static constexpr std::int32_t MEDIA_TYPE_DOES_NOT_SUPPORT_SAVED_POSITION = 17;
    static constexpr std::int32_t COULD_NOT_RETRIEVE_RESOURCE = 18;
    static constexpr std::int32_t THIRD_PARTY_UNAUTHORIZED = 19;
    static constexpr std::int32_t THIRD_PARTY_ERROR = 20;
    static constexpr std::int32_t THIRD_PARTY_PHOTOSET = 21;
    static constexpr std::int32_t INVALID_AUTH_CODE = 22;
    static constexpr std::int32_t SELF_COPY = 23;
    static constexpr std::int32_t BACKUP_FILE_SIZE = 24;
    static constexpr std::int32_t BACKUP_STATUS_INHERITED = 25;
    static constexpr std::int32_t BACKUP_FILE_TYPE = 26;
    static constexpr std::int32_t BACKUP_NOT_LOCAL = 27;
    static constexpr std::int32_t BACKUP_NOT_REMOTE = 28;
    static constexpr std::int32_t SERVICE_DISABLED = 29;
    static constexpr std::int32_t CANNOT_CLEAR_JOBS = 30;
    static constexpr std::int32_t CANNOT_CANCEL_JOBS = 31;
    static constexpr std::int32_t AGG_INVALID_REQUEST_URI = 32;
    static constexpr std::int32_t AGG_NON_XML_RESPONSE = 33;
    static constexpr std::int32_t BACKUP_NO_RESTORE_FILE = 34;
    // The numbering jumps from 34 to 42 and then skips 43, 45 and 47, so these codes can't serve
    // as array indexes, and a range test can't tell a defined code from an undefined one.
    static constexpr std::int32_t SERVICE_UNAVAILABLE = 42;
    static constexpr std::int32_t SYSTEM_PROXY_ERROR = 44;
    static constexpr std::int32_t ATTEMPTING_TO_DELETE_SELF = 46;
    static constexpr std::int32_t ACCOUNTS_LIMIT_EXCEEDED = 48;
    static constexpr std::int32_t EMAIL_ADDRESS_ALREADY_IN_USE = 49;
    static constexpr std::int32_t DISK_FULL = 50;
    static constexpr std::int32_t FORMAT_ERROR = 51;
    static constexpr std::int32_t DEVICE_OFFLINE = 52;
    // Device administration
    static constexpr std::int32_t OV_ERR_SETUP_FROM_WAN_NOT_ALLOWED = -10000;
    // The administration codes run downwards from -10000. Being negative they can't collide with
    // the other groups, but they need a signed type wherever a code is stored or parsed. -10019,
    // -10033 and -10035 have no constant.
    static constexpr std::int32_t OV_ERR_CANT_DELETE_OWN_ACCOUNT = -10001;
    static constexpr std::int32_t OV_ERR_CS_NO_RESPONSE = -10002;
    static constexpr std::int32_t OV_ERR_PASSWORDS_DONT_MATCH = -10003;
    static constexpr std::int32_t OV_ERR_CANT_UNADMIN_SELF = -10004;
    static constexpr std::int32_t OV_ERR_NO_SPACE_LEFT = -10005;
    static constexpr std::int32_t OV_ERR_MISSING_ARGUMENTS = -10006;
    static constexpr std::int32_t OV_ERR_INVALID_USERNAME = -10007;
    static constexpr std::int32_t OV_ERR_USERNAME_RESERVED = -10008;
    static constexpr std::int32_t OV_ERR_USERNAME_EXISTS = -10009;
    static constexpr std::int32_t OV_ERR_ACCOUNT_CREATION_FAILED = -10010;
    static constexpr std::int32_t OV_ERR_INVALID_GATEWAY_IP = -10011;
    static constexpr std::int32_t OV_ERR_INVALID_DNS_IP = -10012;
    static constexpr std::int32_t OV_ERR_DNS_SERVER_DOESNT_WORK = -10013;
    static constexpr std::int32_t OV_ERR_INVALID_DATE_TIME = -10014;
    static constexpr std::int32_t OV_ERR_INVALID_TIMEZONE = -10015;
    static constexpr std::int32_t OV_ERR_DNS_REQUIRED_FOR_STATIC = -10016;
    static constexpr std::int32_t OV_ERR_STATIC_IP_IN_USE = -10017;
    static constexpr std::int32_t OV_ERR_MISSING_IP = -10018;
    static constexpr std::int32_t OV_ERR_CS_RESPONSE_NOT_ENOUGH_INFO = -10020;
    static constexpr std::int32_t OV_ERR_VOSNAME_EXISTS = -10021;
    static constexpr std::int32_t OV_ERR_INVALID_VOSNAME = -10022;
    static constexpr std::int32_t OV_ERR_BAD_CS_ACCESS_PASSWORD = -10023;
    static constexpr std::int32_t OV_ERR_VOSNAME_CHANGE_FAILED = -10024;
    static constexpr std::int32_t OV_ERR_UPDATE_FAILED = -10025;
    static constexpr std::int32_t OV_ERR_UPDATE_DOWNLOAD_FAILED = -10026;
    static constexpr std::int32_t OV_ERR_MISSING_UPDATE_FILE = -10027;
    static constexpr std::int32_t OV_ERR_CANT_REMOVE_UPDATE_FILE = -10028;
    static constexpr std::int32_t OV_ERR_CORRUPT_UPDATE_FILE = -10029;
    static constexpr std::int32_t OV_ERR_SOFTWARE_VERSION_MISMATCH = -10030;
    static constexpr std::int32_t OV_ERR_INVALID_WORKGROUP = -10031;
    static constexpr std::int32_t OV_ERR_UNKNOWN_ERROR = -10032;
    static constexpr std::int32_t OV_ERR_INVALID_PASSWORD = -10034;
    static constexpr std::int32_t OV_ERR_NOCS_NOT_SUPPORTED = -10036;
    // Client
    static constexpr std::int32_t KC_PLUGIN_INIT_ERROR = 1001;
    // The client codes start at 1001, above the highest server code (52) and the highest status
    // code (500).
    static constexpr std::int32_t KC_PLUGIN_LOAD_ERROR = 1002;
    static constexpr std::int32_t UNABLE_TO_PUBLISH_VISTREL_CONNECTION = 1003;
    static constexpr std::int32_t UNABLE_TO_CONNECT_TO_VISTREL = 1004;
    static constexpr std::int32_t VISTREL_COULD_NOT_CONNECT = 1005;

    // Gives code 0, a null message and no element. Zero equals none of the constants above, so
    // such a value is neither a session timeout nor a version mismatch.
    MarvossError() = default;
    // A null message stands for "no message".
    MarvossError(const QString &message, std::int32_t errorID, XmlElement::Ptr xml = nullptr);

    // The reference points into this error and ends with it; copy the text if it must outlive the
    // error or the list that holds it.
    const QString &message() const { return m_message; }
    std::int32_t errorID() const { return m_errorID; }
    // Null for an error made without an element. Copies of an error refer to the same element, so
    // a change made through one is seen through the others.
    XmlElement::Ptr getXML() const { return m_xml; }

    // The text of the code's key in the bundle "resources"; a null text for a code without
    // a key, or a key the bundle lacks.
    QString localizedMessage() const;

    bool isUserError() const;
    // The code alone decides, so an error made locally with 401 counts just like one the device
    // reported.
    bool isSessionTimeout() const { return m_errorID == SESSION_TIMEOUT; }
    bool isReleaseVersionMismatched() const { return m_errorID == RELEASE_VERSION; }

    // The resource key of a code (first element) and its parameters; empty when the code has none.
    static QStringList keyEntry(std::int32_t errorID);

protected:
    // Codes of an edition with their keys in their own bundle, consulted before the base table.
    struct EditionTable
    {
        QString bundle;
        // A code that is absent here is left to the base table, so an edition needs to list just
        // the codes it words differently or adds.
        QHash<std::int32_t, QString> keys;
    };
    // Stores the bare pointer and takes no ownership: the table must outlive this error and its
    // copies. A table with static storage duration meets that; a local or temporary one would
    // leave the copies dangling.
    void setEditionTable(const EditionTable *table) { m_edition = table; }

private:
    QString m_message;
    // Zero is also what ToolBox::buildMarvossErrors stores when the `code` attribute can't be read
    // as a number.
    std::int32_t m_errorID = 0;
    // For errors built from a reply this is the `error` child itself, so its other attributes stay
    // reachable after parsing.
    XmlElement::Ptr m_xml;
    // The pointer sits in this class and not in a derived one because MarvossErrors holds plain
    // MarvossError values: appending a derived error slices it, and whatever the derived class
    // added is lost.
    const EditionTable *m_edition = nullptr; // copied with the value, so a list keeps it
};

using MarvossErrors = QList<MarvossError>;

// Both the single error and the list are declared so that either can be carried in a QVariant.
Q_DECLARE_METATYPE(MarvossError)
Q_DECLARE_METATYPE(MarvossErrors)
