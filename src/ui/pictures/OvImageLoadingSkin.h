#pragma once

#include <QWidget>

class OvRange;

// The skin of an image's progress indicator that shows the loading icon of the loading
// asset's type (the photo's for any other type or no asset), fitted into the indicator. It
// follows the range's asset. The value is not drawn: it tells that a picture is on its way,
// not how much of it has come.
class OvImageLoadingSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 36;
    static constexpr int MIN_HEIGHT = 9;

    explicit OvImageLoadingSkin(OvRange *host);

    QPixmap picture() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OvRange *m_host;
};
