#include "services/DirectoryContentsProxy.h"

#include "common/Constants.h"
#include "model/FolderVO.h"
#include "remote/Marvoss.h"
#include "remote/RequestReleaseScope.h"
#include "remote/ToolBox.h"
#include "services/ContentsRequestNumber.h"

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

quint64 DirectoryContentsProxy::loadDirectoryContents(const std::shared_ptr<FolderVO> &folder, int offset,
                                                      const QString &offsetHref, int maxResults, bool folderFilter,
                                                      const QString &mediaFilter, const QString &sort,
                                                      bool audioDetails, int kind)
{
    if (!folder) {
        qCWarning(lcDirectoryContentsProxy) << "directory contents asked for without a folder";
        return 0;
    }
    Task task{folder, offset, offsetHref, maxResults, mediaFilter};
    qCDebug(lcDirectoryContentsProxy).noquote() << QStringLiteral("Loading directory contents for: ") + describe(task);
    const qsizetype pending = m_pendingTasks.indexOf(task);
    if (pending >= 0) {
        qCDebug(lcDirectoryContentsProxy).noquote()
            << QStringLiteral("Task already queued skipping Loading directory contents for:") + describe(task);
        return m_pendingTasks.at(pending).number;
    }
    task.number = ContentsRequestNumber::next();
    m_pendingTasks.append(task);

    const std::weak_ptr<DirectoryContentsProxy> weak = weak_from_this();
    // Runs instead of either callback when the pipeline keeps the reply to itself, or when
    // the user who asked has signed out by the time it comes; then the caller's own release,
    // if it set one (a screen's indicator waiting for this page).
    const RequestReleaseScope release(
        [own = whileAlive(weak, [task](DirectoryContentsProxy &self) { self.removeTask(task); }),
         caller = RequestReleaseScope::current()] {
            own();
            if (caller)
                caller();
        });
    const bool selection = kind == SELECTION_REQUEST;
    Marvoss::getInstance()->getDirectoryContents(
        folder, offset, offsetHref, maxResults, folderFilter, mediaFilter, sort,
        whileAlive(weak, [task, kind](DirectoryContentsProxy &self, const XmlElement::Ptr &document,
                                      auto &&...) { self.onContents(task, kind, document); }),
        whileAlive(weak, [task](DirectoryContentsProxy &self, const MarvossErrors &errors,
                                auto &&...) { self.onFault(task, errors); }),
        selection ? false : audioDetails);
    return task.number;
}

quint64 DirectoryContentsProxy::loadSelectionContents(const std::shared_ptr<FolderVO> &folder, int offset,
                                                      const QString &offsetHref, int maxResults, bool folderFilter,
                                                      const QString &mediaFilter, const QString &sort)
{
    return loadDirectoryContents(folder, offset, offsetHref, maxResults, folderFilter, mediaFilter, sort, false,
                                 SELECTION_REQUEST);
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

void DirectoryContentsProxy::onContents(const Task &task, int kind, const XmlElement::Ptr &document)
{
    removeTask(task);
    if (!document)
        return;
    const std::shared_ptr<FolderVO> &folder = task.folder;
    sendNotification(Constants::UPDATING_DIRECTORY_CONTENTS, QVariant::fromValue(folder));
    ToolBox::mergePage(*folder, document, task.offset, task.offsetHref);
    sendNotification(kind == SELECTION_REQUEST ? Constants::GET_DIRECTORY_SELECTION_CONTENTS_SUCCESS
                                               : Constants::GET_DIRECTORY_CONTENTS_SUCCESS,
                     QVariant::fromValue(folder), ContentsRequestNumber::toType(task.number));
}

void DirectoryContentsProxy::onFault(const Task &task, const MarvossErrors &errors)
{
    removeTask(task);
    sendNotification(Constants::GET_DIRECTORY_CONTENTS_FAILURE,
                     QVariantList{QVariant::fromValue(task.folder), QVariant::fromValue(errors)},
                     ContentsRequestNumber::toType(task.number));
}
