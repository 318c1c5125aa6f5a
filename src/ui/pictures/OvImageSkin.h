#pragma once

#include "ui/pictures/OvRange.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class OvImage;

// The skin of an image control, by state:
//   "uninitialized", "loading": background, picture, and the progress indicator above it;
//   "ready": background and picture;
//   "invalid": background, picture, and the broken-image picture above it;
//   "disabled": background and picture, all at half opacity.
// The background is drawn only while the host's style "backgroundColor" is set (0 is
// black), in that colour at "backgroundAlpha". The progress indicator exists only in the
// first two states and carries the host's asset; this skin gives it OvImageLoadingSkin.
class OvImageSkin : public QWidget
{
    Q_OBJECT

public:
    explicit OvImageSkin(OvImage *host);
    ~OvImageSkin() override;

    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);

    // Parts, for the host and for tests.
    OvRange *progressIndicator() const { return m_progressIndicator; }
    bool backgroundVisible() const;
    bool brokenImageVisible() const { return m_state == QLatin1String("invalid"); }
    double skinAlpha() const;

protected:
    // Makes the indicator's skin; OvImageAnimatedLoadingSkin gives it the spinner.
    virtual QWidget *createIndicatorSkin(OvRange *indicator);
    // Where the indicator sits inside the skin.
    virtual QRect indicatorGeometry() const;
    OvImage *host() const { return m_host; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateIndicator();

    OvImage *m_host;
    QString m_state;
    QPointer<OvRange> m_progressIndicator;
};
