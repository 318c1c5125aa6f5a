#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
// installedFolder is relative to the installed program's folder (CMake's ORVELLE_*_FROM_PROGRAM).
QString locate(const QString &installedFolder, const QString &name)
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(program.filePath(installedFolder + u'/' + name));
    return QFileInfo::exists(installed) ? installed : program.filePath(name);
}
} // namespace

QString InstallLayout::dataFile(const QString &name)
{
    return locate(QStringLiteral(ORVELLE_DATA_FROM_PROGRAM), name);
}

QString InstallLayout::moduleFile(const QString &name)
{
    return locate(QStringLiteral(ORVELLE_MODULE_FROM_PROGRAM), name);
}

QFunctionPointer InstallLayout::moduleEntryPoint(const QString &name, const char *symbol, QString *error)
{
    // A QLibrary does not unload its library when it goes: the module stays for the run.
    QLibrary library(moduleFile(name));
    const QFunctionPointer entry = library.resolve(symbol);
    if (!entry && error)
        *error = library.errorString();
    return entry;
}
