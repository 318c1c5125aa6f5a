/*
 * Supplies fixed texts for a message dialog: an object name, a title key and a message key, handed
 * to MusicMessageDialog.
 */
#include "viewers/MusicPlaybackErrorDialog.h"

MusicPlaybackErrorDialog::MusicPlaybackErrorDialog()
    : MusicMessageDialog(QStringLiteral("musicPlaybackErrorDialog"),
                                        QStringLiteral("mobile.music.playbackError.title"),
                                                       QStringLiteral("mobile.music.playbackError.message"))
{
}
