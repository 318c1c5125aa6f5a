#pragma once

#include "ui/lists/ItemRendererState.h"
#include "ui/lists/OvTextField.h"
#include "ui/skins/OvStyleClient.h"

#include <QWidget>

#include <memory>

// The lightweight renderer for long lists: no child widgets, one single-line text drawn
// straight into the renderer in the same pass that paints its background, paddings and
// vertical alignment from styles, and a minimum height by the density class (88 at 320,
// 66 at 240, 44 otherwise).
//
// Fill, first that applies: pressed with "downColor" set; selected: "selectionColor";
// hovered: "rollOverColor"; the caret: "selectionColor"; two or more
// "alternatingItemColors": the one of the item's index; else transparent. While selected
// or pressed a dark gradient lies over it (black at 0.2 at the top to 0.1 at the bottom).
class OvLabelItemRenderer : public QWidget, public ItemRendererState, public OvStyleClient
{
    Q_OBJECT

public:
    explicit OvLabelItemRenderer(QWidget *parent = nullptr);
    ~OvLabelItemRenderer() override;

    // IItemRenderer (QWidget has a member named data too)
    using ItemRendererState::data;
    QWidget *rendererWidget() override { return this; }
    void setData(const QVariant &data) override;
    void setItemIndex(int index) override;
    void setLabel(const QString &label) override;
    void validateNow() override;

    static int applicationDPI();
    static int minimumHeightForDensity(int dpi);

    // The text part, or null once removed.
    const OvTextField *labelDisplay() const { return m_labelDisplay.get(); }
    // The label's baseline; NaN without a parent or a label part.
    double baselinePosition() const;
    // The background's fill (alpha 0: transparent) and whether the gradient lies over it.
    QColor backgroundFill() const;
    bool showsOverlay() const { return selected() || down(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height the row needs at that width (lists give each row its own).
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Places the parts for a size (also run before painting after a change).
    virtual void layoutContents(int width, int height);

Q_SIGNALS:
    void dataChange();

protected:
    OvTextField *labelTextField() const { return m_labelDisplay.get(); }
    void createLabelDisplay();
    void destroyLabelDisplay();
    // Applies the renderer's text styles ("color", "fontSize", "fontWeight") to a field.
    void styleTextField(OvTextField &field, const OvStyleClient &styles) const;

    void flagChanged(Flag flag) override;
    void invalidateProperties();
    void invalidateLayout();
    virtual void commitProperties() {}
    virtual void drawBackground(QPainter &painter, int width, int height);
    // Draws what the renderer shows over its background.
    virtual void drawContents(QPainter &painter);

    int padding(const QString &style) const;
    // 0 for "top", 1 for "bottom", 0.5 for anything else.
    double verticalAlignFactor() const;

    const QMetaObject *styleType() const override { return metaObject(); }
    void styleChanged(const QString &name) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_propertiesPending = false;
    bool m_layoutPending = true;
    std::unique_ptr<OvTextField> m_labelDisplay;
};
