/*
 * Declares one shared set of strings, with an alert flag and four icon variants, as static members
 * of a class that cannot be instantiated. Code that uses the same member shares its text, so a
 * misspelt identifier fails to compile instead of naming something no listener knows. Apart from
 * the flag, no values stand here: a changed text recompiles Constants.cpp alone, a changed
 * declaration every file that includes this. The initializer of a static object in another source
 * file must not read these members, as it may run before they are built.
 */
#pragma once

#include <QString>
#include <QVariant>

// The names that several parts of the program must spell alike: notification names (the
// value travels on the bus, not the identifier), filter values, sort keys, style names.
// Their texts are in Constants.cpp, built once rather than in every file that includes this.
class Constants
{
public:
    // Notifications of the shell and of start-up
    static const QString REGISTRATION_COMPLETE;
    static const QString MODULE_SHELL_PROXY_INITIALIZED;
    static const QString SERVER_CONFIG_PROXY_INITIALIZED;
    static const QString SERVER_PREFERENCES_PROXY_INITIALIZED;
    static const QString USER_PROXY_INITIALIZED;
    static const QString SET_LOCALE;
    static const QString LOAD_MODULE;
    static const QString SHOW_PROGRESS_DIALOG;
    static const QString HIDE_PROGRESS_DIALOG;
    static const QString SYSTEM_ERROR;
    // IModuleShell::reportSystemErrors documents the texts "fatal_system_error" and "systemError"
    // for its two cases; the spellings differ in style, so a text cannot be worked out from its
    // identifier.
    static const QString FATAL_SYSTEM_ERROR;
    static const QString SERVER_MISMATCH;
    static const QString DISPLAY_DISK_SPACE_ALERT;
    // Notifications of the session
    static const QString VALIDATE_LOGIN;
    static const QString VALIDATE_LOGIN_SUCCESS;
    static const QString VALIDATE_LOGIN_FAULT;
    static const QString LOGOUT;
    // Notifications of folder and album contents
    static const QString UPDATING_DIRECTORY_CONTENTS;
    static const QString GET_DIRECTORY_CONTENTS_SUCCESS;
    // Failures end in FAILURE for directory contents and album content, but in FAULT for album
    // listing, creation and ordering, so the failure name cannot be guessed from the success name.
    static const QString GET_DIRECTORY_CONTENTS_FAILURE;
    static const QString GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS;
    static const QString GET_ALBUM_LISTING_SUCCESS;
    static const QString GET_ALBUM_LISTING_FAULT;
    static const QString GET_ALBUM_CONTENT_SUCCESS;
    static const QString GET_ALBUM_CONTENT_FAILURE;
    // Like the directory selection above, this has no failure name beside it to listen for.
    static const QString GET_ALBUM_SELECTION_CONTENTS_SUCCESS;
    static const QString CREATE_ALBUM_SUCCESS;
    static const QString CREATE_ALBUM_FAULT;
    static const QString ORDER_ALBUM_SUCCESS;
    static const QString ORDER_ALBUM_FAULT;
    // Notifications of the media-source proxy, which sends all of them
    static const QString MV_SEARCH_SUCCESS;
    static const QString MV_SEARCH_FAULT;
    static const QString GET_DIRECTORY_LAST_MODIFIED_SUCCESS;
    static const QString GET_DIRECTORY_LAST_MODIFIED_FAILURE;
    static const QString GET_ASSET_DETAILS_SUCCESS;
    static const QString GET_ASSET_DETAILS_FAULT;
    static const QString GET_FILE_SYSTEM_LAST_MODIFIED_SUCCESS;
    static const QString GET_FILE_SYSTEM_LAST_MODIFIED_FAILURE;
    static const QString GET_DIRECTORY_ANCESTOR_TREE_SUCCESS;
    static const QString GET_DIRECTORY_ANCESTOR_TREE_FAILURE;
    static const QString GET_MEDIA_SOURCES_SUCCESS;
    static const QString GET_MEDIA_SOURCES_FAULT;
    static const QString MEDIA_SOURCES_UPDATED;
    static const QString GET_ACTIVE_JOBS_SUCCESS;
    static const QString GET_ACTIVE_JOBS_FAULT;
    static const QString GET_TERMINATED_JOBS_SUCCESS;
    static const QString GET_TERMINATED_JOBS_FAULT;
    static const QString CANCEL_JOB_SUCCESS;
    static const QString CANCEL_JOB_FAULT;
    static const QString CLEAR_JOB_SUCCESS;
    static const QString CLEAR_JOB_FAULT;
    // Clearing all jobs has its own pair of outcomes, so a listener for CLEAR_JOB_SUCCESS alone
    // does not hear of it.
    static const QString CLEAR_ALL_JOBS_SUCCESS;
    static const QString CLEAR_ALL_JOBS_FAULT;
    static const QString GET_LOGS_SUCCESS;
    static const QString GET_LOGS_FAULT;
    static const QString GET_DISK_SPACE_WARNINGS_SUCCESS;
    static const QString GET_DISK_SPACE_WARNINGS_FAULT;
    // Notifications of the playback position
    static const QString SAVE_MEDIA_PLAYBACK_SESSION;
    static const QString SAVE_MEDIA_PLAYBACK_SESSION_SUCCESS;
    static const QString SAVE_MEDIA_PLAYBACK_SESSION_FAULT;
    static const QString RESET_MEDIA_PLAYBACK_SESSION;
    static const QString RESET_MEDIA_PLAYBACK_SESSION_SUCCESS;
    static const QString RESET_MEDIA_PLAYBACK_SESSION_FAULT;
    // Other shared constants
    static const QString BUNDLE_NAME;
    // The same value as the default flags of IModuleShell::showAlert, which repeats the number 4
    // instead of using this constant; change the two together.
    static constexpr quint32 ALERT_OK = 4;
    static const QString SHOW_ALL_DOCS;
    static const QString SHOW_PHOTOS;
    static const QString SHOW_MUSIC;
    static const QString SHOW_VIDEOS;
    static const QString SHOW_DOCUMENTS;
    static const QString SORT_NAME;
    static const QString SORT_USER_ORDERED;
    static const QString _BLANK;
    // IMediaPlayer announces its events as Qt signals, mediaLoaded and mediaPlayerError;
    // connecting to those needs neither this text nor the next.
    static const QString MEDIA_LOADED_EVENT;
    static const QString MEDIA_PLAYER_ERROR_EVENT;
    static const QString WINDOW_GLOW_FILTER_CSS_DEC;
    static const QString WINDOW_GLOW_FILTER_COLOR;
    static const QString WINDOW_GLOW_FILTER_ALFA;
    static const QString WINDOW_GLOW_FILTER_BLURX;
    static const QString WINDOW_GLOW_FILTER_BLURY;
    static const QString WINDOW_GLOW_FILTER_STRENGTH;
    static const QString SYSTEM_ALERT_ICON_STYLENAME;
    static const QString ERROR_ICON_STYLE;
    static const QString INFO_ICON_STYLE;
    static const QString CONFIRM_ICON_STYLE;
    static const QString ATTENTION_ICON_STYLE;
    static const QString GLOBAL_CSS_DECL;

    // Alert icons, read from ".SystemAlertIcons" when the shell state service is made.
    static QVariant ERROR_ICON;
    // Like its three neighbours this is writable and shared by the whole program: an assignment
    // changes the icon for every later reader. QVariant does no locking, so a write must not
    // overlap a read on another thread.
    static QVariant INFO_ICON;
    static QVariant CONFIRM_ICON;
    static QVariant ATTENTION_ICON;

    Constants() = delete;
};
