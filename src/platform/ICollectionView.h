#pragma once

#include <QtGlobal>

// What list helpers need of a list that a screen binds to, filtered or not: its length, which
// of its slots are still empty (not loaded), and, for a filtered view, the list beneath it.
class ICollectionView
{
public:
    virtual ~ICollectionView() = default;

    virtual qsizetype length() const = 0;
    virtual bool isEmptyAt(qsizetype index) const = 0;
    // The unfiltered list beneath this view, or null when this view is not filtered.
    virtual const ICollectionView *source() const { return nullptr; }
    // For a filtered view: the index in source() of the first occurrence of the item at this
    // view's position, or -1 when the position is outside the view.
    virtual qsizetype sourceIndexOf(qsizetype viewIndex) const { return viewIndex; }
};
