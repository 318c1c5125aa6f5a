#pragma once

#include "ui/lists/IItemRenderer.h"

#include <QColor>
#include <QString>
#include <QVariant>

class OvPointerStateDetector;
class OvStyleClient;
class QWidget;

// What both renderer bases keep for their list: the item, its index and text, and the flags that
// the list and the pointer set. A flag that changes calls flagChanged, where each base decides
// what it redraws; the item, index and text are each base's own to set (setData, setItemIndex,
// setLabel), through the store members.
class ItemRendererState : public IItemRenderer
{
public:
    enum class Flag { Selected, ShowsCaret, Dragging, Down, Hovered };

    ItemRendererState() = default;
    ~ItemRendererState() override;
    ItemRendererState(const ItemRendererState &) = delete;
    ItemRendererState &operator=(const ItemRendererState &) = delete;

    QVariant data() const override { return m_data; }
    int itemIndex() const override { return m_itemIndex; }
    QString label() const override { return m_label; }
    bool selected() const override { return m_selected; }
    void setSelected(bool selected) override { setFlag(m_selected, selected, Flag::Selected); }
    bool showsCaret() const override { return m_showsCaret; }
    void setShowsCaret(bool showsCaret) override { setFlag(m_showsCaret, showsCaret, Flag::ShowsCaret); }
    bool dragging() const override { return m_dragging; }
    void setDragging(bool dragging) override { setFlag(m_dragging, dragging, Flag::Dragging); }
    bool includeInLayout() const override { return m_includeInLayout; }
    void setIncludeInLayout(bool included) override { m_includeInLayout = included; }

    bool down() const { return m_down; }
    bool hovered() const { return m_hovered; }

protected:
    // From now on the pointer on the renderer's widget sets the flags: pressed is down, over or
    // pressed is hovered. The detector goes before the widget does, so that the widget's own
    // end (which hides it) reports to nobody.
    void watchPointer(QWidget *renderer);
    void setDown(bool down) { setFlag(m_down, down, Flag::Down); }
    void setHovered(bool hovered) { setFlag(m_hovered, hovered, Flag::Hovered); }
    virtual void flagChanged(Flag flag) = 0;

    // The background fill both bases share, read from the renderer's styles, first that applies:
    // pressed with "downColor" set; selected: "selectionColor"; hovered: "rollOverColor"; with
    // caretFills the caret: "selectionColor"; two or more "alternatingItemColors": the one of
    // the item's index; else transparent.
    QColor stateFill(const OvStyleClient &styles, bool caretFills) const;

    void storeData(const QVariant &data) { m_data = data; }
    // False when nothing changed.
    bool storeItemIndex(int index);
    bool storeLabel(const QString &label);

private:
    void setFlag(bool &field, bool value, Flag flag);

    QVariant m_data;
    int m_itemIndex = -1;
    QString m_label;
    bool m_selected = false;
    bool m_showsCaret = false;
    bool m_dragging = false;
    bool m_down = false;
    bool m_hovered = false;
    bool m_includeInLayout = true;
    OvPointerStateDetector *m_pointer = nullptr;
};
