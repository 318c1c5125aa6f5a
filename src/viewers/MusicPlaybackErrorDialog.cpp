/*
 * Tells the user that a song could not be played, through one dialog that is reused while it stays
 * on screen. The text is built first, from the player's first error and its count of failures in a
 * row; then a dialog on screen takes it, or a new one is made, remembered and opened.
 */
#include "viewers/MusicPlaybackErrorDialog.h"

#include "common/Constants.h"
#include "common/IMediaPlayer.h"
#include "platform/ResourceManager.h"
#include "viewers/MP3AudioPlayer.h"

#include <QLabel>
#include <QPointer>

namespace {
QPointer<MusicPlaybackErrorDialog> &shownDialog()
{
    // A QPointer turns null by itself when the dialog is destroyed, so shown() can test it without
    // touching a dead object.
    static QPointer<MusicPlaybackErrorDialog> dialog;
    return dialog;
}
} // namespace

MusicPlaybackErrorDialog::MusicPlaybackErrorDialog()
    : MusicMessageDialog(QStringLiteral("musicPlaybackErrorDialog"),
                                        QStringLiteral("mobile.music.playbackError.title"),
                                                       QStringLiteral("mobile.music.playbackError.message"))
{
}

MusicPlaybackErrorDialog *MusicPlaybackErrorDialog::shown()
{
    MusicPlaybackErrorDialog *dialog = shownDialog();
    return dialog && !dialog->isHidden() ? dialog : nullptr;
}

void MusicPlaybackErrorDialog::report(const IMediaPlayer &player)
{
    const MarvossErrors errors = player.playbackErrors();
    // With no recorded error, the connection error's number stands in.
    const QString code =
        QString::number(errors.isEmpty() ? MarvossError::MARVOSS_CONNECTION : errors.first().errorID());
    const int failed = player.failedSongsInARow();
    const bool stopped = failed >= MP3AudioPlayer::MAX_FAILED_SONGS_IN_A_ROW;
    const QString key = stopped ? QStringLiteral("mobile.music.playbackStopped.message")
                                : QStringLiteral("mobile.music.playbackError.message");
    const QString message = ResourceManager::instance().getString(
        Constants::BUNDLE_NAME, key, stopped ? QStringList{QString::number(failed), code} : QStringList{code});
    MusicPlaybackErrorDialog *dialog = shown();
    const bool opening = !dialog;
    if (opening)
        shownDialog() = dialog = new MusicPlaybackErrorDialog;
    dialog->messageLabel()->setText(message);
    dialog->adjustSize();
    if (opening)
        dialog->open();
}
