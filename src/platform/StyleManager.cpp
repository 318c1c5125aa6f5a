/*
 * Holds one program-wide table of values, keyed first by selector and then by property, filled by
 * direct calls or from a small CSS-like text. Parsing strips comments, cuts the text into blocks
 * and passes each declaration to setStyle, so both sources share one path and the last write wins.
 * Loading adds to what is already stored; call clear first to start afresh.
 */
#include "platform/StyleManager.h"

#include <QFile>
#include <QRegularExpression>

StyleManager &StyleManager::instance()
{
    static StyleManager manager;
    return manager;
}

void StyleManager::setStyle(const QString &selector, const QString &property, const QVariant &value)
{
    m_styles[selector].insert(property, value);
}

std::optional<QVariant> StyleManager::getStyle(const QString &selector, const QString &property) const
{
    auto s = m_styles.constFind(selector);
    if (s == m_styles.cend())
        return std::nullopt;
    auto p = s->constFind(property);
    if (p == s->cend())
        return std::nullopt;
    return *p;
}

bool StyleManager::hasStyle(const QString &selector, const QString &property) const
{
    return getStyle(selector, property).has_value();
}

bool StyleManager::hasSelector(const QString &selector) const
{
    return m_styles.contains(selector);
}

// Removes the property but leaves its selector in the table even when nothing remains under it, so
// hasSelector still answers true afterwards.
void StyleManager::clearStyle(const QString &selector, const QString &property)
{
    auto s = m_styles.find(selector);
    if (s != m_styles.end())
        s->remove(property);
}

void StyleManager::clear()
{
    m_styles.clear();
}

bool StyleManager::loadStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parseStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

void StyleManager::parseStyleSheet(QStringView text)
{
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral(R"(([^{}]+)\{([^}]*)\})"));
    QString source = text.toString();
    // Comments go before the blocks are matched, because a brace inside a comment would otherwise
    // open or close a block.
    source.remove(comments);
    for (const QRegularExpressionMatch &m : block.globalMatch(source)) {
        const QString selector = m.captured(1).trimmed();
        const QStringList declarations = m.captured(2).split(u';', Qt::SkipEmptyParts);
        for (const QString &declaration : declarations) {
            const qsizetype colon = declaration.indexOf(u':');
            // Skips pieces that declare nothing, such as the white space between the last
            // semicolon and the closing brace.
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed();
            QString value = declaration.mid(colon + 1).trimmed();
            if (property.isEmpty())
                continue;
            // The length test keeps a lone quote from counting as both ends. Quotes come off
            // before the number test, so "8" in quotes is stored as the double 8 too, while 8px
            // stays text.
            if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            setStyle(selector, property, isNumber ? QVariant(number) : QVariant(value));
        }
    }
}
