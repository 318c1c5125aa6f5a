#pragma once

#include "model/EventDispatcher.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// A client module of the client configuration. Plain fields, set when it is built; only
// `loaded` changes afterwards.
class ModuleVO : public EventDispatcher
{
public:
    static inline const QString ENABLED = QStringLiteral("enabled");
    static inline const QString DISABLED_LAN_ONLY = QStringLiteral("disabledLANOnly");
    static inline const QString DISABLED_REQUIRES_MAIN_STORAGE = QStringLiteral("disabledRequiresMainStorage");

    ModuleVO(QString uri, QString url, bool isDefault, bool isPublic, QString labelKey, QString descriptionKey,
             QString state, QString standaloneURL);

    QString uri() const { return m_uri; }
    QString url() const { return m_url; }
    bool isDefault() const { return m_isDefault; }
    bool isPublic() const { return m_isPublic; }
    QString labelKey() const { return m_labelKey; }
    QString descriptionKey() const { return m_descriptionKey; }
    QString state() const { return m_state; }
    QString standaloneURL() const { return m_standaloneURL; }
    bool loaded() const { return m_loaded; }
    void setLoaded(bool value);

    // The texts of the two keys with the server configuration's product name as parameter.
    QString label() const;
    QString description() const;
    bool disabled() const { return m_state != ENABLED; }

private:
    QString m_uri;
    QString m_url;
    bool m_isDefault;
    bool m_isPublic;
    QString m_labelKey;
    QString m_descriptionKey;
    QString m_state;
    QString m_standaloneURL;
    bool m_loaded = false;
};

using ModuleList = QList<std::shared_ptr<ModuleVO>>;

Q_DECLARE_METATYPE(std::shared_ptr<ModuleVO>)
