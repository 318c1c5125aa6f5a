/*
 * Gathers, as static members of a class that cannot be declared as an object, the texts by which
 * senders and receivers of notifications agree, along with filter values, sort keys, style names
 * and four slots for alert icons. Going through the identifier turns a misspelling into a compile
 * error, where a misspelled literal would simply match nothing. The strings are const; the icon
 * slots are the exception, being written at run time and shared by the whole program. Since the
 * members are inline, the header can be included from many source files and they still see one
 * object for each name.
 */
#pragma once

#include <QString>
#include <QVariant>

// The names that several parts of the program must spell alike: notification names (the
// value travels on the bus, not the identifier), filter values, sort keys, style names.
class Constants
{
public:
    // Notifications of the shell and of start-up
    static inline const QString REGISTRATION_COMPLETE = QStringLiteral("registrationComplete");
    // Identifier and text differ: the text has no "Proxy" in it, though the three that follow do.
    // Code that needs the text should take it from the constant and not derive it from the
    // identifier.
    static inline const QString MODULE_SHELL_PROXY_INITIALIZED = QStringLiteral("moduleShellInitialized");
    static inline const QString SERVER_CONFIG_PROXY_INITIALIZED = QStringLiteral("serverConfigProxyInitialized");
    // Shortened to "Pref" in the text, while the identifier spells the word out.
    static inline const QString SERVER_PREFERENCES_PROXY_INITIALIZED = QStringLiteral("serverPrefProxyInitialized");
    static inline const QString USER_PROXY_INITIALIZED = QStringLiteral("userProxyInitialized");
    static inline const QString SET_LOCALE = QStringLiteral("setLocale");
    static inline const QString LOAD_MODULE = QStringLiteral("loadModule");
    // This name, its hide counterpart and "fatal_system_error" are written with underscores,
    // unlike the camel case of the other notifications. Changing the style here also means
    // changing every place that spells the text itself.
    static inline const QString SHOW_PROGRESS_DIALOG = QStringLiteral("show_progress_dialog");
    static inline const QString HIDE_PROGRESS_DIALOG = QStringLiteral("hide_progress_dialog");
    static inline const QString SYSTEM_ERROR = QStringLiteral("systemError");
    // The fatal flag of IModuleShell::reportSystemErrors chooses between this text and
    // "systemError", so the two must stay distinct for a receiver to tell the cases apart.
    static inline const QString FATAL_SYSTEM_ERROR = QStringLiteral("fatal_system_error");
    static inline const QString SERVER_MISMATCH = QStringLiteral("serverMismatch");
    static inline const QString DISPLAY_DISK_SPACE_ALERT = QStringLiteral("displayDiskSpaceAlert");
    // Notifications of the session
    static inline const QString VALIDATE_LOGIN = QStringLiteral("validateLogin");
    // The request "validateLogin" is the beginning of both its outcome names. Compare whole texts:
    // a test for the prefix would take a success or a fault for a new request.
    static inline const QString VALIDATE_LOGIN_SUCCESS = QStringLiteral("validateLoginSuccess");
    static inline const QString VALIDATE_LOGIN_FAULT = QStringLiteral("validateLoginFault");
    static inline const QString LOGOUT = QStringLiteral("logout");
    // Notifications of folder and album contents
    static inline const QString UPDATING_DIRECTORY_CONTENTS = QStringLiteral("updatingDirectoryContents");
    static inline const QString GET_DIRECTORY_CONTENTS_SUCCESS = QStringLiteral("getDirectoryContentsSuccess");
    // Some failure names end in "Failure" and others in "Fault" ("getDirectoryContentsFailure",
    // but "getAlbumListingFault"). A failure name therefore cannot be built from the success name
    // by a fixed change of suffix.
    static inline const QString GET_DIRECTORY_CONTENTS_FAILURE = QStringLiteral("getDirectoryContentsFailure");
    // Has a text of its own, so a receiver can tell the contents of a selection from those of a
    // whole directory. No failure name is paired with it here, and the same holds for the album
    // selection below.
    static inline const QString GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS = QStringLiteral("getDirectorySelectionContentsSuccess");
    static inline const QString GET_ALBUM_LISTING_SUCCESS = QStringLiteral("getAlbumListingSuccess");
    static inline const QString GET_ALBUM_LISTING_FAULT = QStringLiteral("getAlbumListingFault");
    static inline const QString GET_ALBUM_CONTENT_SUCCESS = QStringLiteral("getAlbumContentSuccess");
    static inline const QString GET_ALBUM_CONTENT_FAILURE = QStringLiteral("getAlbumContentFailure");
    static inline const QString GET_ALBUM_SELECTION_CONTENTS_SUCCESS = QStringLiteral("getAlbumSelectionContentsSuccess");
    static inline const QString CREATE_ALBUM_SUCCESS = QStringLiteral("createAlbumSuccess");
    static inline const QString CREATE_ALBUM_FAULT = QStringLiteral("createAlbumFault");
    static inline const QString ORDER_ALBUM_SUCCESS = QStringLiteral("orderAlbumSuccess");
    static inline const QString ORDER_ALBUM_FAULT = QStringLiteral("orderAlbumFault");
    // Notifications of the media-source proxy, which sends all of them
    static inline const QString MV_SEARCH_SUCCESS = QStringLiteral("searchSuccess");
    // The MV_ of the identifier is not part of the text, which makes this a rather general name. A
    // new notification must not reuse "searchSuccess" or "searchFault" for another kind of search.
    static inline const QString MV_SEARCH_FAULT = QStringLiteral("searchFault");
    static inline const QString GET_DIRECTORY_LAST_MODIFIED_SUCCESS = QStringLiteral("getDirectoryLastModifiedSuccess");
    static inline const QString GET_DIRECTORY_LAST_MODIFIED_FAILURE = QStringLiteral("getDirectoryLastModifiedFailure");
    static inline const QString GET_ASSET_DETAILS_SUCCESS = QStringLiteral("getAssetDetailsSuccess");
    static inline const QString GET_ASSET_DETAILS_FAULT = QStringLiteral("getAssetDetailsFault");
    static inline const QString GET_FILE_SYSTEM_LAST_MODIFIED_SUCCESS = QStringLiteral("getFileSystemLastModifiedSuccess");
    static inline const QString GET_FILE_SYSTEM_LAST_MODIFIED_FAILURE = QStringLiteral("getFileSystemLastModifiedFailure");
    // The 2 at the end belongs to the text, and the failure name has none. A receiver that spells
    // out "getDirectoryAncestorTreeSuccess" would not match this notification.
    static inline const QString GET_DIRECTORY_ANCESTOR_TREE_SUCCESS = QStringLiteral("getDirectoryAncestorTreeSuccess2");
    static inline const QString GET_DIRECTORY_ANCESTOR_TREE_FAILURE = QStringLiteral("getDirectoryAncestorTreeFailure");
    static inline const QString GET_MEDIA_SOURCES_SUCCESS = QStringLiteral("getMediaSourcesSuccess");
    static inline const QString GET_MEDIA_SOURCES_FAULT = QStringLiteral("getMediaSourcesFault");
    // Carries neither a success nor a fault suffix, so code that sorts names by their ending needs
    // a separate case for it.
    static inline const QString MEDIA_SOURCES_UPDATED = QStringLiteral("mediaSourcesUpdated");
    static inline const QString GET_ACTIVE_JOBS_SUCCESS = QStringLiteral("getActiveJobsSuccess");
    static inline const QString GET_ACTIVE_JOBS_FAULT = QStringLiteral("getActiveJobsFault");
    static inline const QString GET_TERMINATED_JOBS_SUCCESS = QStringLiteral("getTerminatedJobsSuccess");
    static inline const QString GET_TERMINATED_JOBS_FAULT = QStringLiteral("getTerminatedJobsFault");
    static inline const QString CANCEL_JOB_SUCCESS = QStringLiteral("cancelJobSuccess");
    static inline const QString CANCEL_JOB_FAULT = QStringLiteral("cancelJobFault");
    static inline const QString CLEAR_JOB_SUCCESS = QStringLiteral("clearJobSuccess");
    static inline const QString CLEAR_JOB_FAULT = QStringLiteral("clearJobFault");
    static inline const QString CLEAR_ALL_JOBS_SUCCESS = QStringLiteral("clearAllJobsSuccess");
    static inline const QString CLEAR_ALL_JOBS_FAULT = QStringLiteral("clearAllJobsFault");
    static inline const QString GET_LOGS_SUCCESS = QStringLiteral("getLogsSuccess");
    static inline const QString GET_LOGS_FAULT = QStringLiteral("getLogsFault");
    static inline const QString GET_DISK_SPACE_WARNINGS_SUCCESS = QStringLiteral("getDiskSpaceWarningsSuccess");
    static inline const QString GET_DISK_SPACE_WARNINGS_FAULT = QStringLiteral("getDiskSpaceWarningsFault");
    // Notifications of the playback position
    static inline const QString SAVE_MEDIA_PLAYBACK_SESSION = QStringLiteral("saveMediaPlaybackSession");
    // As with the sign-in, the request's text is a prefix of its two outcomes, here and in the
    // reset group below; only a comparison of the full text separates them.
    static inline const QString SAVE_MEDIA_PLAYBACK_SESSION_SUCCESS = QStringLiteral("saveMediaPlaybackSessionSuccess");
    static inline const QString SAVE_MEDIA_PLAYBACK_SESSION_FAULT = QStringLiteral("saveMediaPlaybackSessionFault");
    static inline const QString RESET_MEDIA_PLAYBACK_SESSION = QStringLiteral("resetMediaPlaybackSession");
    static inline const QString RESET_MEDIA_PLAYBACK_SESSION_SUCCESS = QStringLiteral("resetMediaPlaybackSessionSuccess");
    static inline const QString RESET_MEDIA_PLAYBACK_SESSION_FAULT = QStringLiteral("resetMediaPlaybackSessionFault");
    // Other shared constants
    static inline const QString BUNDLE_NAME = QStringLiteral("resources");
    // The same number is written out as the default of the flags parameter of
    // IModuleShell::showAlert, which does not refer to this constant. A change to one has to be
    // made to the other.
    static constexpr quint32 ALERT_OK = 4;
    static inline const QString SHOW_ALL_DOCS = QStringLiteral("all");
    static inline const QString SHOW_PHOTOS = QStringLiteral("image");
    static inline const QString SHOW_MUSIC = QStringLiteral("audio");
    static inline const QString SHOW_VIDEOS = QStringLiteral("video");
    // Covers one kind only, next to "image", "audio" and "video"; the value for no restriction is
    // "all", despite the word DOCS in its identifier.
    static inline const QString SHOW_DOCUMENTS = QStringLiteral("document");
    static inline const QString SORT_NAME = QStringLiteral("name");
    static inline const QString SORT_USER_ORDERED = QStringLiteral("userOrdered");
    static inline const QString _BLANK = QStringLiteral("_blank");
    // Same texts as the names of two IMediaPlayer signals, but nothing ties them together in the
    // code: renaming a signal leaves these strings as they were.
    static inline const QString MEDIA_LOADED_EVENT = QStringLiteral("mediaLoaded");
    static inline const QString MEDIA_PLAYER_ERROR_EVENT = QStringLiteral("mediaPlayerError");
    // The leading dot is part of the value, as in ".SystemAlertIcons", while "global" has none.
    // Code that looks a style up should pass the constant as it is and not add a dot.
    static inline const QString WINDOW_GLOW_FILTER_CSS_DEC = QStringLiteral(".WindowGlowFilter");
    // From here on come five property names, which correspond to the five fields of
    // IPopUpManager::Glow.
    static inline const QString WINDOW_GLOW_FILTER_COLOR = QStringLiteral("color");
    static inline const QString WINDOW_GLOW_FILTER_ALFA = QStringLiteral("alfa");
    static inline const QString WINDOW_GLOW_FILTER_BLURX = QStringLiteral("blurX");
    static inline const QString WINDOW_GLOW_FILTER_BLURY = QStringLiteral("blurY");
    static inline const QString WINDOW_GLOW_FILTER_STRENGTH = QStringLiteral("strength");
    static inline const QString SYSTEM_ALERT_ICON_STYLENAME = QStringLiteral(".SystemAlertIcons");
    static inline const QString ERROR_ICON_STYLE = QStringLiteral("errorIcon");
    static inline const QString INFO_ICON_STYLE = QStringLiteral("infoIcon");
    static inline const QString CONFIRM_ICON_STYLE = QStringLiteral("confirmIcon");
    static inline const QString ATTENTION_ICON_STYLE = QStringLiteral("attentionIcon");
    static inline const QString GLOBAL_CSS_DECL = QStringLiteral("global");

    // Alert icons, read from ".SystemAlertIcons" when the shell state service is made.
    static inline QVariant ERROR_ICON;
    // Holds an invalid QVariant until it has been filled, as do the other three, so a reader that
    // may run early has to check isValid(). The slots are plain writable variables without a lock.
    static inline QVariant INFO_ICON;
    static inline QVariant CONFIRM_ICON;
    static inline QVariant ATTENTION_ICON;

    // All members are static, so an object would serve no purpose; with this line, a declaration
    // such as "Constants c;" does not compile.
    Constants() = delete;
};
