#pragma once

#include "ui/lists/OvList.h"

#include <memory>

class AudioVO;

// The music player's playlist, which takes the cover's place: a row per entry of the song list
// (MusicViewInnerClass0), the current song's row selected. Only the user's choice of a row
// (itemChosen) plays it; the screen moves the selection itself.
class MusicPlaylistView : public OvList
{
    Q_OBJECT

public:
    explicit MusicPlaylistView(QWidget *parent = nullptr);

    // Selects the row of the song list's entry `index` (none for -1 or an entry the list's
    // filter hides) and, while the playlist shows, scrolls it into view.
    void selectSong(int index);
    // The row that shows the song list's entry `index`; -1 when none.
    int rowOfSong(int index) const;
    // The song of a row; null for an empty slot or an entry that is no song.
    std::shared_ptr<AudioVO> songAtRow(int row) const;
};
