#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <ctime>

// The program itself: it starts, shows the home screen, puts the sign-in over it because no
// one is signed in, and ends cleanly when asked to.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    static qint64 monotonicNs()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // The program's own process: itself, or its descendant under a wrapper such as xvfb-run.
    static qint64 programPid(qint64 root)
    {
        QHash<qint64, qint64> parents;
        QHash<qint64, QString> names;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QString line = QString::fromUtf8(stat.readAll());
            const qsizetype open = line.indexOf(u'('), close = line.lastIndexOf(u')');
            if (open < 0 || close < 0)
                continue;
            names.insert(pid, line.mid(open + 1, close - open - 1));
            parents.insert(pid, line.mid(close + 2).split(u' ').value(1).toLongLong());
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (it.value() != u"orvelle")
                continue;
            for (qint64 p = it.key(); p > 1; p = parents.value(p)) {
                if (p == root)
                    return it.key();
            }
        }
        return -1;
    }

    static QString program()
    {
        return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../src/app/orvelle"));
    }

    static void run(QProcess &process, const QStringList &wrapper, const QString &platform, bool marks)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under a real display too the leak check runs: what the D-Bus and GL client libraries
        // keep at exit is suppressed by name (tests/lsan.supp), nothing else. The GL driver's
        // frames carry no frame pointers, so only a full unwind shows which library it was.
        if (marks)
            env.insert(QStringLiteral("ORVELLE_STARTUP_MARKS"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("ORVELLE_STARTUP_MARKS"));
        if (platform.isEmpty()) {
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("fast_unwind_on_malloc=0"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        }
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("clients.mobile.common.view.components.ViewNavigator.debug=true"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args = wrapper;
        args << program();
        process.start(args.takeFirst(), args);
    }

private Q_SLOTS:
    void startsShowsTheSignInAndQuitsCleanly_data()
    {
        QTest::addColumn<QStringList>("wrapper");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("marks"); // the benchmarks' time marks asked for
        QTest::newRow("offscreen") << QStringList() << QStringLiteral("offscreen") << true;
        QTest::newRow("X display") << QStringList{QStringLiteral("xvfb-run"), QStringLiteral("-a")} << QString()
                                   << false;
    }

    void startsShowsTheSignInAndQuitsCleanly()
    {
        QFETCH(QStringList, wrapper);
        QFETCH(QString, platform);
        QFETCH(bool, marks);
        QVERIFY2(QFileInfo::exists(program()), qPrintable(program()));
        if (!wrapper.isEmpty() && QStandardPaths::findExecutable(wrapper.first()).isEmpty())
            QSKIP("xvfb-run is not installed");

        QProcess process;
        const qint64 startedNs = monotonicNs();
        run(process, wrapper, platform, marks);
        QVERIFY(process.waitForStarted(10000));
        QByteArray output;
        const QRegularExpression signIn(QStringLiteral("active screen LoginView of 2"));
        // The benchmarks' mark of the first paint, with the monotonic clock read after this
        // test started the program. The first screen painted is the sign-in: the home screen
        // gives way to it at once.
        const QRegularExpression mark(QStringLiteral("^orvelle-mark first-screen (\\d+) LoginView$"),
                                      QRegularExpression::MultilineOption);
        const auto seen = [&output](const QRegularExpression &re) {
            return re.match(QString::fromUtf8(output)).hasMatch();
        };
        QElapsedTimer clock;
        clock.start();
        while (!(seen(signIn) && (!marks || seen(mark))) && clock.elapsed() < 60000) {
            process.waitForReadyRead(1000);
            output += process.readAll();
            QVERIFY2(process.state() == QProcess::Running, output.constData());
        }
        QVERIFY2(output.contains("active screen HomeView of 1"), output.constData());
        QVERIFY2(seen(signIn), output.constData());
        QVERIFY(output.indexOf("HomeView of 1") < output.indexOf("LoginView of 2"));
        if (marks) {
            QVERIFY2(seen(mark), output.constData());
            const qint64 markedNs = mark.match(QString::fromUtf8(output)).captured(1).toLongLong();
            QVERIFY2(markedNs > startedNs && markedNs < monotonicNs(), output.constData());
        }

        // As on Quit: the event loop ends and everything is torn down in order.
        const qint64 pid = programPid(process.processId());
        QVERIFY(pid > 0);
        // The web engine stays out of the start: it loads when the advertisement strip wants it;
        // so does the media framework, until the first song or video.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6WebEngine"));
        QVERIFY(!mapped.contains("libQt6Multimedia"));
        QVERIFY(!mapped.contains("libpulse"));
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(process.waitForFinished(30000));
        output += process.readAll();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, output.constData());
        QCOMPARE(output.contains("orvelle-mark"), marks);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
