#pragma once

#include <QFunctionPointer>
#include <QString>

// Where the program finds the files it ships with. Installed, they lie in the folders that
// GNUInstallDirs gives them, reached from the program's own folder, so that any prefix (and a
// DESTDIR) works and no path of the build tree is compiled in; in the build tree, and for the
// tests and benchmarks, they lie beside the program.
class InstallLayout
{
public:
    // A shipped data file (the settings file): the installed one when there is one, else the
    // one beside the program, which need not exist either.
    static QString dataFile(const QString &name);
    // A loadable module of the program (the web view, the media players), looked up the same way.
    static QString moduleFile(const QString &name);
    // The entry point `symbol` of that module, loaded for the rest of the run; null, with the
    // loader's reason in *error, when the module cannot be loaded or lacks it.
    static QFunctionPointer moduleEntryPoint(const QString &name, const char *symbol, QString *error);
};
