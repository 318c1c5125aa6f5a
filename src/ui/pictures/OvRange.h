#pragma once

#include "model/AssetVO.h"

#include <QPointer>
#include <QWidget>

// A range control (a value between a minimum and a maximum) that also carries the asset
// whose picture is loading; the progress indicator inside the image skins. Its skin, a child
// that fills it, draws it.
class OvRange : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit OvRange(QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    double value() const { return m_value; }
    // Kept within the minimum and the maximum.
    void setValue(double value);

    const AssetVO::Ptr &asset() const { return m_asset; }
    void setAsset(const AssetVO::Ptr &asset);

    QWidget *skin() const { return m_skin; }
    // Takes the skin as its child.
    void setSkin(QWidget *skin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void valueChanged(double value);
    void assetChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
    AssetVO::Ptr m_asset;
    QPointer<QWidget> m_skin;
};
