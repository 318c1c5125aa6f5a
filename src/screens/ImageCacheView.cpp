#include "screens/ImageCacheView.h"

#include "common/Constants.h"
#include "platform/Facade.h"
#include "platform/ResourceManager.h"
#include "services/DatabaseHelper.h"
#include "services/HttpByteFetcher.h"
#include "services/OvURLLoader.h"
#include "shell/ApplicationFacade.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/OvViewMediator.h"
#include "ui/pictures/OvImage.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>

// With this threshold the debug and warning lines below stay silent unless logging rules switch
// them on.
Q_LOGGING_CATEGORY(lcImageCacheView, "clients.mobile.common.view.components.ImageCacheView", QtCriticalMsg)

ImageCacheView::ImageCacheView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("imageCacheView"));
    setBackButtonVisible(true);
    setEnableTitleNavigation(false);
    setEnableAds(false);
    setTitle(TITLE);

    m_label = new QLabel(ResourceManager::instance().getString(
        Constants::BUNDLE_NAME, QStringLiteral("mobile.imageCache.label")), contentArea());
    m_label->setObjectName(QStringLiteral("imageCacheLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);

    m_cachedImage = new OvImage(contentArea());
    m_cachedImage->setObjectName(QStringLiteral("cachedImage"));
    m_cachedImage->setFillMode(OvBitmapImage::FillMode::Scale);
    m_cachedImage->setScaleMode(OvBitmapImage::ScaleMode::Letterbox);
    // Takes no room until a picture arrives and onDownloaded gives the widget its size.
    m_cachedImage->setFixedSize(0, 0);

    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(16);
    column->addWidget(m_label);
    column->addWidget(m_cachedImage, 0, Qt::AlignCenter);
    column->addStretch(1);
}

void ImageCacheView::onViewActivate()
{
    // Read before the base class runs, so that a second activation of an already active screen
    // does not start another download.
    const bool wasActive = isActive();
    OvView::onViewActivate();
    if (!wasActive)
        startTest();
}

// The QPointer turns null when its object is deleted, so isDownloading() is false afterwards; with
// no download under way, deleting null does nothing.
void ImageCacheView::onViewDeactivate()
{
    // A download still under way is no longer awaited.
    delete m_loader.data();
    OvView::onViewDeactivate();
}

void ImageCacheView::onBackClick()
{
    // No mediator hears the screen: back asks the application to pop it.
    if (Facade *bus = Facade::existingInstance(Orvelle::NAME))
        bus->sendNotification(ApplicationFacade::POP_VIEW);
}

void ImageCacheView::onNowPlayingClick()
{
    if (Facade *bus = Facade::existingInstance(Orvelle::NAME))
        bus->sendNotification(ApplicationFacade::PUSH_VIEW, OvViewMediator::musicPlayerView());
}

void ImageCacheView::startTest()
{
    delete m_loader.data();
    m_myFile = QDir(DatabaseHelper::storageDirectory()).filePath(TEST_FILE_NAME);
    // Every visit downloads again: a picture stored before never serves this one.
    if (QFile::exists(m_myFile) && !QFile::remove(m_myFile))
        qCWarning(lcImageCacheView) << "the stored test picture could not be deleted";

    const Orvelle *app = Orvelle::instance();
    const QString address = app ? app->getImageCacheTestURL().trimmed() : QString();
    if (address.isEmpty()) {
        qCDebug(lcImageCacheView) << "no test picture address set; nothing fetched";
        return;
    }
    if (!address.startsWith(u"http://", Qt::CaseInsensitive) && !address.startsWith(u"https://", Qt::CaseInsensitive)) {
        qCWarning(lcImageCacheView) << "the test picture address is no web address; nothing fetched";
        return;
    }
    m_loader = new OvURLLoader(HttpByteFetcher::shared(), this);
    // Both signals are connected before load(), so an outcome reported during that call is not
    // missed.
    connect(m_loader, &OvURLLoader::completed, this, &ImageCacheView::onDownloaded);
    connect(m_loader, &OvURLLoader::ioError, this, [this] {
        qCDebug(lcImageCacheView) << "the test picture did not download";
        if (m_loader) {
            // Deleted later, because the loader is still emitting the signal that runs this code.
            m_loader->deleteLater();
            m_loader.clear();
        }
    });
    m_loader->load(address);
}

void ImageCacheView::onDownloaded()
{
    OvURLLoader *loader = m_loader;
    if (!loader)
        return;
    const QByteArray bytes = loader->takeData();
    loader->deleteLater();
    m_loader.clear();

    QDir().mkpath(QFileInfo(m_myFile).absolutePath());
    QFile file(m_myFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        qCWarning(lcImageCacheView) << "the test picture could not be stored";
        return;
    }
    // Closing writes out the buffered bytes; the reader opens the file by name and could otherwise
    // see only part of it.
    file.close();
    // Shown from the stored file, not from the downloaded bytes.
    QImageReader reader(m_myFile);
    const QImage picture = reader.read();
    // At its own size, smaller only where the screen is narrower.
    const QSize room = contentArea()->contentsRect().size() - QSize(32, 32);
    // In a room of 400 by 600 a picture of 800 by 600 shrinks to 400 by 300, and one of 200 by 100
    // keeps its size. A file that does not decode gives 0 by 0, and pictureStored is emitted all
    // the same.
    QSize shown = picture.size();
    if (!room.isEmpty() && (shown.width() > room.width() || shown.height() > room.height()))
        shown.scale(room, Qt::KeepAspectRatio);
    m_cachedImage->setFixedSize(shown);
    m_cachedImage->setSource(QPixmap::fromImage(picture));
    Q_EMIT pictureStored();
}
