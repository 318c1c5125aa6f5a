#pragma once

#include "ui/frame/OvView.h"

#include <QPointer>
#include <QString>

class OvImage;
class OvURLLoader;
class QLabel;

// A diagnostic screen without a mediator: at each activation it deletes its stored test
// picture, downloads the picture of the settings' "imageCacheTestURL" afresh, stores it as a
// file in the application-storage folder and shows it from that file. With the setting empty
// (the default) nothing is fetched and the image stays empty; a failed download or write
// leaves it empty too, without a message. Back returns to the screen before, and the
// now-playing cover to the music player, as on the other screens.
class ImageCacheView : public OvView
{
    Q_OBJECT

public:
    static inline const QString TITLE = QStringLiteral("Image Cache Viewer");
    static inline const QString TEST_FILE_NAME = QStringLiteral("imageCacheTest.img");

    Q_INVOKABLE explicit ImageCacheView(QWidget *parent = nullptr);

    // The stored picture's file in the application-storage folder.
    QString myFile() const { return m_myFile; }
    OvImage *cachedImage() const { return m_cachedImage; }
    // Whether a download of this activation is still awaited.
    bool isDownloading() const { return !m_loader.isNull(); }

Q_SIGNALS:
    // The picture was stored and is shown (tests wait for it).
    void pictureStored();

protected:
    void onViewActivate() override;
    void onViewDeactivate() override;
    void onBackClick() override;
    void onNowPlayingClick() override;

private:
    void startTest();
    void onDownloaded();

    QString m_myFile;
    QPointer<OvURLLoader> m_loader;
    OvImage *m_cachedImage;
    QLabel *m_label;
};
