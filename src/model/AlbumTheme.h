/*
 * Holds one album theme as observable text fields and a set of named styles. The public text
 * setters pass their field and its property name to the private setText, which stores a changed
 * value and notifies; styles are stored by setStyle and looked up by getStyleByName.
 */
#pragma once

#include "model/EventDispatcher.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>

// An album theme: its name in the user's locale and its style values.
class AlbumTheme : public EventDispatcher
{
public:
    static const QString BACKGROUND_COLOR;
    static const QString FONT_FAMILY;
    static const QString COLOR;
    static const QString NAVBAR_COLOR;
    static const QString NAVBAR_COLOR_ROLLOVER;
    static const QString MEDIA_TYPE_COLOR;
    static const QString ALBUM_NAME_COLOR;
    static const QString RULER_COLOR;
    static const QString BACKGROUND_IMAGE_TILE;
    static constexpr std::int32_t CROP_SIZE = 150;

    AlbumTheme(QString id, QString href, QString name, QString locale = QStringLiteral("en_US"));

    QString id() const { return m_id; }
    void setId(const QString &v) { setText(m_id, v, u"id"); }
    QString href() const { return m_href; }
    void setHref(const QString &v) { setText(m_href, v, u"href"); }
    QString name() const { return m_name; }
    void setName(const QString &v) { setText(m_name, v, u"name"); }
    QString locale() const { return m_locale; }
    void setLocale(const QString &v) { setText(m_locale, v, u"locale"); }

    // Returned by value, so a caller that changes the result leaves the theme as it is.
    QHash<QString, QString> themeStyles() const { return m_themeStyles; }
    // Names in the order setStyle was called, repeats included.
    QStringList stylePropertiesList() const { return m_stylePropertiesList; }
    void setStyle(const QString &property, const QString &value);
    // The value, or the text "undefined" when none is stored.
    QString getStyleByName(const QString &property) const;

private:
    // `property` is the name listeners receive; an equal value is neither stored nor announced.
    void setText(QString &field, const QString &value, QStringView property);

    QString m_id;
    QString m_href;
    QString m_name;
    QString m_locale;
    QHash<QString, QString> m_themeStyles;
    QStringList m_stylePropertiesList;
};

using AlbumThemeList = QList<std::shared_ptr<AlbumTheme>>;

// Registers the shared pointer with the meta-type system, so that a QVariant can carry a theme.
Q_DECLARE_METATYPE(std::shared_ptr<AlbumTheme>)
