#pragma once

#include "ui/lists/OvIconItemRenderer.h"

class UserAlbumVO;

// One owner row of the album owners screen: an 80 x 80 picture (the family for the owner of
// all albums, a person for any other) and the owner with the number of their albums. The
// pictures are the renderer's own; nothing is loaded.
class AlbumSourcesViewInnerClass0 : public OvIconItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 80;

    explicit AlbumSourcesViewInnerClass0(QWidget *parent = nullptr);

    // owner + " (" + number of albums + ")".
    static QString getSourceLabel(const UserAlbumVO &source);
    // familyIcon when the owner text is the all-albums title, else userIcon.
    static QPixmap getSourceIcon(const UserAlbumVO &source);
    static QPixmap familyIcon();
    static QPixmap userIcon();
};
