#pragma once

#include "ui/lists/OvIconItemRenderer.h"

// One result row of the search screen, the same row as a folder's contents show: the item's
// name, its message (a folder's counts, another file's type and size), and its 80 x 80
// thumbnail by the asset icon rule behind the loading picture of its type, all centred
// vertically across the list's width.
class SearchViewInnerClass0 : public OvIconItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 80;

    explicit SearchViewInnerClass0(QWidget *parent = nullptr);

    // "(<files> files, <folders> folders)" for a folder; "Type: <type>   Size: <size>" for any
    // other record; nothing for an item that is no record.
    static QString assetMessageFunction(const QVariant &item);
};
