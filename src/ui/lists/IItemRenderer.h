#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// What a list asks of the renderers it creates, recycles and feeds: the item, its position
// and text, the flags the list sets, and whether the list lays the renderer out (a renderer
// parked for reuse is not included, and drops work meant for the item it showed).
class IItemRenderer
{
public:
    virtual ~IItemRenderer() = default;

    virtual QWidget *rendererWidget() = 0;

    virtual QVariant data() const = 0;
    virtual void setData(const QVariant &data) = 0;
    virtual int itemIndex() const = 0;
    virtual void setItemIndex(int index) = 0;
    virtual QString label() const = 0;
    virtual void setLabel(const QString &label) = 0;
    virtual bool selected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool showsCaret() const = 0;
    virtual void setShowsCaret(bool showsCaret) = 0;
    virtual bool dragging() const = 0;
    virtual void setDragging(bool dragging) = 0;
    virtual bool includeInLayout() const = 0;
    virtual void setIncludeInLayout(bool included) = 0;

    // Runs a pending properties pass now, so the next paint shows the item.
    virtual void validateNow() = 0;
};
