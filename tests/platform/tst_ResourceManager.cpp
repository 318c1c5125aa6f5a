/*
 * Checks how text resources are parsed, filled with parameters and looked up. Parsing and
 * substitution are static calls tested on their own. Lookups go through a singleton whose override
 * directory and locale chain decide which files are read, so both are reset after each case. The
 * last case reads the built-in bundles with no override directory set.
 */
#include "platform/ResourceManager.h"

#include <QTemporaryDir>
#include <QtTest>

class TestResourceManager : public QObject
{
    Q_OBJECT

private:
    // Creates the missing parent directories first, since opening a file does not. The file is
    // flushed and closed when f goes out of scope, so a lookup made after the call sees the whole
    // content.
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private Q_SLOTS:
    void cleanup()
    {
        ResourceManager::instance().setOverrideDirectory({});
        ResourceManager::instance().setLocaleChain({QStringLiteral("en_US")});
    }

    void parsesPropertiesFiles()
    {
        // The doubled backslashes reach the parser as escapes it must decode itself, such as a
        // backslash and an n becoming a line break. The \r\n after Hello is a real line ending,
        // and the \r must not stay in the value.
        const auto texts = ResourceManager::parseProperties(
            "# comment\n! also a comment\nplain = Hello\r\nescaped=line\\none\\ttab \\u00e9\nnoequals\nempty=\n");
        QCOMPARE(texts.value("plain"), QStringLiteral("Hello"));
        QCOMPARE(texts.value("escaped"), QString::fromUtf8("line\none\ttab \u00e9"));
        QVERIFY(texts.contains("empty"));
        QVERIFY(!texts.contains("noequals"));
        // The keys are plain, escaped and empty. A key with nothing after its equals sign is kept,
        // while a line without the sign adds no entry.
        QCOMPARE(texts.size(), 2 + 1);
    }

    void fillsPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << "{0} of {1}" << QStringList{"3", "7"} << "3 of 7";
        QTest::newRow("repeated") << "{0}{0}" << QStringList{"a"} << "aa";
        // Index 1 lies past the end of a one-item list, so its placeholder is left in the text as
        // written.
        QTest::newRow("missing parameter stays") << "{0} {1}" << QStringList{"a"} << "a {1}";
        QTest::newRow("not a placeholder") << "{x} {" << QStringList{"a"} << "{x} {";
    }
    void fillsPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parameters);
        QFETCH(QString, expected);
        QCOMPARE(ResourceManager::substitute(text, parameters), expected);
    }

    void looksUpBundleFilesAndFolderAtTheMomentOfUse()
    {
        QTemporaryDir dir;
        write(dir.filePath("en_US/sample.properties"), "a=from file\nshared=file\n");
        write(dir.filePath("en_US/sample/extra.properties"), "b=from folder {0}\nshared=folder\n");
        write(dir.filePath("fr_FR/sample.properties"), "a=du fichier\n");
        auto &rm = ResourceManager::instance();
        rm.setOverrideDirectory(dir.path());
        QCOMPARE(rm.getString("sample", "a"), QStringLiteral("from file"));
        QCOMPARE(rm.getString("sample", "b", {"x"}), QStringLiteral("from folder x"));
        // Both the bundle's file and a file in its folder define this key, and the folder wins.
        QCOMPARE(rm.getString("sample", "shared"), QStringLiteral("folder"));
        // A missing key gives a null string, which a caller can tell from a text that is present
        // but empty.
        QVERIFY(rm.getString("sample", "nope").isNull());
        QVERIFY(!rm.hasKey("sample", "nope"));
        // The new chain takes effect on the next lookup. The key a is now found in fr_FR, while b
        // is absent there and falls back to en_US.
        rm.setLocaleChain({"fr_FR", "en_US"});
        QCOMPARE(rm.getString("sample", "a"), QStringLiteral("du fichier"));
        QCOMPARE(rm.getString("sample", "b", {"y"}), QStringLiteral("from folder y"));
    }

    void shipsTheBuiltInBundles()
    {
        auto &rm = ResourceManager::instance();
        QVERIFY(!rm.getString("resources", "error.marvoss.connection").isEmpty());
        QVERIFY(!rm.getString("druvelCommonResource", "error.marvoss.DRUVEL_ACCOUNT_NOT_BOUND").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResourceManager)
#include "tst_ResourceManager.moc"
