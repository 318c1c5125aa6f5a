/*
 * Turns the status of a bitmap loader into a named skin state and hands that state, with the
 * loading progress, to a replaceable skin. The bitmap object holds the source, the status and the
 * byte counts; its signals lead to updateSkinState and updateProgressIndicator. The skin reads the
 * bitmap and the styles back from this control when it paints.
 */
#include "ui/pictures/OvImage.h"

#include "ui/pictures/OvImageAnimatedLoadingSkin.h"
#include "ui/pictures/OvImageSkin.h"

#include <QEvent>

// OvImageSkin compares states with literals of the same text, so a changed text here must be
// changed there too.
const QString OvImage::UNINITIALIZED = QStringLiteral("uninitialized");
const QString OvImage::LOADING = QStringLiteral("loading");
const QString OvImage::READY = QStringLiteral("ready");
const QString OvImage::INVALID = QStringLiteral("invalid");
const QString OvImage::DISABLED = QStringLiteral("disabled");

OvImage::OvImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("image"));
    m_imageDisplay = new OvBitmapImage(this);
    m_imageDisplay->setScaleMode(OvBitmapImage::ScaleMode::Letterbox);
    connect(m_imageDisplay, &OvBitmapImage::statusChanged, this, &OvImage::updateSkinState);
    connect(m_imageDisplay, &OvBitmapImage::ready, this, &OvImage::ready);
    connect(m_imageDisplay, &OvBitmapImage::progress, this, &OvImage::updateProgressIndicator);
    // This must come after m_imageDisplay is made, because the skin's constructor connects to it.
    setSkinClass(textStyle(QStringLiteral("skinClass")));
}

OvImage::~OvImage() = default;

void OvImage::setSkinClass(const QString &name)
{
    delete m_skin;
    if (name == QLatin1String("OvImageAnimatedLoadingSkin"))
        m_skin = new OvImageAnimatedLoadingSkin(this);
    else
        m_skin = new OvImageSkin(this);
    // The geometry comes before the state: setting the state may create the progress indicator,
    // which is placed by the skin's size.
    m_skin->setGeometry(rect());
    m_skin->setCurrentState(m_skinState);
    m_skin->show();
    updateProgressIndicator();
}

double OvImage::loadingProgress() const
{
    const qint64 total = m_imageDisplay->bytesTotal();
    if (total <= 0)
        return 0;
    // With 50 of 200 bytes loaded this gives 25; the bound holds the result at 100 if more bytes
    // arrive than were announced.
    return qBound(0.0, 100.0 * double(m_imageDisplay->bytesLoaded()) / double(total), 100.0);
}

void OvImage::updateProgressIndicator()
{
    if (OvRange *indicator = m_skin ? m_skin->progressIndicator() : nullptr)
        indicator->setValue(loadingProgress());
}

void OvImage::setSource(const OvImageSource &source)
{
    m_imageDisplay->setSource(source);
    updateSkinState();
}

void OvImage::setAsset(const AssetVO::Ptr &asset)
{
    if (m_asset == asset)
        return;
    m_asset = asset;
    Q_EMIT assetChanged();
}

void OvImage::updateSkinState()
{
    QString state;
    // Being disabled hides the loading status. Enabling the control again comes back here through
    // changeEvent and takes up whatever status the bitmap has by then.
    if (!isEnabled()) {
        state = DISABLED;
    } else {
        switch (m_imageDisplay->status()) {
        case OvBitmapImage::Status::Empty: state = UNINITIALIZED; break;
        case OvBitmapImage::Status::Loading: state = LOADING; break;
        case OvBitmapImage::Status::Ready: state = READY; break;
        case OvBitmapImage::Status::Failed: state = INVALID; break;
        }
    }
    if (state == m_skinState)
        return;
    m_skinState = state;
    if (m_skin)
        m_skin->setCurrentState(state);
    // Entering a waiting state may have just created an indicator with value 0, so it needs the
    // current progress now.
    updateProgressIndicator();
    Q_EMIT skinStateChanged();
}

QSize OvImage::sizeHint() const
{
    const QSize natural = naturalSize();
    return natural.isEmpty() ? QSize(36, 36) : natural;
}

void OvImage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateSkinState();
}

void OvImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_skin)
        m_skin->setGeometry(rect());
}

void OvImage::styleChanged(const QString &)
{
    if (m_skin)
        m_skin->update();
}
