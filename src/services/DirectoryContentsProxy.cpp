/*
 * Sends page requests to the device and turns each reply into folder updates and notifications.
 * loadDirectoryContents() records a Task in m_pendingTasks, hands the request to Marvoss with a
 * success and a failure callback, and sets a release scope for replies that reach neither. All
 * three routes take the task out again through removeTask(), since a task left behind would block
 * later requests for the same page. Successful replies go on to onContents(), failed ones to
 * onFault().
 */
#include "services/DirectoryContentsProxy.h"

#include "common/Constants.h"
#include "model/FolderVO.h"
#include "platform/EcmaScript.h"
#include "remote/Marvoss.h"
#include "remote/RequestOwner.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

// The default level is critical, so the debug and warning lines here stay silent until logging
// rules enable the category.
Q_LOGGING_CATEGORY(lcDirectoryContentsProxy, "common.model.DirectoryContentsProxy", QtCriticalMsg)

namespace {

QString describe(const DirectoryContentsProxy::Task &task)
{
    return (task.folder ? task.folder->path() : QString()) + QStringLiteral(" offset: ") + QString::number(task.offset)
        + QStringLiteral(" offsetHref: ") + task.offsetHref + QStringLiteral(" maxResults: ")
        + QString::number(task.maxResults) + QStringLiteral(" mediaFilter: ") + task.mediaFilter;
}

} // namespace

// Both the duplicate check and removeTask() search the list with this comparison.
bool DirectoryContentsProxy::Task::operator==(const Task &other) const
{
    // QString compares a null text equal to an empty one: both mean no start href.
    return folder == other.folder && offset == other.offset && offsetHref == other.offsetHref
        && maxResults == other.maxResults && mediaFilter == other.mediaFilter;
}

DirectoryContentsProxy::DirectoryContentsProxy() : Proxy(NAME) {}

void DirectoryContentsProxy::loadDirectoryContents(const std::shared_ptr<FolderVO> &folder, int offset,
                                                   const QString &offsetHref, int maxResults, bool folderFilter,
                                                   const QString &mediaFilter, const QString &sort, bool audioDetails,
                                                   int kind)
{
    // onContents() dereferences the folder, so a null one is turned away before anything is queued
    // or sent.
    if (!folder) {
        qCWarning(lcDirectoryContentsProxy) << "directory contents asked for without a folder";
        return;
    }
    const Task task{folder, offset, offsetHref, maxResults, mediaFilter};
    qCDebug(lcDirectoryContentsProxy).noquote() << QStringLiteral("Loading directory contents for: ") + describe(task);
    // This check keeps at most one equal task in the list, so removing the first match is enough.
    if (m_pendingTasks.contains(task)) {
        qCDebug(lcDirectoryContentsProxy).noquote()
            << QStringLiteral("Task already queued skipping Loading directory contents for:") + describe(task);
        return;
    }
    // Queued before the send, so that a callback finds the task however early it runs.
    m_pendingTasks.append(task);

    // The callbacks do not keep the proxy alive. It must be owned by a shared_ptr: otherwise this
    // pointer is empty and every reply is ignored.
    const std::weak_ptr<DirectoryContentsProxy> weak = weak_from_this();
    const RequestOwner owner = RequestOwner::signedIn();
    // Runs instead of either callback when the pipeline keeps the reply to itself; then the
    // caller's own release, if it set one (a screen's indicator waiting for this page).
    const RequestReleaseScope release([weak, task, caller = RequestReleaseScope::current()] {
        if (auto self = weak.lock())
            self->removeTask(task);
        // `caller` was captured before this scope was constructed, so it is the outer release, not
        // this one. It runs even when the proxy is gone.
        if (caller)
            caller();
    });
    const bool selection = kind == SELECTION_REQUEST;
    Marvoss::getInstance()->getDirectoryContents(
        folder, offset, offsetHref, maxResults, folderFilter, mediaFilter, sort,
        [weak, task, kind, owner](const XmlElement::Ptr &document, const std::shared_ptr<FolderVO> &, int, const QString &, int,
                                  const QString &) {
            auto self = weak.lock();
            if (!self)
                return;
            // The task is removed even though the reply is dropped; otherwise the next user's
            // equal request would be skipped.
            if (!owner.isSignedIn()) {
                qCDebug(lcDirectoryContentsProxy) << "directory contents for a user no longer signed in dropped";
                self->removeTask(task);
                return;
            }
            self->onContents(task, kind, document);
        },
        [weak, task, owner](const MarvossErrors &errors, const std::shared_ptr<FolderVO> &, int, const QString &, int,
                            const QString &) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!owner.isSignedIn()) {
                self->removeTask(task);
                return;
            }
            self->onFault(task, errors);
        },
        selection ? false : audioDetails);
}

void DirectoryContentsProxy::loadSelectionContents(const std::shared_ptr<FolderVO> &folder, int offset,
                                                   const QString &offsetHref, int maxResults, bool folderFilter,
                                                   const QString &mediaFilter, const QString &sort)
{
    loadDirectoryContents(folder, offset, offsetHref, maxResults, folderFilter, mediaFilter, sort, false, SELECTION_REQUEST);
}

void DirectoryContentsProxy::refreshTargetDirectory(const std::shared_ptr<FolderVO> &)
{
}

bool DirectoryContentsProxy::removeTask(const Task &task)
{
    const qsizetype index = m_pendingTasks.indexOf(task);
    if (index < 0)
        return false;
    m_pendingTasks.removeAt(index);
    return true;
}

// With offset 20 and no start href the page is applied at 20; with a start href and an
// assetsOffset of "40" it is applied at 40.
void DirectoryContentsProxy::onContents(const Task &task, int kind, const XmlElement::Ptr &document)
{
    // Removed first, so that a listener asking for the same page again during a notification is
    // not skipped.
    removeTask(task);
    if (!document)
        return;
    const std::shared_ptr<FolderVO> &folder = task.folder;
    // A page asked for from a start href lies where the device says it starts.
    const std::int32_t offset = task.offsetHref.isEmpty() ? task.offset
                                                          : EcmaScript::parseIntToInt32(document->attribute(u"assetsOffset"));

    sendNotification(Constants::UPDATING_DIRECTORY_CONTENTS, QVariant::fromValue(folder));
    // With caching allowed, the return value of buildAssetVO() is not needed here; otherwise the
    // returned page is merged into the folder by hand. A null page merges nothing, yet success is
    // still announced.
    if (folder->allowCaching()) {
        ToolBox::buildAssetVO(document, offset, true);
    } else if (const std::shared_ptr<AssetVO> page = ToolBox::buildAssetVO(document, offset, false)) {
        folder->updateVO(*page, offset);
    }
    sendNotification(kind == SELECTION_REQUEST ? Constants::GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS
                                               : Constants::GET_DIRECTORY_CONTENTS_SUCCESS,
                     QVariant::fromValue(folder));
}

void DirectoryContentsProxy::onFault(const Task &task, const MarvossErrors &errors)
{
    removeTask(task);
    // Selection requests share this failure name, unlike their success notification.
    sendNotification(Constants::GET_DIRECTORY_CONTENTS_FAILURE, QVariantList{QVariant::fromValue(task.folder), QVariant::fromValue(errors)});
}
