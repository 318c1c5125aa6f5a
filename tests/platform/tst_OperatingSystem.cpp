/*
 * Checks the system name built from the kernel, then a source function set in its place. The
 * source is shared static state, so the second case clears it with nullptr, after which the name
 * must no longer be the substitute.
 */
#include "platform/OperatingSystem.h"

#include <QSysInfo>
#include <QtTest>

class TestOperatingSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theKernelNamesTheSystemWithItsRelease()
    {
        const QString name = OperatingSystem::name();
#ifdef Q_OS_LINUX
        QVERIFY2(name.startsWith(QStringLiteral("Linux ")), qPrintable(name));
#endif
        // Unlike the prefix, the ending is checked on all platforms.
        QVERIFY2(name.endsWith(u' ' + QSysInfo::kernelVersion()), qPrintable(name));
    }

    void aSourceReplacesTheKernelUntilCleared()
    {
        OperatingSystem::setNameSource([] { return QStringLiteral("Plan 9"); });
        QCOMPARE(OperatingSystem::name(), QStringLiteral("Plan 9"));
        OperatingSystem::setNameSource(nullptr);
        QVERIFY(OperatingSystem::name() != QStringLiteral("Plan 9"));
    }
};

QTEST_GUILESS_MAIN(TestOperatingSystem)
#include "tst_OperatingSystem.moc"
