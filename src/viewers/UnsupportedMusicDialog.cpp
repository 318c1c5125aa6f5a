/*
 * Supplies MusicMessageDialog with the object name, title key and message key for this case,
 * adding no behaviour.
 */
#include "viewers/UnsupportedMusicDialog.h"

UnsupportedMusicDialog::UnsupportedMusicDialog()
    : MusicMessageDialog(QStringLiteral("unsupportedMusicDialog"),
                                        QStringLiteral("mobile.music.unsupported.title"),
                                                       QStringLiteral("mobile.music.unsupported.message"))
{
}
