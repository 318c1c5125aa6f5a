#include "platform/FolderFiles.h"

#include <algorithm>

QStringList FolderFiles::endingWith(const QDir &folder, const QStringList &endings, QDir::Filters filters)
{
    QStringList names = folder.entryList(filters, QDir::Name);
    names.removeIf([&endings](const QString &name) {
        return std::none_of(endings.cbegin(), endings.cend(),
                            [&name](const QString &ending) { return name.endsWith(ending, Qt::CaseInsensitive); });
    });
    return names;
}
