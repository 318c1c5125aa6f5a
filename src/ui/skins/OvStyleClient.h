#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>

#include <optional>

// How the kit's controls read named styles of the application's style sheet. A style is
// looked up, first hit wins: on the control itself (setStyleValue), in the style class
// "." + styleName, under the type selectors of the control's classes from the most derived
// up, then in the global declaration. A style that none of them sets reads as no value.
class OvStyleClient
{
public:
    OvStyleClient() = default;
    virtual ~OvStyleClient() = default;

    std::optional<QVariant> getStyle(const QString &name) const;
    // Sets (an invalid value: clears) the style on this control and calls styleChanged.
    void setStyleValue(const QString &name, const QVariant &value);
    QString styleName() const { return m_styleName; }
    void setStyleName(const QString &name);

    // Readings of a style as a number, a colour or a list of colours. A number that is no
    // colour text reads as the colour 0xRRGGBB (0 is black).
    std::optional<double> numberStyle(const QString &name) const;
    double numberStyle(const QString &name, double fallback) const;
    std::optional<QColor> colorStyle(const QString &name) const;
    // One colour counts as a list of one; colour names and texts are turned into colours.
    QList<QColor> colorListStyle(const QString &name) const;
    QString textStyle(const QString &name) const;

    static std::optional<QColor> toColor(const QVariant &value);

protected:
    // The control's class, whose class chain names the type selectors.
    virtual const QMetaObject *styleType() const = 0;
    // A style of this control changed ("" means all of them).
    virtual void styleChanged(const QString &name) { Q_UNUSED(name) }

private:
    QString m_styleName;
    QHash<QString, QVariant> m_styles;
};
