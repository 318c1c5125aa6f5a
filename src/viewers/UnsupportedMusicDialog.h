#pragma once

#include "viewers/MusicMessageDialog.h"

// The song's format is not one the player plays.
class UnsupportedMusicDialog : public MusicMessageDialog
{
    Q_OBJECT

public:
    UnsupportedMusicDialog();
};
