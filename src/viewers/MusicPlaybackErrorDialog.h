#pragma once

#include "viewers/MusicMessageDialog.h"

// The song that was playing could not be played (its download failed).
class MusicPlaybackErrorDialog : public MusicMessageDialog
{
    Q_OBJECT

public:
    MusicPlaybackErrorDialog();
};
