#pragma once

#include "model/LogVO.h"
#include "model/RemoteVOBase.h"

#include <QDateTime>

#include <optional>

class ServiceVO;

// A job the device runs for one of its services, over its `job` element. A state write
// remembers the code it replaces, so that a failed cancel or clear can be undone.
class JobVO : public RemoteVOBase
{
public:
    static const QString UNKNOWN;
    static const QString QUEUED;
    static const QString IN_PROGRESS;
    static const QString CANCEL_PENDING;
    static const QString CANCELED;
    static const QString COMPLETE;
    static const QString COMPLETE_WITH_ERRORS;
    static const QString FAILED;
    static const QString WAITING_FOR_EXPIRY;
    static const QString CLEAR_PENDING;

    static const QString NAME_KEY_TEMPLATE;
    static const QString STATE_KEY_TEMPLATE;
    static const QString STATUS_KEY;

    explicit JobVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element)) {}

    QString href() const { return getAttribute(u"href"); }
    void setHref(const QString &v) { setTextField(u"href", u"href", v); }
    QDateTime start() const;
    void setStart(const QDateTime &v);
    // None when the attribute is absent or empty; an invalid date when it is not a number.
    std::optional<QDateTime> terminated() const;
    void setTerminated(const std::optional<QDateTime> &v);
    QString code() const { return getAttribute(u"serviceTask"); }
    void setCode(const QString &v) { setTextField(u"serviceTask", u"code", v); }
    QString serviceTarget() const { return getAttribute(u"serviceTarget"); }
    void setServiceTarget(const QString &v) { setTextField(u"serviceTarget", u"serviceTarget", v); }
    QString state() const { return getAttribute(u"progress"); }
    void setState(const QString &v);
    QString serviceName() const { return getAttribute(u"service"); }
    void setServiceName(const QString &v) { setTextField(u"service", u"serviceName", v); }
    QString totalNumberItems() const { return getAttribute(u"totalNbFiles"); }
    void setTotalNumberItems(const QString &v) { setTextField(u"totalNbFiles", u"totalNumberItems", v); }
    QString numberProcessedItems() const { return getAttribute(u"nbProcessedFiles"); }
    void setNumberProcessedItems(const QString &v) { setTextField(u"nbProcessedFiles", u"numberProcessedItems", v); }

    LogList logs() const { return m_logs; }
    // Also hands every line the bundle of the job's service.
    void setLogs(const LogList &logs);
    bool hasLogs() const { return !m_logs.isEmpty(); }
    bool showLogs() const { return m_showLogs; }
    void setShowLogs(bool v);

    // Writes back the state the last real state change replaced (which then becomes the
    // previous state in turn); nothing when there is none.
    void resetState();
    // Takes the newer copy's fields, except serviceTarget, logs and showLogs.
    void updateVO(const JobVO &newer);

    QString nameLocalized() const;
    QString stateLocalized() const;
    QString statusLocalized() const;
    QString iconStyleName() const;
    QString startFormatted() const;
    // Null for a job that has not terminated.
    QString terminatedFormatted() const;

    void dispose() override;

private:
    std::shared_ptr<ServiceVO> service() const;
    QString codeText() const;

    LogList m_logs;
    bool m_showLogs = false;
    std::optional<QString> m_previousState;
};

Q_DECLARE_METATYPE(std::shared_ptr<JobVO>)
