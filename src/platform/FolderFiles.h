#pragma once

#include <QDir>
#include <QStringList>

// Files of a folder by the endings of their names ("*.png" in QDir's terms). QDir's name
// filters make each wildcard a regular expression: the expression library's code and its
// compiled patterns, at start-up, where comparing the names' ends is enough.
class FolderFiles
{
public:
    // Names ending in any of the endings, compared as QDir's wildcards compare (case
    // insensitively unless the filters say QDir::CaseSensitive), sorted as QDir::Name sorts.
    // The filters choose the kinds of entries (files, system entries); QDir::AllDirs, which
    // keeps folders whatever their names, is not for this.
    static QStringList endingWith(const QDir &folder, const QStringList &endings, QDir::Filters filters = QDir::Files);
};
