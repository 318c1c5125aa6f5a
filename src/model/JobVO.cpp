#include "model/JobVO.h"

#include "common/Constants.h"
#include "common/ToolBoxFormatters.h"
#include "model/ClientConfigVO.h"
#include "model/ModelContext.h"
#include "model/ServiceVO.h"
#include "platform/ResourceManager.h"

#include <QLocale>

const QString JobVO::UNKNOWN = QStringLiteral("0");
const QString JobVO::QUEUED = QStringLiteral("1");
const QString JobVO::IN_PROGRESS = QStringLiteral("2");
const QString JobVO::CANCEL_PENDING = QStringLiteral("3");
const QString JobVO::CANCELED = QStringLiteral("4");
const QString JobVO::COMPLETE = QStringLiteral("5");
const QString JobVO::COMPLETE_WITH_ERRORS = QStringLiteral("6");
const QString JobVO::FAILED = QStringLiteral("7");
const QString JobVO::WAITING_FOR_EXPIRY = QStringLiteral("8");
const QString JobVO::CLEAR_PENDING = QStringLiteral("9");
const QString JobVO::NAME_KEY_TEMPLATE = QStringLiteral("<--SERVICE-->.job.<--CODE-->.name");
const QString JobVO::STATE_KEY_TEMPLATE = QStringLiteral("jobManager.job.state.<--STATE-->");
const QString JobVO::STATUS_KEY = QStringLiteral("jobManager.job.status");

namespace {
bool sameDate(const QDateTime &a, const QDateTime &b)
{
    // Two invalid dates count as equal, so clearing an already unset date sends no event.
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

QString formatDate(const QDateTime &date)
{
    return date.isValid() ? QLocale().toString(date.toLocalTime(), QLocale::ShortFormat) : QString();
}
} // namespace

QDateTime JobVO::start() const
{
    return ToolBox::parseDate(getAttribute(u"creationDate"));
}

void JobVO::setStart(const QDateTime &v)
{
    const QDateTime old = start();
    if (sameDate(old, v))
        return;
    setAttribute(u"creationDate", ToolBox::serializeDate(v));
    notifyPropertyChange(u"start", old, v);
}

std::optional<QDateTime> JobVO::terminated() const
{
    const QString text = getAttribute(u"terminationDate");
    // Empty text means not terminated; other text gives a value even if the parsed date turns out
    // invalid.
    if (text.isEmpty())
        return std::nullopt;
    return ToolBox::parseDate(text);
}

void JobVO::setTerminated(const std::optional<QDateTime> &v)
{
    const std::optional<QDateTime> old = terminated();
    // Once both sides agree on having a value, a set v means old is set too, so both can be
    // dereferenced.
    if (old.has_value() == v.has_value() && (!v || sameDate(*old, *v)))
        return;
    // No date is stored as empty text, which terminated() reads back as std::nullopt.
    setAttribute(u"terminationDate", v ? ToolBox::serializeDate(*v) : QString());
    notifyPropertyChange(u"terminated", old ? QVariant(*old) : QVariant(), v ? QVariant(*v) : QVariant());
}

void JobVO::setState(const QString &v)
{
    const QString old = state();
    if (old == v)
        return;
    // Remembered before the event goes out, so a listener may already call resetState.
    m_previousState = old;
    setAttribute(u"progress", v);
    notifyPropertyChange(u"state", old, v);
}

void JobVO::resetState()
{
    // One step is remembered, so repeated calls toggle: after A then B, the first call returns to
    // A and the second to B. Before any change of state there is nothing to restore.
    if (m_previousState) {
        const QString previous = *m_previousState; // setState replaces it
        setState(previous);
    }
}

void JobVO::setLogs(const LogList &logs)
{
    // The bundle name is taken from the service as it is now, so the service name and client
    // configuration must be in place before the logs are set; otherwise the lines get an empty
    // bundle name.
    const auto s = service();
    const QString bundle = s ? s->resourceBundleName() : QString();
    for (const auto &line : logs) {
        if (line)
            line->setResourceBundleName(bundle);
    }
    // Stored after the loop, so listeners to "logs" receive lines that already have their bundle
    // name.
    setBindable(m_logs, logs, u"logs");
}

void JobVO::setShowLogs(bool v)
{
    if (m_showLogs == v)
        return;
    m_showLogs = v;
    // The two flags differ at this point, so !v is the old value.
    notifyPropertyChange(u"showLogs", !v, v);
}

void JobVO::updateVO(const JobVO &newer)
{
    // The setters notify one by one: a listener to "state" still reads the old termination date.
    // Logs and the show-logs flag are not taken over.
    setHref(newer.href());
    setStart(newer.start());
    setCode(newer.code());
    setState(newer.state());
    setServiceName(newer.serviceName());
    setTerminated(newer.terminated());
    setTotalNumberItems(newer.totalNumberItems());
    setNumberProcessedItems(newer.numberProcessedItems());
}

std::shared_ptr<ServiceVO> JobVO::service() const
{
    const auto config = ModelContext::clientConfig();
    // Looked up anew each time, so a replaced configuration takes effect at once; an unknown name
    // gives null.
    return config ? config->services().value(serviceName()) : nullptr;
}

QString JobVO::codeText() const
{
    const QString target = serviceTarget();
    return target.isEmpty() ? code() : code() + u'_' + target;
}

namespace {
QString replaceFirst(QString text, const QString &placeholder, const QString &value)
{
    const qsizetype at = text.indexOf(placeholder);
    // Text without the placeholder comes back unchanged, and later occurrences are left alone.
    return at < 0 ? text : text.replace(at, placeholder.size(), value);
}
} // namespace

QString JobVO::nameLocalized() const
{
    const auto s = service();
    if (!s)
        return QString();
    QString key = replaceFirst(NAME_KEY_TEMPLATE, QStringLiteral("<--CODE-->"), codeText());
    key = replaceFirst(key, QStringLiteral("<--SERVICE-->"), s->id());
    return ResourceManager::instance().getString(s->resourceBundleName(), key);
}

QString JobVO::stateLocalized() const
{
    const QString key = replaceFirst(STATE_KEY_TEMPLATE, QStringLiteral("<--STATE-->"), state());
    // State texts come from the common bundle, so unlike the name they need no service.
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

QString JobVO::statusLocalized() const
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, STATUS_KEY,
                                                 {numberProcessedItems(), totalNumberItems()});
}

QString JobVO::iconStyleName() const
{
    const auto s = service();
    return s ? s->id() + u"JobIcon" : QString();
}

QString JobVO::startFormatted() const
{
    return formatDate(start());
}

QString JobVO::terminatedFormatted() const
{
    const auto t = terminated();
    return t ? formatDate(*t) : QString();
}

void JobVO::dispose()
{
    RemoteVOBase::dispose();
    m_previousState.reset();
    // Cleared directly, without a "logs" event.
    m_logs.clear();
}
