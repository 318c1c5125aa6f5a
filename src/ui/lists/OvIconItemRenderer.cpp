/*
 * Draws a list item as an icon, a label over a message, and a decorator at the right edge. Setters
 * only store values and raise flags; commitProperties() then makes or removes the parts and fills
 * them from the item through functions or named fields. Measuring and layoutContents() share
 * measureParts(), and drawing uses the rectangles the last layout left. Icons that must be loaded
 * pass through assignIcon(), which can show a placeholder and hold the load back for the
 * "iconDelay" style.
 */
#include "ui/lists/OvIconItemRenderer.h"

#include "platform/Clock.h"
#include "platform/StyleManager.h"
#include "services/OvContentCache.h"
#include "ui/pictures/ApplicationContentCache.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/skins/OvPictures.h"

#include <QHash>
#include <QPainter>
#include <QTimer>
#include <QUrl>

namespace {
using AssetField = QVariant (*)(const AssetVO &);

// The asset fields a list may name, each with its getter; a name not in the table reads as an
// invalid variant. The table is built once, on first use.
const QHash<QString, AssetField> &assetFields()
{
    static const QHash<QString, AssetField> fields{
        {QStringLiteral("name"), [](const AssetVO &a) { return QVariant(a.name()); }},
         {QStringLiteral("type"), [](const AssetVO &a) { return QVariant(a.type()); }},
          {QStringLiteral("href"), [](const AssetVO &a) { return QVariant(a.href()); }},
           {QStringLiteral("path"), [](const AssetVO &a) { return QVariant(a.path()); }},
            {QStringLiteral("parentHref"), [](const AssetVO &a) { return QVariant(a.parentHref()); }},
             {QStringLiteral("lastModified"), [](const AssetVO &a) { return QVariant(a.lastModified()); }},
              {QStringLiteral("size"), [](const AssetVO &a) { return QVariant(a.size()); }},
               {QStringLiteral("mimeType"), [](const AssetVO &a) { return QVariant(a.mimeType()); }},
                {QStringLiteral("numberFiles"), [](const AssetVO &a) { return QVariant(a.numberFiles()); }},
                 {QStringLiteral("numberFolders"), [](const AssetVO &a) { return QVariant(a.numberFolders()); }},
                  {QStringLiteral("totalChildren"), [](const AssetVO &a) { return QVariant(a.totalChildren()); }},
                 };
    return fields;
}

// The first guess of the renderer's width, used to wrap the message for measuring until a layout
// supplies the real width.
int measuringWidthForDensity(int dpi)
{
    return dpi == 320 ? 640 : dpi == 240 ? 480 : 320;
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Negative positions arise when the content is taller than the renderer.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

// The declaration of one style class, as the message reads it.
class StyleClass : public OvStyleClient
{
public:
    explicit StyleClass(const QString &name) { setStyleName(name); }

protected:
    const QMetaObject *styleType() const override { return nullptr; }
};
} // namespace

OvIconItemRenderer::OvIconItemRenderer(QWidget *parent)
    : OvLabelItemRenderer(parent), m_messageMeasuringWidth(measuringWidthForDensity(applicationDPI()))
{
}

OvIconItemRenderer::~OvIconItemRenderer() = default;

QVariant OvIconItemRenderer::itemField(const QVariant &item, const QString &field)
{
    // An asset is answered from the table alone; an unknown field does not go on to the lookups
    // below.
    if (const AssetVO::Ptr asset = AssetIconFactory::toAsset(item)) {
        const auto getter = assetFields().constFind(field);
        return getter == assetFields().cend() ? QVariant() : (*getter)(*asset);
    }
    if (item.metaType() == QMetaType::fromType<QVariantMap>())
        return item.toMap().value(field);
    if (item.metaType() == QMetaType::fromType<QVariantHash>())
        return item.toHash().value(field);
    if (QObject *object = item.value<QObject *>())
        return object->property(field.toUtf8().constData());
    return {};
}

OvImageSource OvIconItemRenderer::toImageSource(const QVariant &value)
{
    // Types are compared exactly, because QVariant would convert between some of them: a QUrl
    // could also be read as a string, yet the two take different paths here. Anything else,
    // including a missing field, gives no picture.
    if (value.metaType() == QMetaType::fromType<OvImageSource>())
        return value.value<OvImageSource>();
    if (value.metaType() == QMetaType::fromType<QPixmap>())
        return value.value<QPixmap>();
    if (value.metaType() == QMetaType::fromType<QUrl>())
        return OvImageSource::request(value.toUrl().toString());
    if (value.metaType() == QMetaType::fromType<QString>())
        return OvImageSource::url(value.toString());
    return {};
}

// --- setters -----------------------------------------------------------------------------

void OvIconItemRenderer::setData(const QVariant &data)
{
    // Raised before the base stores the item, so that a pass following from the base call finds
    // them. All three are raised even for the same item, whose fields may have new values.
    m_labelDirty = m_messageDirty = m_iconDirty = true;
    OvLabelItemRenderer::setData(data);
}

void OvIconItemRenderer::setLabel(const QString &label)
{
    // Compared before the base call, which overwrites the old label.
    const bool changed = label != this->label();
    OvLabelItemRenderer::setLabel(label);
    if (!changed)
        return;
    m_labelDirty = true;
    invalidateProperties();
}

void OvIconItemRenderer::setLabelField(const QString &field)
{
    if (m_labelField == field)
        return;
    m_labelField = field;
    m_labelDirty = m_labelPartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setLabelFunction(TextFunction function)
{
    // Functions cannot be compared, so each call counts as a change and the label is worked out
    // again.
    m_labelFunction = std::move(function);
    m_labelDirty = m_labelPartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setMessageField(const QString &field)
{
    if (m_messageField == field)
        return;
    m_messageField = field;
    m_messageDirty = m_messagePartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setMessageFunction(TextFunction function)
{
    m_messageFunction = std::move(function);
    m_messageDirty = m_messagePartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setIconField(const QString &field)
{
    if (m_iconField == field)
        return;
    m_iconField = field;
    m_iconDirty = m_iconPartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setIconFunction(IconFunction function)
{
    m_iconFunction = std::move(function);
    m_iconDirty = m_iconPartChanged = true;
    invalidateProperties();
}

void OvIconItemRenderer::setIconPlaceholderFunction(PlaceholderFunction function)
{
    m_iconPlaceholderFunction = std::move(function);
    // With a placeholder function the display must not clear itself when a load begins, or the
    // placeholder would vanish before the picture arrives.
    if (m_iconDisplay)
        m_iconDisplay->setClearOnLoad(!m_iconPlaceholderFunction);
    m_iconDirty = true;
    invalidateProperties();
}

void OvIconItemRenderer::setIconWidth(double width)
{
    // NaN stands for the picture's natural width. It never equals itself, so it needs its own
    // test, or setting it again would cause a new layout each time.
    if (m_iconWidth == width || (std::isnan(m_iconWidth) && std::isnan(width)))
        return;
    m_iconWidth = width;
    updateGeometry();
    invalidateLayout();
}

void OvIconItemRenderer::setIconHeight(double height)
{
    if (m_iconHeight == height || (std::isnan(m_iconHeight) && std::isnan(height)))
        return;
    m_iconHeight = height;
    updateGeometry();
    invalidateLayout();
}

void OvIconItemRenderer::setIconFillMode(OvBitmapImage::FillMode mode)
{
    m_iconFillMode = mode;
    if (m_iconDisplay)
        m_iconDisplay->setFillMode(mode);
}

void OvIconItemRenderer::setIconScaleMode(OvBitmapImage::ScaleMode mode)
{
    m_iconScaleMode = mode;
    if (m_iconDisplay)
        m_iconDisplay->setScaleMode(mode);
}

IContentLoader *OvIconItemRenderer::iconContentLoader() const
{
    if (m_iconContentLoader)
        return m_iconContentLoader.data();
    // The application's shared cache stands in when no loader was set or the one set is gone.
    return &ApplicationContentCache::get();
}

void OvIconItemRenderer::setIconContentLoader(IContentLoader *loader)
{
    m_iconContentLoader = loader;
    if (m_iconDisplay)
        m_iconDisplay->setContentLoader(loader);
}

void OvIconItemRenderer::setDecorator(const OvImageSource &decorator)
{
    if (m_decorator == decorator)
        return;
    m_decorator = decorator;
    m_decoratorChanged = true;
    invalidateProperties();
}

// --- parts -------------------------------------------------------------------------------

OvBitmapImage *OvIconItemRenderer::makeBitmap()
{
    auto *bitmap = new OvBitmapImage(this);
    // With both icon sides fixed and no decorator, a new picture cannot move anything and a
    // repaint is enough. The decorator is shown at its natural size, so its presence calls for a
    // new layout.
    connect(bitmap, &OvBitmapImage::changed, this, [this] {
        // A picture of its own size changes the measurement.
        if (std::isnan(m_iconWidth) || std::isnan(m_iconHeight) || m_decoratorDisplay) {
            updateGeometry();
            invalidateLayout();
        }
        update();
    });
    return bitmap;
}

void OvIconItemRenderer::createIconDisplay()
{
    if (m_iconDisplay)
        return;
    m_iconDisplay = makeBitmap();
    // Applies what the setters stored while there was no display; they reach the display directly
    // only once it exists.
    m_iconDisplay->setContentLoader(m_iconContentLoader);
    m_iconDisplay->setFillMode(m_iconFillMode);
    m_iconDisplay->setScaleMode(m_iconScaleMode);
    m_iconDisplay->setClearOnLoad(!m_iconPlaceholderFunction);
    // A failed load without a placeholder shows this, never an empty box.
    m_iconDisplay->setFailurePicture(OvPictures::brokenImage());
}

void OvIconItemRenderer::destroyIconDisplay()
{
    // A pending source left behind would make assignIcon() skip the same picture on a display
    // created later.
    cancelPendingLoad();
    delete m_iconDisplay;
    m_iconDisplay = nullptr;
}

void OvIconItemRenderer::createDecoratorDisplay()
{
    if (m_decoratorDisplay)
        return;
    m_decoratorDisplay = makeBitmap();
    m_decoratorDisplay->setSource(m_decorator);
}

void OvIconItemRenderer::destroyDecoratorDisplay()
{
    delete m_decoratorDisplay;
    m_decoratorDisplay = nullptr;
}

void OvIconItemRenderer::createMessageDisplay()
{
    if (m_messageDisplay)
        return;
    m_messageDisplay = std::make_unique<OvTextField>(true);
    // styleChanged() does nothing for the message while it has no display, so a new one has to
    // fetch its styles itself.
    styleMessage();
}

void OvIconItemRenderer::destroyMessageDisplay()
{
    m_messageDisplay.reset();
}

void OvIconItemRenderer::styleMessage()
{
    if (!m_messageDisplay)
        return;
    // The style class names a declaration of its own; without one the renderer's styles.
    const QString name = textStyle(QStringLiteral("messageStyleName"));
    // The name is looked up as a class selector, so "note" needs a declaration for ".note".
    if (name.isEmpty() || !StyleManager::instance().hasSelector(u'.' + name))
        styleTextField(*m_messageDisplay, *this);
    else
        styleTextField(*m_messageDisplay, StyleClass(name));
}

void OvIconItemRenderer::styleChanged(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("messageStyleName"))
        styleMessage();
    OvLabelItemRenderer::styleChanged(name);
}

// --- properties pass ---------------------------------------------------------------------

QString OvIconItemRenderer::textFrom(const TextFunction &function, const std::optional<QString> &field) const
{
    // A function wins over a field; an unset or empty field gives an empty text.
    if (function)
        return function(data());
    if (field && !field->isEmpty())
        return itemField(data(), *field).toString();
    return QString();
}

// Parts are made or removed before their content is set, so a new part is filled in the same pass.
// The needs for a new measurement are collected and requested once at the end.
void OvIconItemRenderer::commitProperties()
{
    OvLabelItemRenderer::commitProperties();
    bool measure = false;
    if (m_decoratorChanged) {
        m_decoratorChanged = false;
        if (!m_decorator.isNone() && !m_decoratorDisplay)
            createDecoratorDisplay();
        else if (m_decorator.isNone() && m_decoratorDisplay)
            destroyDecoratorDisplay();
        if (m_decoratorDisplay)
            m_decoratorDisplay->setSource(m_decorator);
        measure = true;
    }
    if (m_iconPartChanged) {
        m_iconPartChanged = false;
        // The part exists as long as a function or a non-empty field could fill it, whatever the
        // present item holds.
        const bool wanted = m_iconFunction || (m_iconField && !m_iconField->isEmpty());
        if (wanted && !m_iconDisplay)
            createIconDisplay();
        else if (!wanted && m_iconDisplay)
            destroyIconDisplay();
        measure = true;
    }
    if (m_messagePartChanged) {
        m_messagePartChanged = false;
        const bool wanted = m_messageFunction || (m_messageField && !m_messageField->isEmpty());
        if (wanted && !m_messageDisplay)
            createMessageDisplay();
        else if (!wanted && m_messageDisplay)
            destroyMessageDisplay();
        measure = true;
    }
    // Requests no measurement itself: the display's changed signal does so when the picture
    // affects the size.
    if (m_iconDirty) {
        m_iconDirty = false;
        if (m_iconFunction)
            assignIcon(m_iconFunction(data()));
        else if (m_iconField && !m_iconField->isEmpty())
            assignIcon(toImageSource(itemField(data(), *m_iconField)));
    }
    if (m_messageDirty) {
        m_messageDirty = false;
        m_messageText = textFrom(m_messageFunction, m_messageField);
        if (m_messageDisplay)
            m_messageDisplay->setText(m_messageText);
        measure = true;
    }
    if (m_labelDirty || m_labelPartChanged) {
        m_labelDirty = m_labelPartChanged = false;
        const bool fromField = m_labelFunction || (m_labelField && !m_labelField->isEmpty());
        // The list's own label is used only while no label field was ever set. With no field, the
        // list's "Rock" is shown; with the field "name", the item's name; with an empty field, no
        // label at all, because an empty field counts as set.
        const bool fromList = !fromField && !label().isEmpty() && !m_labelField;
        if (fromField || fromList) {
            m_labelText = fromField ? textFrom(m_labelFunction, m_labelField) : label();
            // Called on every pass that shows a label, since an earlier item may have led to the
            // display being destroyed.
            createLabelDisplay();
            labelTextField()->setText(m_labelText);
        } else {
            m_labelText.clear();
            destroyLabelDisplay();
        }
        measure = true;
    }
    if (measure) {
        updateGeometry();
        invalidateLayout();
    }
}

// --- icon loading ------------------------------------------------------------------------

bool OvIconItemRenderer::heldInMemory(const OvImageSource &source) const
{
    const auto *cache = qobject_cast<const OvContentCache *>(iconContentLoader());
    if (!cache)
        return false;
    const std::optional<CacheEntryNode> entry = cache->getCacheEntry(source.contentSource());
    return entry && !entry->untrusted && entry->value && entry->value->isComplete();
}

void OvIconItemRenderer::cancelPendingLoad()
{
    m_pendingIconSource = OvImageSource();
    m_iconDelayDue = 0;
    if (m_delayTimer)
        m_delayTimer->stop();
}

void OvIconItemRenderer::assignIcon(const OvImageSource &source)
{
    if (!m_iconDisplay)
        return;
    const double delay = numberStyle(QStringLiteral("iconDelay"), 0);
    // A picture that needs no loading is shown at once, without placeholder or delay, and replaces
    // any load still waiting.
    if (!source.isExternal()) {
        cancelPendingLoad();
        m_iconDisplay->setSource(source);
        return;
    }
    // The same picture is already waiting. Returning keeps its timer running; restarting it on
    // each pass could put the load off again and again.
    if (source == m_pendingIconSource)
        return;
    cancelPendingLoad();
    QPixmap placeholder = m_iconPlaceholderFunction ? m_iconPlaceholderFunction(data()) : QPixmap();
    m_iconDisplay->setClearOnLoad(!m_iconPlaceholderFunction);
    // Without a placeholder this empties the display, so a recycled renderer does not show the
    // previous item's icon during the wait.
    m_iconDisplay->setSource(placeholder.isNull() ? OvImageSource() : OvImageSource(placeholder));
    if (delay > 0 && !heldInMemory(source)) {
        m_pendingIconSource = source;
        // Capped at one day, 86400000 ms, which fits an int; a larger style value might not.
        const int ms = int(std::min(delay, 24.0 * 3600 * 1000));
        // The due time is kept beside the timer so that checkIconDelay() can tell an early wake-up
        // from a real one.
        m_iconDelayDue = Clock::currentTimeMillis() + ms;
        if (!m_delayTimer) {
            m_delayTimer = new QTimer(this);
            m_delayTimer->setSingleShot(true);
            connect(m_delayTimer, &QTimer::timeout, this, &OvIconItemRenderer::checkIconDelay);
        }
        m_delayTimer->start(ms);
        return;
    }
    m_iconDisplay->setSource(source);
}

void OvIconItemRenderer::checkIconDelay()
{
    if (m_pendingIconSource.isNone())
        return;
    const qint64 now = Clock::currentTimeMillis();
    if (now < m_iconDelayDue) {
        // Woken early (or the clock was set back): wait for the rest, never longer than the delay.
        const double delay = numberStyle(QStringLiteral("iconDelay"), 0);
        // With a delay of 500 and 20 ms left, it waits 20. If the clock went back and 6500 ms seem
        // left, it waits 500. The inner maximum keeps the upper bound at 1 or more when the style
        // has since become 0, as std::clamp needs the bounds in order.
        m_delayTimer->start(int(std::clamp<qint64>(m_iconDelayDue - now, 1, qint64(std::max(delay, 1.0)))));
        return;
    }
    // Copied first, because cancelPendingLoad() empties the member.
    const OvImageSource source = m_pendingIconSource;
    cancelPendingLoad();
    // Parked for reuse: the item this was meant for is gone; the placeholder stays.
    if (!includeInLayout())
        return;
    if (m_iconDisplay)
        m_iconDisplay->setSource(source);
}

// --- measuring and layout ----------------------------------------------------------------

QSize OvIconItemRenderer::iconSize() const
{
    if (!m_iconDisplay)
        return QSize(0, 0);
    const QSize natural = m_iconDisplay->naturalSize();
    // Each side is decided on its own, so a fixed width can go with a natural height. Fractions
    // are cut off: 48.6 becomes 48.
    return QSize(std::isnan(m_iconWidth) ? natural.width() : int(m_iconWidth),
                 std::isnan(m_iconHeight) ? natural.height() : int(m_iconHeight));
}

OvIconItemRenderer::Measure OvIconItemRenderer::measureParts() const
{
    Measure m;
    // Label and message share one column and count as one part. Icon, text and decorator make 3
    // parts with 2 gaps: paddings of 5 and 5 with a gap of 10 give an hspace of 30.
    const int parts =
        (m_iconDisplay ? 1 : 0) + (m_decoratorDisplay ? 1 : 0) + (labelDisplay() || m_messageDisplay ? 1 : 0);
    m.hspace = padding(QStringLiteral("paddingLeft")) + padding(QStringLiteral("paddingRight"));
    if (parts > 0)
        m.hspace += int(numberStyle(QStringLiteral("horizontalGap"), 0)) * (parts - 1);
    m.labelCounts = labelDisplay() && !labelDisplay()->text().isEmpty();
    m.messageCounts = m_messageDisplay && !m_messageDisplay->text().isEmpty();
    // The gap is needed only between two texts that both show something.
    m.vgap = m.labelCounts && m.messageCounts ? int(numberStyle(QStringLiteral("verticalGap"), 0)) : 0;
    const QSize icon = iconSize();
    m.iconW = icon.width();
    m.iconH = icon.height();
    if (m_decoratorDisplay) {
        m.decoW = m_decoratorDisplay->naturalSize().width();
        m.decoH = m_decoratorDisplay->naturalSize().height();
    }
    return m;
}

int OvIconItemRenderer::heightOf(const Measure &m, const QSize &label, const QSize &message) const
{
    const int vspace = padding(QStringLiteral("paddingTop")) + padding(QStringLiteral("paddingBottom"));
    const int text = label.height() + message.height() + m.vgap;
    // The tallest column decides. An icon of 48 beside texts of 20 and 15 with a gap of 5 (40 in
    // all) and paddings of 4 and 4 gives 56, unless the minimum height is larger.
    return qMax(std::max({m.iconH, m.decoH, text}) + vspace, minimumHeight());
}

QSize OvIconItemRenderer::sizeHint() const
{
    const Measure m = measureParts();
    const QSize label = m.labelCounts ? labelDisplay()->preferredSize() : QSize(0, 0);
    QSize message(0, 0);
    // The message wraps, so its height depends on a width. The one used is that of the last
    // layout, or the density's guess before the first; at least 1 is passed even when the other
    // parts use up all the room.
    if (m.messageCounts)
        message = m_messageDisplay->preferredSize(qMax(1, m_messageMeasuringWidth - m.hspace - m.iconW - m.decoW));
    const int width = m.iconW + m.decoW + qMax(label.width(), message.width()) + m.hspace;
    return QSize(width, heightOf(m, label, message));
}

int OvIconItemRenderer::heightForWidth(int width) const
{
    // As the layout places the texts at that width: a column of 0 or less collapses them.
    const Measure m = measureParts();
    // What the other parts leave for the texts: a width of 320 with an hspace of 30, an icon of 48
    // and a decorator of 16 leaves 226.
    const int column = width - m.hspace - m.iconW - m.decoW;
    if (column <= 0)
        return heightOf(m, QSize(0, 0), QSize(0, 0));
    const QSize label = m.labelCounts ? labelDisplay()->preferredSize() : QSize(0, 0);
    const QSize message = m.messageCounts ? m_messageDisplay->preferredSize(column) : QSize(0, 0);
    return heightOf(m, label, message);
}

QSize OvIconItemRenderer::minimumSizeHint() const
{
    const Measure m = measureParts();
    const int vspace = padding(QStringLiteral("paddingTop")) + padding(QStringLiteral("paddingBottom"));
    // The texts may shrink to nothing, so only icon, decorator and spacing set the minimum width.
    return QSize(m.iconW + m.decoW + m.hspace, qMax(qMax(m.iconH, m.decoH) + vspace, minimumHeight()));
}

void OvIconItemRenderer::layoutContents(int width, int height)
{
    const Measure m = measureParts();
    const int left = padding(QStringLiteral("paddingLeft"));
    const int right = padding(QStringLiteral("paddingRight"));
    const int top = padding(QStringLiteral("paddingTop"));
    const int bottom = padding(QStringLiteral("paddingBottom"));
    const int gap = int(numberStyle(QStringLiteral("horizontalGap"), 0));
    const double factor = verticalAlignFactor();
    const int inner = height - top - bottom;

    // The factor shares out the spare height. With a height of 80, paddings of 4 and an icon of
    // 48, the inner height is 72 and the spare 24; a factor of 0.5 puts the icon at 4 + 12 = 16.
    m_iconRect = m_iconDisplay ? QRect(left, roundHalfUp(top + factor * (inner - m.iconH)), m.iconW, m.iconH) : QRect();
    // Held against the right edge and centred, whatever the vertical alignment of the rest.
    m_decoratorRect = m_decoratorDisplay
                          ? QRect(width - right - m.decoW, roundHalfUp(top + 0.5 * (inner - m.decoH)), m.decoW, m.decoH)
                          : QRect();

    const int column =
        width - left - right - m.iconW - m.decoW - (m_iconDisplay ? gap : 0) - (m_decoratorDisplay ? gap : 0);
    const int textX = left + (m_iconDisplay ? m.iconW + gap : 0);

    int labelHeight = 0;
    OvTextField *label = labelTextField();
    if (label && m.labelCounts)
        labelHeight = column > 0 ? label->preferredSize().height() : 0;
    int messageHeight = 0;
    if (m_messageDisplay && m.messageCounts && column > 0) {
        // The height that sizeHint() assumed, taken before the measuring width is replaced. If the
        // real column gives another height, the hint was wrong and the parent is asked to measure
        // again. The next layout at the same width finds both heights equal, so the requests come
        // to an end.
        const int before =
            m_messageDisplay->preferredSize(qMax(1, m_messageMeasuringWidth - m.hspace - m.iconW - m.decoW)).height();
        m_messageMeasuringWidth = width;
        messageHeight = m_messageDisplay->preferredSize(column).height();
        if (messageHeight != before)
            updateGeometry();
    }
    const int block = labelHeight + messageHeight + m.vgap;
    // Label, gap and message are aligned as one block, so they stay together; a block taller than
    // the inner height starts above the top padding unless the factor is 0.
    const int textY = roundHalfUp(top + factor * (inner - block));
    if (label) {
        // The geometry comes first, because the text is then cut to that width. A column below 0
        // is passed as 0, which hides the text.
        label->setGeometry(QRect(textX, textY, qMax(column, 0), labelHeight));
        label->truncateToFit();
    }
    if (m_messageDisplay)
        m_messageDisplay->setGeometry(QRect(textX, textY + labelHeight + m.vgap, qMax(column, 0), messageHeight));
}

void OvIconItemRenderer::drawContents(QPainter &painter)
{
    // Icons are scaled when their rectangle differs from the picture's own size, and smooth
    // scaling keeps them from looking jagged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_iconDisplay)
        m_iconDisplay->draw(painter, m_iconRect);
    if (m_decoratorDisplay)
        m_decoratorDisplay->draw(painter, m_decoratorRect);
    OvLabelItemRenderer::drawContents(painter);
    if (m_messageDisplay)
        m_messageDisplay->draw(painter);
}
