#pragma once

#include "common/Constants.h"
#include "common/MarvossError.h"
#include "platform/Proxy.h"

#include <QList>
#include <QString>

#include <memory>

class FolderVO;

// Loads pages of folders and merges each into the shared folder node, then announces it:
// "updatingDirectoryContents" before the page is applied, "getDirectoryContentsSuccess" (or,
// for a selection, "getDirectorySelectionContentsSuccess") after it, and
// "getDirectoryContentsFailure" with [folder, errors] when the request failed. The type of
// each of these notifications is the request's ContentsRequestNumber.
//
// A request equal to one still pending (the same folder object, offset, start href, length
// and media filter) is skipped. A request is pending from its send until its reply is in, or
// until the pipeline kept the reply to itself (session time-out, forbidden, release
// mismatch), so that the same page can be asked for again after the shell's renewed
// sign-in; a RequestReleaseScope of the caller's around the call is released then too. A reply
// that arrives once its user has signed out is dropped.
class DirectoryContentsProxy : public Proxy, public std::enable_shared_from_this<DirectoryContentsProxy>
{
public:
    static inline const QString NAME = QStringLiteral("DirectoryContentsProxy");
    static constexpr int DIRECTORY_REQUEST = 0;
    static constexpr int SELECTION_REQUEST = 1;

    // What makes two requests equal. The folder filter, the sort, the audio details and the
    // request kind are not part of it.
    struct Task
    {
        std::shared_ptr<FolderVO> folder; // by identity
        int offset = 0;
        QString offsetHref;               // empty: none
        int maxResults = 0;
        QString mediaFilter;
        quint64 number = 0; // not part of equality

        bool operator==(const Task &other) const;
    };

    DirectoryContentsProxy();

    // offset -1 leaves the offset out of the query; an empty offsetHref means none. Returns
    // the request's number: for a request skipped as equal to a pending one, the pending
    // one's, whose answer serves both; 0 when nothing was asked for.
    quint64 loadDirectoryContents(const std::shared_ptr<FolderVO> &folder, int offset, const QString &offsetHref,
                                  int maxResults, bool folderFilter, const QString &mediaFilter,
                                  const QString &sort = Constants::SORT_NAME, bool audioDetails = false,
                                  int kind = DIRECTORY_REQUEST);
    // A selection-kind load, without the audio details.
    quint64 loadSelectionContents(const std::shared_ptr<FolderVO> &folder, int offset, const QString &offsetHref,
                                  int maxResults, bool folderFilter, const QString &mediaFilter, const QString &sort);
    // Does nothing.
    void refreshTargetDirectory(const std::shared_ptr<FolderVO> &folder);

    const QList<Task> &pendingTasks() const { return m_pendingTasks; }

private:
    void onContents(const Task &task, int kind, const XmlElement::Ptr &document);
    void onFault(const Task &task, const MarvossErrors &errors);
    bool removeTask(const Task &task);

    QList<Task> m_pendingTasks;
};
