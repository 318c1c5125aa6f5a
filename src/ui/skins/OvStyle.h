#pragma once

#include <QColor>
#include <QProxyStyle>

class QAbstractButton;
class QLabel;

// The kit's look of the platform's controls, over Fusion, for the whole application:
//
// - Scroll bars are thin pills: always 8 x 40 (vertical) or 40 x 8 (horizontal) as their
//   size hint, whatever list holds them, without arrow buttons. The track fills the whole bar
//   in white at alpha 0.05; the thumb lies over it in the style "selectionColor" of
//   "OvVScrollBarThumbSkin" or "OvHScrollBarThumbSkin" (the global one, else the palette's
//   highlight), read at every paint. Both are rounded by 4, so an 8-pixel bar ends in half
//   circles.
// - A button given the button skin (setButtonSkin) is a square of at least 80 x 80 with its
//   icon above its label, a frame over it in every state, and a dark overlay below that
//   frame while it is down. A disabled one is drawn like an enabled one.
// - A form item's label (a label in the label column of a QFormLayout) drops the font weight
//   and text colour that the platform gives labels, so that the style sheet and its container
//   decide them like any other text.
//
// The application's style sheet (Qt's) lies over it: a control that a style sheet rule
// styles is drawn by that rule, so the kit's sheets leave scroll bars and skinned buttons
// to this style.
class OvStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int SCROLL_BAR_THICKNESS = 8;
    static constexpr int SCROLL_BAR_LENGTH = 40;
    static constexpr int CORNER_RADIUS = 4;
    static constexpr int BUTTON_MINIMUM_SIZE = 80;
    static constexpr double TRACK_ALPHA = 0.05;
    static inline const char *BUTTON_SKIN = "ovButtonSkin";
    static inline const QString V_THUMB_SELECTOR = QStringLiteral("OvVScrollBarThumbSkin");
    static inline const QString H_THUMB_SELECTOR = QStringLiteral("OvHScrollBarThumbSkin");

    OvStyle();

    // Makes the style the application's unless it already is; the application owns it.
    static void installForApplication();
    static bool isInstalled();

    // Gives a button the button skin (tool buttons also lay their label under the icon).
    static void setButtonSkin(QAbstractButton *button);
    static bool hasButtonSkin(const QWidget *widget);
    static QColor trackColor();
    static QColor thumbColor(Qt::Orientation orientation);
    // The overlay of a pressed skinned button, and the frame over every skinned button.
    static QColor pressedOverlayColor();
    static QColor buttonFrameColor();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    // Whether the label stands in the label column of a form layout of its parent.
    static bool isFormItemLabel(const QLabel *label);

private:
    void drawScrollBar(const QStyleOptionComplex *option, QPainter *painter) const;
    void drawSkinnedButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
};
