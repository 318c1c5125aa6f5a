/*
 * Implements the theme's comparing text setter and its style store, where a hash answers lookups
 * and a list records the call order.
 */
#include "model/AlbumTheme.h"

AlbumTheme::AlbumTheme(QString id, QString href, QString name, QString locale)
    : m_id(std::move(id)), m_href(std::move(href)), m_name(std::move(name)), m_locale(std::move(locale))
{
}

void AlbumTheme::setText(QString &field, const QString &value, QStringView property)
{
    if (field == value)
        return;
    // The field is changed before the notification, so a listener that reads the getter already
    // sees the new value.
    const QString old = std::exchange(field, value);
    notifyPropertyChange(property, old, value);
}

void AlbumTheme::setStyle(const QString &property, const QString &value)
{
    m_themeStyles.insert(property, value);
    m_stylePropertiesList.append(property);
}

QString AlbumTheme::getStyleByName(const QString &property) const
{
    const auto it = m_themeStyles.constFind(property);
    return it == m_themeStyles.constEnd() ? QStringLiteral("undefined") : it.value();
}
