/*
 * Lists the folder once, sorted by name, then drops the names without a wanted ending, which
 * leaves the order intact.
 */
#include "platform/FolderFiles.h"

#include <algorithm>

QStringList FolderFiles::endingWith(const QDir &folder, const QStringList &endings, QDir::Filters filters)
{
    const Qt::CaseSensitivity sensitivity =
        filters.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QStringList names = folder.entryList(filters, QDir::Name);
    // With no endings given, none_of is true for each name and the result is empty.
    names.removeIf([&endings, sensitivity](const QString &name) {
        return std::none_of(endings.cbegin(), endings.cend(),
                            [&name, sensitivity](const QString &ending) { return name.endsWith(ending, sensitivity); });
    });
    return names;
}
