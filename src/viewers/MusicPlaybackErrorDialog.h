#pragma once

#include "viewers/MusicMessageDialog.h"

class IMediaPlayer;

// The song that was playing could not be played (its download failed), or playback stopped
// after several songs in a row failed.
class MusicPlaybackErrorDialog : public MusicMessageDialog
{
    Q_OBJECT

public:
    MusicPlaybackErrorDialog();

    // Says why the player's song failed, in the one dialog of its kind: one that is open
    // already takes the newer text, so a list of failing songs never stacks dialogs.
    static void report(const IMediaPlayer &player);
    // The dialog on screen, or null.
    static MusicPlaybackErrorDialog *shown();
};
