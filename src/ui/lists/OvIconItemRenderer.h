#pragma once

#include "ui/lists/OvLabelItemRenderer.h"
#include "ui/pictures/OvBitmapImage.h"
#include "ui/pictures/OvImageSource.h"

#include <QPixmap>
#include <QPointer>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QTimer;

// The row and tile renderer of the asset lists: an icon at the left, a single-line label and
// a word-wrapped message below it in the space to the right, and an optional decorator at
// the right edge. Each part comes from the item through a function or a field; a function
// wins over a field.
//
// An external icon (a URL) loads through iconContentLoader, by default the application's
// content cache, behind the item's placeholder. With the style "iconDelay" above 0 the URL
// follows the placeholder only after that many milliseconds, unless the content cache
// already holds the finished picture: a new URL within the delay restarts it and the first
// URL is never asked for, the same URL lets it run on, and a renderer that is out of its
// list's layout when the delay ends drops the URL and keeps the placeholder.
//
// Styles besides the base's: "iconDelay", "messageStyleName" (the style class of the
// message), "horizontalGap" (between icon, texts and decorator) and "verticalGap" (between
// label and message, when both have text).
class OvIconItemRenderer : public OvLabelItemRenderer
{
    Q_OBJECT

public:
    using TextFunction = std::function<QString(const QVariant &item)>;
    using IconFunction = std::function<OvImageSource(const QVariant &item)>;
    using PlaceholderFunction = std::function<QPixmap(const QVariant &item)>;

    explicit OvIconItemRenderer(QWidget *parent = nullptr);
    ~OvIconItemRenderer() override;

    void setData(const QVariant &data) override;
    void setLabel(const QString &label) override;

    // Never set: the list's text is shown; the empty text removes the label.
    std::optional<QString> labelField() const { return m_labelField; }
    void setLabelField(const QString &field);
    void setLabelFunction(TextFunction function);
    std::optional<QString> messageField() const { return m_messageField; }
    void setMessageField(const QString &field);
    void setMessageFunction(TextFunction function);
    std::optional<QString> iconField() const { return m_iconField; }
    void setIconField(const QString &field);
    void setIconFunction(IconFunction function);
    void setIconPlaceholderFunction(PlaceholderFunction function);

    // NaN: the picture's own size.
    double iconWidth() const { return m_iconWidth; }
    void setIconWidth(double width);
    double iconHeight() const { return m_iconHeight; }
    void setIconHeight(double height);
    OvBitmapImage::FillMode iconFillMode() const { return m_iconFillMode; }
    void setIconFillMode(OvBitmapImage::FillMode mode);
    OvBitmapImage::ScaleMode iconScaleMode() const { return m_iconScaleMode; }
    void setIconScaleMode(OvBitmapImage::ScaleMode mode);
    // Null: the application's content cache.
    IContentLoader *iconContentLoader() const;
    void setIconContentLoader(IContentLoader *loader);
    const OvImageSource &decorator() const { return m_decorator; }
    void setDecorator(const OvImageSource &decorator);

    QString labelText() const { return m_labelText; }
    QString messageText() const { return m_messageText; }
    // The width the message is measured at: the last width it was laid out in, at first
    // 640, 480 or 320 by density class.
    int messageMeasuringWidth() const { return m_messageMeasuringWidth; }

    // Parts; null while absent.
    const OvBitmapImage *iconDisplay() const { return m_iconDisplay; }
    const OvBitmapImage *decoratorDisplay() const { return m_decoratorDisplay; }
    const OvTextField *messageDisplay() const { return m_messageDisplay.get(); }
    QRect iconGeometry() const { return m_iconRect; }
    QRect decoratorGeometry() const { return m_decoratorRect; }
    // The external source waiting for the delay, and when the delay ends (clock time).
    const OvImageSource &pendingIconSource() const { return m_pendingIconSource; }
    qint64 iconDelayDue() const { return m_iconDelayDue; }
    // What the delay timer runs; public so that tests drive it with the clock.
    void checkIconDelay();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // With the message wrapped in the text column that width leaves.
    int heightForWidth(int width) const override;
    void layoutContents(int width, int height) override;

    // The item's property of that name, or an invalid value when it has none.
    static QVariant itemField(const QVariant &item, const QString &field);
    static OvImageSource toImageSource(const QVariant &value);

protected:
    void commitProperties() override;
    virtual void createIconDisplay();
    virtual void destroyIconDisplay();
    virtual void createMessageDisplay();
    virtual void destroyMessageDisplay();
    virtual void createDecoratorDisplay();
    virtual void destroyDecoratorDisplay();
    void drawContents(QPainter &painter) override;
    void styleChanged(const QString &name) override;

private:
    struct Measure
    {
        int hspace = 0, vgap = 0, iconW = 0, iconH = 0, decoW = 0, decoH = 0;
        bool labelCounts = false, messageCounts = false;
    };
    Measure measureParts() const;
    // The row's height for the label's and the message's sizes.
    int heightOf(const Measure &m, const QSize &label, const QSize &message) const;
    QSize iconSize() const;
    void assignIcon(const OvImageSource &source);
    void cancelPendingLoad();
    bool heldInMemory(const OvImageSource &source) const;
    QString textFrom(const TextFunction &function, const std::optional<QString> &field) const;
    void styleMessage();
    OvBitmapImage *makeBitmap();

    std::optional<QString> m_labelField;
    TextFunction m_labelFunction;
    std::optional<QString> m_messageField;
    TextFunction m_messageFunction;
    std::optional<QString> m_iconField;
    IconFunction m_iconFunction;
    PlaceholderFunction m_iconPlaceholderFunction;
    double m_iconWidth = std::numeric_limits<double>::quiet_NaN();
    double m_iconHeight = std::numeric_limits<double>::quiet_NaN();
    OvBitmapImage::FillMode m_iconFillMode = OvBitmapImage::FillMode::Scale;
    OvBitmapImage::ScaleMode m_iconScaleMode = OvBitmapImage::ScaleMode::Stretch;
    QPointer<IContentLoader> m_iconContentLoader;
    OvImageSource m_decorator;

    QString m_labelText;
    QString m_messageText;
    int m_messageMeasuringWidth;

    OvBitmapImage *m_iconDisplay = nullptr;
    OvBitmapImage *m_decoratorDisplay = nullptr;
    std::unique_ptr<OvTextField> m_messageDisplay;
    QRect m_iconRect;
    QRect m_decoratorRect;

    OvImageSource m_pendingIconSource;
    qint64 m_iconDelayDue = 0;
    QTimer *m_delayTimer = nullptr;

    bool m_labelDirty = false;
    bool m_messageDirty = false;
    bool m_iconDirty = false;
    bool m_labelPartChanged = false;
    bool m_messagePartChanged = false;
    bool m_iconPartChanged = false;
    bool m_decoratorChanged = false;
};
