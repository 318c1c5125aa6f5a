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
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one ending, any case") << QStringList{u".png"_s} << QStringList{u"a.png"_s, u"b.PNG"_s};
        QTest::newRow("two endings") << QStringList{u".jpg"_s, u".png"_s}
                                     << QStringList{u"a.png"_s, u"b.PNG"_s, u"c.jpg"_s};
        QTest::newRow("no such ending") << QStringList{u".svg"_s} << QStringList{};
    }

    void listsFilesByTheirEndings()
    {
        QFETCH(QStringList, endings);
        QFETCH(QStringList, names);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A folder named like a picture, a name with the ending inside, and one without.
        for (const QString &file : {u"c.jpg"_s, u"b.PNG"_s, u"a.png"_s, u"a.png.txt"_s, u"png"_s}) {
            QFile created(folder.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(u"d.png"_s));
        QCOMPARE(FolderFiles::endingWith(QDir(folder.path()), endings), names);
        QStringList wildcards;
        for (const QString &ending : endings)
            wildcards << u'*' + ending;
        QCOMPARE(QDir(folder.path()).entryList(wildcards, QDir::Files, QDir::Name), names);
    }
};

QTEST_GUILESS_MAIN(TestFolderFiles)
#include "tst_FolderFiles.moc"
