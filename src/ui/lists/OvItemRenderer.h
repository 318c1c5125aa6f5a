#pragma once

#include "ui/lists/ItemRendererState.h"
#include "ui/skins/OvStyleClient.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// The container renderer of the lists: it holds the list item, lets a subclass lay out child
// controls of its own, keeps the flags that the list and the pointer set, picks a named
// visual state from them, and paints a state-coloured background behind its children.
//
// Fill, first that applies: pressed with "downColor" set; selected: "selectionColor";
// hovered: "rollOverColor"; two or more "alternatingItemColors": the one of the item's index;
// else transparent. The caret adds a 1-pixel "selectionColor" outline half a pixel inside
// the edges.
//
// A change of a flag marks the state for the next properties pass, which runs after the
// current event (or at validateNow()) and switches to getCurrentRendererState().
class OvItemRenderer : public QWidget, public ItemRendererState, public OvStyleClient
{
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    explicit OvItemRenderer(QWidget *parent = nullptr);
    ~OvItemRenderer() override;

    // IItemRenderer (QWidget has a member named data too)
    using ItemRendererState::data;
    QWidget *rendererWidget() override { return this; }
    void setData(const QVariant &data) override;
    void setItemIndex(int index) override;
    void setLabel(const QString &label) override;
    void validateNow() override;

    bool autoDrawBackground() const { return m_autoDrawBackground; }
    void setAutoDrawBackground(bool on);

    // The visual states the renderer declares; none by default, so the state stays "".
    QStringList declaredStates() const { return m_declaredStates; }
    void setDeclaredStates(const QStringList &states);
    QString currentState() const { return m_currentState; }
    // The first state of the table whose condition holds and that is declared; the current
    // state when none is.
    virtual QString getCurrentRendererState() const;
    void invalidateRendererState();

    // The label's baseline in this renderer's coordinates, or -1 without a label part.
    int baselinePosition() const;
    // The background's fill (alpha 0: transparent), as drawBackground paints it.
    QColor backgroundFill() const;

Q_SIGNALS:
    void itemIndexChanged();
    void labelChanged();
    void dataChange();
    void currentStateChanged();

protected:
    // The optional text part that a subclass declares; the label is copied into it.
    QLabel *labelDisplay() const { return m_labelDisplay; }
    void setLabelDisplay(QLabel *label);
    void flagChanged(Flag flag) override;

    void invalidateProperties();
    virtual void commitProperties();
    virtual void drawBackground(QPainter &painter);

    const QMetaObject *styleType() const override { return metaObject(); }
    void styleChanged(const QString &name) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_autoDrawBackground = true;
    QPointer<QLabel> m_labelDisplay;
    QStringList m_declaredStates;
    QString m_currentState;
    // The state is dirty from construction, so that the first pass picks one.
    bool m_stateDirty = true;
    bool m_propertiesPending = false;
};
