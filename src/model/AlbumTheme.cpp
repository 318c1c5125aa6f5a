/*
 * Defines the style property names of an album theme and the code that changes its data. The text
 * fields change through setText, which tells listeners, while setStyle fills the style map and the
 * name list side by side without a notification.
 */
#include "model/AlbumTheme.h"

const QString AlbumTheme::BACKGROUND_COLOR = QStringLiteral("background-color");
const QString AlbumTheme::FONT_FAMILY = QStringLiteral("font-family");
const QString AlbumTheme::COLOR = QStringLiteral("color");
const QString AlbumTheme::NAVBAR_COLOR = QStringLiteral("navbar-color");
const QString AlbumTheme::NAVBAR_COLOR_ROLLOVER = QStringLiteral("navbar-color-rollover");
const QString AlbumTheme::MEDIA_TYPE_COLOR = QStringLiteral("media-type-color");
const QString AlbumTheme::ALBUM_NAME_COLOR = QStringLiteral("album-name-color");
const QString AlbumTheme::RULER_COLOR = QStringLiteral("ruler-color");
const QString AlbumTheme::BACKGROUND_IMAGE_TILE = QStringLiteral("background-image-tile");

AlbumTheme::AlbumTheme(QString id, QString href, QString name, QString locale)
    : m_id(std::move(id)), m_href(std::move(href)), m_name(std::move(name)), m_locale(std::move(locale))
{
}

void AlbumTheme::setText(QString &field, const QString &value, QStringView property)
{
    if (field == value)
        return;
    // The field already holds the new value when listeners are called, so one that reads the theme
    // back sees the change.
    const QString old = std::exchange(field, value);
    notifyPropertyChange(property, old, value);
}

void AlbumTheme::setStyle(const QString &property, const QString &value)
{
    // A repeated name replaces the value here but is listed once more below.
    m_themeStyles.insert(property, value);
    m_stylePropertiesList.append(property);
}

QString AlbumTheme::getStyleByName(const QString &property) const
{
    const auto it = m_themeStyles.constFind(property);
    return it == m_themeStyles.constEnd() ? QStringLiteral("undefined") : it.value();
}
