/*
 * Runs one download at a time through the shared fetcher and decides whether the reply may be
 * used. load() first calls close(), which raises m_generation and cancels the running fetch, then
 * starts the new one under the raised number. The reply comes back through onReply(), which drops
 * outdated numbers, checks the rest with problemsOf() and emits either completed() or ioError().
 */
#include "services/OvURLLoader.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "services/IByteFetcher.h"

#include <QLoggingCategory>
#include <QPointer>

#include <utility>

Q_LOGGING_CATEGORY(lcOvURLLoader, "clients.mobile.common.util.OvURLLoader", QtCriticalMsg)

namespace {
QString text(const QString &key, const QStringList &parameters = {})
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key, parameters);
}
} // namespace

OvURLLoader::OvURLLoader(std::shared_ptr<IByteFetcher> fetcher, QObject *parent)
    : QObject(parent)
    , m_fetcher(std::move(fetcher))
{
}

OvURLLoader::OvURLLoader(std::shared_ptr<IByteFetcher> fetcher, const QString &request, QObject *parent)
    : OvURLLoader(std::move(fetcher), parent)
{
    load(request);
}

OvURLLoader::~OvURLLoader()
{
    close();
}

void OvURLLoader::load(const QString &url, IByteFetcher::Preparation prepare)
{
    // Must come before m_generation is read below: close() raises it, so the first load runs as 1,
    // a second as 2, and a late reply numbered 1 no longer matches.
    close();
    m_url = url;
    m_data.clear();
    m_prepared.reset();
    const quint64 generation = m_generation;
    QPointer<OvURLLoader> guard(this);
    // Fetchers answer later, never inside this call.
    m_fetch = m_fetcher->fetch(
        url,
        [guard, generation](ByteFetchReply reply) {
            if (guard)
                guard->onReply(generation, std::move(reply));
        },
        [guard, generation](qint64 received, qint64 total) {
            if (guard && guard->m_generation == generation)
                Q_EMIT guard->progress(received, total);
        },
        std::move(prepare));
}

void OvURLLoader::close()
{
    ++m_generation;
    if (m_fetch)
        m_fetcher->cancel(std::exchange(m_fetch, 0));
}

void OvURLLoader::onReply(quint64 generation, ByteFetchReply reply)
{
    if (generation != m_generation)
        return;
    // The fetch has ended, so a close() from a slot below has nothing to cancel.
    m_fetch = 0;
    const MarvossErrors problems = problemsOf(reply);
    if (!problems.isEmpty()) {
        qCDebug(lcOvURLLoader) << "download rejected, code" << problems.first().errorID();
        // The errors are a local copy and no member is touched afterwards, so a slot may call
        // load() again.
        Q_EMIT ioError(problems);
        return;
    }
    m_data = std::move(reply.body);
    m_prepared = std::move(reply.prepared);
    Q_EMIT completed();
}

MarvossErrors OvURLLoader::problemsOf(const ByteFetchReply &reply)
{
    if (reply.isWhole())
        return {};
    if (reply.transportFailed)
        return {MarvossError(text(QStringLiteral("caches.image.connectionFailed")), MarvossError::MARVOSS_CONNECTION)};
    if (reply.status != 200) {
        return {MarvossError(text(QStringLiteral("caches.image.badStatus"), {QString::number(reply.status)}),
                             MarvossError::COULD_NOT_RETRIEVE_RESOURCE)};
    }
    // A negative length means none was announced and skips the test. With 1000 announced, 800
    // bytes are truncated, while 1000 or more pass.
    if (reply.contentLength >= 0 && reply.body.size() < reply.contentLength) {
        return {MarvossError(text(QStringLiteral("caches.image.truncated"),
                                  {QString::number(reply.body.size()), QString::number(reply.contentLength)}),
                             MarvossError::MARVOSS_CONNECTION)};
    }
    return {};
}
