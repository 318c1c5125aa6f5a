#pragma once

#include "common/IPopUpManager.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The pop-up layer over the application window: pop-ups are child widgets of the window,
// drawn above its screens. While a modal pop-up is up, a dimming scrim lies beneath it and
// input to everything below it is dropped.
class PopUpManager : public QObject, public IPopUpManager
{
    Q_OBJECT

public:
    explicit PopUpManager(QWidget *window, QObject *parent = nullptr);
    ~PopUpManager() override;

    void addPopUp(QObject *popUp, QObject *parent, bool modal, const QString &childList) override;
    QObject *createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal, const QString &childList) override;
    void centerPopUp(QObject *popUp) override;
    void setGlow(QObject *popUp, const Glow &glow) override;
    void removePopUp(QObject *popUp) override;

    QList<QWidget *> popUps() const;
    // Puts the layers back over every other child of the window, in their order: a child
    // raised after them (the advertisement strip) goes beneath.
    void raiseLayers();
    bool isModal(const QWidget *popUp) const;
    QWidget *topModalPopUp() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layer
    {
        QPointer<QWidget> popUp;
        QPointer<QWidget> scrim; // modal pop-ups only
        bool centred = false;
    };

    Layer *find(const QWidget *popUp);
    const Layer *find(const QWidget *popUp) const;
    void forget(const QWidget *popUp);
    void updateInputGuard();
    void layoutLayers();

    QPointer<QWidget> m_window;
    QList<Layer> m_layers;
    bool m_guarding = false;
};
