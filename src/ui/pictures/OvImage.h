#pragma once

#include "model/AssetVO.h"
#include "ui/pictures/OvBitmapImage.h"
#include "ui/pictures/OvImageSkin.h"
#include "ui/skins/OvStyleClient.h"

#include <QPointer>
#include <QWidget>

// The image control: it shows a picture at hand or loads one from a URL (through its content
// loader, by default the application's content cache), carries the asset whose picture it
// shows, and moves through the skin states "uninitialized", "loading", "ready", "invalid"
// (a failed load, or no picture) and "disabled". Its skin, a child that fills it, draws the
// picture (`imageDisplay`) and, by state, a progress indicator or the broken-image picture.
//
// The skin class is OvImageSkin or OvImageAnimatedLoadingSkin, by the style "skinClass"
// unless setSkinClass chose one.
class OvImage : public QWidget, public OvStyleClient
{
    Q_OBJECT
    Q_PROPERTY(QString skinState READ skinState NOTIFY skinStateChanged)

public:
    static const QString UNINITIALIZED;
    static const QString LOADING;
    static const QString READY;
    static const QString INVALID;
    static const QString DISABLED;

    explicit OvImage(QWidget *parent = nullptr);
    ~OvImage() override;

    const OvImageSource &source() const { return m_imageDisplay->source(); }
    void setSource(const OvImageSource &source);
    const AssetVO::Ptr &asset() const { return m_asset; }
    void setAsset(const AssetVO::Ptr &asset);

    IContentLoader *contentLoader() const { return m_imageDisplay->contentLoader(); }
    void setContentLoader(IContentLoader *loader) { m_imageDisplay->setContentLoader(loader); }
    void setScaleMode(OvBitmapImage::ScaleMode mode) { m_imageDisplay->setScaleMode(mode); }
    void setFillMode(OvBitmapImage::FillMode mode) { m_imageDisplay->setFillMode(mode); }
    void setDecodeSize(const QSize &size) { m_imageDisplay->setDecodeSize(size); }
    // See OvBitmapImage::setGivesUpReplacedLoads.
    void setGivesUpReplacedLoads(bool giveUp) { m_imageDisplay->setGivesUpReplacedLoads(giveUp); }

    QString skinState() const { return m_skinState; }
    // How much of the picture has arrived while it loads, 0 to 100 (0 while its length is
    // not known): the value the control gives its progress indicator.
    double loadingProgress() const;
    // The picture's natural size; empty until it is ready.
    QSize naturalSize() const { return m_imageDisplay->naturalSize(); }
    OvBitmapImage *imageDisplay() const { return m_imageDisplay; }
    OvImageSkin *skin() const { return m_skin; }
    // "OvImageSkin" or "OvImageAnimatedLoadingSkin"; any other name takes OvImageSkin.
    void setSkinClass(const QString &name);

    QSize sizeHint() const override;

Q_SIGNALS:
    void skinStateChanged();
    void assetChanged();
    // The picture is ready and its natural size known.
    void ready();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    const QMetaObject *styleType() const override { return metaObject(); }
    void styleChanged(const QString &name) override;

private:
    void updateSkinState();
    void updateProgressIndicator();

    OvBitmapImage *m_imageDisplay;
    QPointer<OvImageSkin> m_skin;
    AssetVO::Ptr m_asset;
    QString m_skinState = UNINITIALIZED;
};
