/*
 * Maps between entries of the song list and rows of the playlist: the two numberings agree until a
 * filter hides entries, and then the row has to be searched for.
 */
#include "viewers/MusicPlaylistView.h"

#include "model/AudioVO.h"
#include "viewers/MusicViewInnerClass0.h"

MusicPlaylistView::MusicPlaylistView(QWidget *parent) : OvList(parent)
{
    setObjectName(QStringLiteral("playlist"));
    setItemRenderer<MusicViewInnerClass0>();
    setRowHeight(MusicViewInnerClass0::ROW_HEIGHT);
}

int MusicPlaylistView::rowOfSong(int index) const
{
    const std::shared_ptr<ListCollectionView> &songs = model()->collection();
    if (!songs || index < 0)
        return -1;
    if (!songs->isFiltered())
        return index;
    // With a filter that leaves entries 2 and 5, entry 5 is found at row 1, while hidden entry 3
    // gives -1, which clears the selection.
    for (int row = 0; row < int(songs->length()); ++row) {
        if (songs->sourceIndexOf(row) == index)
            return row;
    }
    return -1;
}

void MusicPlaylistView::selectSong(int index)
{
    const int row = rowOfSong(index);
    setSelectedIndex(row);
    if (row >= 0 && !isHidden())
        ensureIndexIsVisible(row);
}

std::shared_ptr<AudioVO> MusicPlaylistView::songAtRow(int row) const
{
    return std::dynamic_pointer_cast<AudioVO>(model()->itemAt(row).value<AssetVO::Ptr>());
}
