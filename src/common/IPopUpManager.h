#pragma once

#include <QString>
#include <QtGlobal>

class QMetaObject;
class QObject;

// The pop-up layer as the shell state service sees it. The widget kit implements it over the
// application window; the shell keeps only which modal pop-up is up and the glow values.
class IPopUpManager
{
public:
    // The outline every pop-up gets: colour (0xRRGGBB), opacity (NaN: unset), blurs, strength.
    struct Glow
    {
        quint32 color = 0;
        double alpha = 0;
        qint32 blurX = 0;
        qint32 blurY = 0;
        qint32 strength = 0;
    };

    virtual ~IPopUpManager() = default;

    // Shows the pop-up over the parent's window; a modal one blocks input to what lies below.
    virtual void addPopUp(QObject *popUp, QObject *parent, bool modal, const QString &childList) = 0;
    // Makes a pop-up of that class over the parent; null when the class is not a pop-up kind.
    virtual QObject *createPopUp(QObject *parent, const QMetaObject *popUpClass, bool modal,
                                 const QString &childList) = 0;
    virtual void centerPopUp(QObject *popUp) = 0;
    virtual void setGlow(QObject *popUp, const Glow &glow) = 0;
    // Takes the pop-up off the layer; nothing when it is not on it.
    virtual void removePopUp(QObject *popUp) = 0;
};
