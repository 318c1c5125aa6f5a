#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// Style values by selector and property (".WindowGlowFilter" -> "blurX" -> 8). A property
// that was never set reads as no value, which is not the same as 0 or an empty text.
class StyleManager
{
public:
    static StyleManager &instance();

    void setStyle(const QString &selector, const QString &property, const QVariant &value);
    std::optional<QVariant> getStyle(const QString &selector, const QString &property) const;
    bool hasStyle(const QString &selector, const QString &property) const;
    bool hasSelector(const QString &selector) const;
    void clearStyle(const QString &selector, const QString &property);
    void clear();

    // Reads declarations of the form `.Selector { property: value; ... }`. Numbers become
    // doubles, everything else stays text. Returns false when the file cannot be read.
    bool loadStyleSheet(const QString &path);
    void parseStyleSheet(QStringView text);

private:
    StyleManager() = default;
    QHash<QString, QHash<QString, QVariant>> m_styles;
};
