/*
 * Compares FolderFiles::endingWith with QDir's own wildcard listing. The data rows give endings,
 * filters and expected names; the test builds the same small folder for each row and holds both
 * listings to the one expected list.
 */
#include "platform/FolderFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFolderFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The names QDir's wildcards ("*.png") would list, in QDir::Name's order.
    void listsFilesByTheirEndings_data()
    {
        QTest::addColumn<QStringList>("endings");
        QTest::addColumn<QDir::Filters>("filters");
        QTest::addColumn<QStringList>("names");
        // QDir::Files is what keeps the folder d.png out of the results, although its name has the
        // right ending.
        const QDir::Filters files = QDir::Files;
        QTest::newRow("one ending, any case") << QStringList{u".png"_s} << files << QStringList{u"a.png"_s, u"b.PNG"_s};
        // With CaseSensitive added, b.PNG no longer matches ".png", so one name is left of the two
        // above.
        QTest::newRow("one ending, its case")
            << QStringList{u".png"_s} << (files | QDir::CaseSensitive) << QStringList{u"a.png"_s};
        // The endings are given with .jpg first, yet c.jpg comes last: the order follows the
        // names, not the endings.
        QTest::newRow("two endings") << QStringList{u".jpg"_s, u".png"_s} << files
                                     << QStringList{u"a.png"_s, u"b.PNG"_s, u"c.jpg"_s};
        QTest::newRow("no such ending") << QStringList{u".svg"_s} << files << QStringList{};
    }

    void listsFilesByTheirEndings()
    {
        QFETCH(QStringList, endings);
        QFETCH(QDir::Filters, filters);
        QFETCH(QStringList, names);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A folder named like a picture, a name with the ending inside, and one without.
        for (const QString &file : {u"c.jpg"_s, u"b.PNG"_s, u"a.png"_s, u"a.png.txt"_s, u"png"_s}) {
            QFile created(folder.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(u"d.png"_s));
        QCOMPARE(FolderFiles::endingWith(QDir(folder.path()), endings, filters), names);
        QStringList wildcards;
        // Turns ".png" into "*.png", the form entryList expects.
        for (const QString &ending : endings)
            wildcards << u'*' + ending;
        QCOMPARE(QDir(folder.path()).entryList(wildcards, filters, QDir::Name), names);
    }
};

QTEST_GUILESS_MAIN(TestFolderFiles)
#include "tst_FolderFiles.moc"
