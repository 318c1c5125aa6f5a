#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// The base of the kit's skins: a widget that declares its host's parts by object name, its
// states with their state groups, and what each state changes (applyState). With chrome
// colouring on, the chrome colour tints every element of the skin except the parts named by
// colorizeExclusions() and what lies inside them: a tinted element's background and button
// colours take the chrome colour's red, green and blue at the element's own opacity (its
// "chromeAlpha" property, 255 when unset). Excluded parts keep the palette they have.
class SkinBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    static inline const char *CHROME_ALPHA = "chromeAlpha";

    explicit SkinBase(QWidget *parent = nullptr);

    virtual QStringList states() const = 0;
    // The groups a state belongs to; none for a state the skin does not declare.
    virtual QStringList stateGroups(const QString &state) const;

    QString currentState() const { return m_currentState; }
    // A state the skin does not declare is refused and logged.
    void setCurrentState(const QString &state);

    // The colour the skin declares; the current state may override it (chromeColor()).
    QColor declaredChromeColor() const { return m_declaredChrome; }
    void setDeclaredChromeColor(const QColor &color);
    QColor chromeColor() const;
    bool isChromeColoringEnabled() const { return m_chromeColoring; }
    virtual QStringList colorizeExclusions() const { return {}; }

    // The element of that object name among the skin's descendants, or null.
    QWidget *part(const QString &name) const;

Q_SIGNALS:
    void currentStateChanged(const QString &state);

protected:
    // Makes the state's changes hold and undoes those of the state before.
    virtual void applyState(const QString &state) = 0;
    // Called once the skin has made its elements.
    void initializationComplete();
    // A chrome colour that the current state puts in place of the declared one; invalid: none.
    void setStateChromeColor(const QColor &color);
    // Tints the skin's elements again (after elements were added or the colour changed).
    void applyChrome();

private:
    void tint(QWidget *element, const QStringList &exclusions);
    void freeze(QWidget *part);

    QString m_currentState;
    QColor m_declaredChrome;
    QColor m_stateChrome;
    bool m_chromeColoring = false;
};
