/*
 * Looks up texts by walking the locale chain: getString and hasKey ask bundle for each locale in
 * turn, and the first locale that has the key wins. A bundle is read through parseProperties at
 * its first use and then kept in m_bundles, and substitute fills the placeholders of the text that
 * was found. Changing the override folder drops what was kept, changing the locales does not.
 */
#include "platform/ResourceManager.h"

#include "platform/FolderFiles.h"

#include <QDir>
#include <QFile>

ResourceManager &ResourceManager::instance()
{
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager() : m_localeChain{QStringLiteral("en_US")} {}

void ResourceManager::setLocaleChain(const QStringList &locales)
{
    // The loaded bundles can stay, because their cache key includes the locale.
    m_localeChain = locales;
}

void ResourceManager::setOverrideDirectory(const QString &directory)
{
    m_overrideDirectory = directory;
    // Loaded bundles already have the old folder's texts merged in, so they must be read again.
    m_bundles.clear();
}

// The reference points into m_bundles: use it before the next call, whose insert may move the
// entries.
const QHash<QString, QString> &ResourceManager::bundle(const QString &locale, const QString &name) const
{
    const QString cacheKey = locale + u'/' + name;
    auto it = m_bundles.constFind(cacheKey);
    if (it != m_bundles.cend())
        return *it;
    // A bundle is <bundle>.properties and/or every .properties file of the folder <bundle>/,
    // so that each part of the program can ship its own texts.
    QHash<QString, QString> texts;
    auto merge = [&texts](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const auto parsed = parseProperties(file.readAll());
        // Inserting replaces, so the file merged last decides a key that several files define.
        for (auto it = parsed.cbegin(); it != parsed.cend(); ++it)
            texts.insert(it.key(), it.value());
    };
    auto mergeRoot = [&](const QString &root) {
        const QString base = root + u'/' + locale + u'/' + name;
        merge(base + u".properties");
        const QDir folder(base);
        const QStringList files = FolderFiles::endingWith(folder, {QStringLiteral(".properties")});
        for (const QString &file : files)
            merge(folder.filePath(file));
    };
    mergeRoot(QStringLiteral(":/bundles"));
    // Merged last, so the folder overrides single keys while the built-in texts of the others
    // remain.
    if (!m_overrideDirectory.isEmpty())
        mergeRoot(m_overrideDirectory);
    // An empty result is kept too, so a bundle that does not exist is looked for only once.
    return *m_bundles.insert(cacheKey, texts);
}

QString ResourceManager::getString(const QString &bundleName, const QString &key, const QStringList &parameters) const
{
    for (const QString &locale : m_localeChain) {
        const auto &texts = bundle(locale, bundleName);
        auto it = texts.constFind(key);
        if (it != texts.cend())
            return substitute(*it, parameters);
    }
    return QString();
}

bool ResourceManager::hasKey(const QString &bundleName, const QString &key) const
{
    for (const QString &locale : m_localeChain) {
        if (bundle(locale, bundleName).contains(key))
            return true;
    }
    return false;
}

// One pass from left to right, in which inserted parameters are not scanned again. With "3" and
// "10", "{0} of {1} {x}" gives "3 of 10 {x}": a brace without a usable index stays as written.
QString ResourceManager::substitute(const QString &text, const QStringList &parameters)
{
    if (parameters.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            bool ok = false;
            const int index = close > i ? QStringView(text).mid(i + 1, close - i - 1).toInt(&ok) : -1;
            if (ok && index >= 0 && index < parameters.size()) {
                out += parameters[index];
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QHash<QString, QString> ResourceManager::parseProperties(const QByteArray &content)
{
    QHash<QString, QString> texts;
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u'!'))
            continue;
        // Only the first "=" separates: "a = b=c" gives the key "a" and the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimmed before the escapes are decoded, so an escaped tab or line end at either edge
        // survives.
        const QString raw = line.mid(eq + 1).trimmed();
        QString value;
        value.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A backslash at the very end is kept as it is; it does not join the next line.
            if (raw[i] != u'\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar next = raw[++i];
            if (next == u'n')
                value += u'\n';
            else if (next == u't')
                value += u'\t';
            else if (next == u'u' && i + 4 < raw.size()) {
                bool ok = false;
                const ushort code = QStringView(raw).mid(i + 1, 4).toUShort(&ok, 16);
                if (ok) {
                    value += QChar(code);
                    i += 4;
                } else {
                    value += u"\\u";
                }
            } else
                value += next;
        }
        texts.insert(key, value);
    }
    return texts;
}
