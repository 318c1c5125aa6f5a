#include "platform/StyleManager.h"

#include <QFile>

namespace {
// The text without its comments; one left open stays, as written.
QString withoutComments(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u"/*", from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u"*/", open + 2);
        if (close < 0)
            break;
        kept += text.sliced(from, open - from);
        from = close + 2;
    }
    kept += text.sliced(from);
    return kept;
}
} // namespace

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
    // Read by hand rather than by regular expression: the sheets are read before the first
    // screen, where the expression library's code and compiled patterns would cost memory and
    // time for a scan this simple. A block is a selector (what precedes "{" back to the last
    // brace) and what follows up to the first "}"; text that is not such a block is skipped.
    const QString source = withoutComments(text);
    for (qsizetype from = 0;;) {
        const qsizetype open = source.indexOf(u'{', from);
        if (open < 0)
            break;
        qsizetype start = open;
        while (start > from && source[start - 1] != u'}' && source[start - 1] != u'{')
            --start;
        if (start == open) {
            from = open + 1;
            continue;
        }
        // Looked for once a selector is there: braces with none between them cost no scan ahead.
        const qsizetype close = source.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        from = close + 1;
        const QString selector = source.sliced(start, open - start).trimmed();
        const QStringList declarations = source.sliced(open + 1, close - open - 1).split(u';', Qt::SkipEmptyParts);
        for (const QString &declaration : declarations) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed();
            QString value = declaration.mid(colon + 1).trimmed();
            if (property.isEmpty())
                continue;
            if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            setStyle(selector, property, isNumber ? QVariant(number) : QVariant(value));
        }
    }
}
