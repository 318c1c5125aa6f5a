#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// User-visible texts by bundle and key, looked up at the moment of use in the locales then
// in force. A bundle is ":/bundles/<locale>/<bundle>.properties" together with the files
// ":/bundles/<locale>/<bundle>/*.properties"; a text's placeholders {0}, {1}, ... take the
// parameters.
class ResourceManager
{
public:
    static ResourceManager &instance();

    // The text of the key with its placeholders filled, or a null text when no locale of the
    // chain has the key.
    QString getString(const QString &bundle, const QString &key, const QStringList &parameters = {}) const;
    bool hasKey(const QString &bundle, const QString &key) const;

    QStringList localeChain() const { return m_localeChain; }
    void setLocaleChain(const QStringList &locales);
    // An extra folder searched before the built-in bundles (<folder>/<locale>/<bundle>.properties).
    void setOverrideDirectory(const QString &directory);

    static QHash<QString, QString> parseProperties(const QByteArray &content);
    static QString substitute(const QString &text, const QStringList &parameters);

private:
    ResourceManager();
    const QHash<QString, QString> &bundle(const QString &locale, const QString &name) const;

    QStringList m_localeChain;
    QString m_overrideDirectory;
    mutable QHash<QString, QHash<QString, QString>> m_bundles;
};
