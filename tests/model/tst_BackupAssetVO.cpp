/*
 * Checks how backup nodes built from small XML fragments derive their status, dates and children,
 * and how they merge and clone. A typical test creates a node through BackupAssetVO::create, then
 * reads getters or the XML attributes back, since setters write through to the element. The _data
 * functions feed rows to the test of the same name. Two pieces of state are shared by the whole
 * process, the Clock source and the AssetCache instance, so cleanup() resets both after each test
 * and each data row.
 */
#include "model/AssetCache.h"
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/FolderVO.h"
#include "model/StorageDeviceVO.h"
#include "platform/Clock.h"

#include "model/ModelTestUtil.h"

#include <QTest>

class TestBackupAssetVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Drops the fixed time that nextBackup() installs, so later tests do not run against it.
        Clock::setSource(nullptr);
        // Tests that compare the cache count with 0 or 1 rely on starting from an empty map.
        AssetCache::instance().dispose();
    }
    void status_data();
    void status();
    void readings();
    void nextBackup_data();
    void nextBackup();
    void mergeNormalisesAndSkipsRestoreCodes();
    void childrenStayOutOfIdentityMap();
    void cloneLeavesTheChildrenWithTheOriginal();
    void identityMapRefusesBackupNodes();
    void storageDevice();
};

// Storage class 1 reads the _online attributes and class 2 the _usb ones. Each row gives the
// attributes, the class to ask about and the expected status.
void TestBackupAssetVO::status_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("storageClass");
    QTest::addColumn<QString>("status");
    // A copy whose source is gone stays archived even though operation 0 is scheduled; the same
    // operation without a copy gives waitingForBackup further down.
    QTest::newRow("source gone, backup") << R"(exists_online="1" exists_fs="0" scheduled_storage_operation_online="0")" << 1 << "archived";
    QTest::newRow("synchronized") << R"(exists_online="1" exists_fs="1" scheduled_storage_operation_online="3")" << 1 << "backedUpSynchronized";
    QTest::newRow("exists, nothing scheduled") << R"(exists_online="1" exists_fs="1")" << 1 << "archived";
    // Operations 4 and 1 both mean a pending removal while a copy exists. Without a copy,
    // operation 1 gives notBackedUp instead.
    QTest::newRow("removal, source gone") << R"(exists_usb="1" scheduled_storage_operation_usb="4")" << 2 << "waitingForRemoval";
    QTest::newRow("removal, source present") << R"(exists_usb="1" exists_fs="1" scheduled_storage_operation_usb="1")" << 2 << "waitingForRemoval";
    QTest::newRow("waiting") << R"(scheduled_storage_operation_usb="0")" << 2 << "waitingForBackup";
    QTest::newRow("not backed up") << R"(scheduled_storage_operation_online="1")" << 1 << "notBackedUp";
    // Class 7 matches neither destination, so the online copy is not considered and the fallback
    // status comes back.
    QTest::newRow("other storage class") << R"(exists_online="1")" << 7 << "waitingForBackup";
}

void TestBackupAssetVO::status()
{
    QFETCH(QString, attributes);
    QFETCH(int, storageClass);
    QFETCH(QString, status);
    // The temporary QByteArray lives until the end of the full expression, so the pointer from
    // constData() stays valid while xml() parses it.
    const auto node = BackupAssetVO::create(xml(QByteArray("<file " + attributes.toUtf8() + "/>").constData()));
    QCOMPARE(node->getBackupStatus(storageClass), status);
}

void TestBackupAssetVO::readings()
{
    // Numeric codes are read from their leading digits, so "12ab" gives 12, and a code that is
    // absent gives 0. Date text that cannot be parsed gives an invalid QDateTime.
    const auto node = BackupAssetVO::create(xml(R"(<file backup_native_status_code_usb="12ab" exists_fs="" last_backup_date_usb="never"/>)"));
    QCOMPARE(node->type(), AssetVO::DOCUMENT_TYPE);
    node->setType(AssetVO::IMAGE_TYPE);
    QCOMPARE(node->getXML()->attribute(u"type"), QStringLiteral("2"));
    QCOMPARE(node->backupErrorNativeUSB(), 12);
    QCOMPARE(node->backupErrorContextUSB(), 0);
    QVERIFY(node->sourceMissing());
    QVERIFY(!node->lastUSBBackup().isValid());
    QCOMPARE(node->mediaFilter(), QStringLiteral("all"));
    node->setScheduledOpOnline(BackupAssetVO::NONE);
    QCOMPARE(node->getXML()->attribute(u"scheduled_storage_operation_online"), QString(""));
    node->setScheduledOpOnline(9); // no such operation: nothing written
    QCOMPARE(node->scheduledOpOnline(), BackupAssetVO::NONE);
    // Dates are stored as seconds with a fraction: 1300000000500 ms becomes "1300000000.5".
    // Reading whole seconds back drops the half.
    node->setLastOnlineBackup(QDateTime::fromMSecsSinceEpoch(1'300'000'000'500));
    QCOMPARE(node->getXML()->attribute(u"last_backup_date_online"), QStringLiteral("1300000000.5"));
    QCOMPARE(node->lastBackup().toSecsSinceEpoch(), 1300000000); // the USB date is invalid
}

void TestBackupAssetVO::nextBackup_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("daysAhead");
    QTest::newRow("before four") << QTime(3, 59) << 0;
    // The daily slot is 04:00 and the boundary is exclusive: at 03:59 the next run is today, at
    // exactly 04:00 it is already tomorrow.
    QTest::newRow("at four") << QTime(4, 0) << 1;
    QTest::newRow("evening") << QTime(22, 30) << 1;
}

void TestBackupAssetVO::nextBackup()
{
    QFETCH(QTime, now);
    QFETCH(int, daysAhead);
    const QDate today(2012, 6, 14);
    // The clock value and the expected date are both built in local time, so the result does not
    // depend on the time zone of the machine.
    const qint64 at = QDateTime(today, now, Qt::LocalTime).toMSecsSinceEpoch();
    // Captured by value, because the source stays installed after this function returns, until
    // cleanup() runs.
    Clock::setSource([at] { return at; });
    // Only the online operation is scheduled, so the USB date is invalid and nextBackup() has to
    // fall back to the online one.
    const auto node = BackupAssetVO::create(xml(R"(<file scheduled_storage_operation_online="0"/>)"));
    QCOMPARE(node->nextOnlineBackup(), QDateTime(today.addDays(daysAhead), QTime(4, 0), Qt::LocalTime));
    QVERIFY(!node->nextUSBBackup().isValid());
    QCOMPARE(node->nextBackup(), node->nextOnlineBackup());
}

void TestBackupAssetVO::mergeNormalisesAndSkipsRestoreCodes()
{
    const auto live = BackupAssetVO::create(xml(R"(<file restore_native_status_code_usb="5"/>)"));
    // The merge rewrites operation 4 as 1 and copies the backup code 8, but leaves the restore
    // code alone: live keeps 5 although the incoming node says 9.
    live->updateVO(*BackupAssetVO::create(xml(R"(<file scheduled_storage_operation_usb="4" backup_native_status_code_usb="8" restore_native_status_code_usb="9"/>)")));
    const auto e = live->getXML();
    QCOMPARE(e->attribute(u"scheduled_storage_operation_usb"), QStringLiteral("1"));
    QCOMPARE(e->attribute(u"backup_native_status_code_usb"), QStringLiteral("8"));
    // Neither fragment carries this attribute or exists_online; the merge itself writes the "0".
    QCOMPARE(e->attribute(u"backup_context_status_code_online"), QStringLiteral("0"));
    QCOMPARE(e->attribute(u"exists_online"), QStringLiteral("0"));
    QCOMPARE(live->restoreErrorNativeUSB(), 5);
}

void TestBackupAssetVO::childrenStayOutOfIdentityMap()
{
    // The fragment announces two folders but contains only one file. loadedChildren() counts just
    // the child supplied, while folders() already has two entries of folder type.
    const auto node = BackupAssetVO::create(xml(R"(<file type="1" href="/b" nbFiles="1" nbFolders="2">
        <file type="2" href="/b/1"/></file>)"));
    QCOMPARE(node->loadedChildren(), 1);
    QVERIFY(std::dynamic_pointer_cast<BackupAssetVO>(node->getChildAt(0)));
    QCOMPARE(node->folders()->size(), 2);
    QCOMPARE(node->folders()->at(0)->type(), AssetVO::FOLDER_TYPE);
    QCOMPARE(node->childFromHRef("/b/1"), node->getChildAt(0));
    // Merging another backup node places its children as a page, still outside the map.
    node->updateVO(*BackupAssetVO::create(xml(R"(<file type="1" href="/b" nbFiles="1" nbFolders="2"><file type="2" href="/b/2"/></file>)")));
    QCOMPARE(node->getChildAt(0)->href(), QStringLiteral("/b/2"));
    // Checked after both the initial parse and the merge, so neither path may register nodes in
    // the map.
    QCOMPARE(AssetCache::instance().count(), 0);
    const auto copy = std::dynamic_pointer_cast<BackupAssetVO>(node->clone());
    QVERIFY(copy && copy != node);
    QCOMPARE(copy->href(), QStringLiteral("/b"));
}

void TestBackupAssetVO::cloneLeavesTheChildrenWithTheOriginal()
{
    const auto node = BackupAssetVO::create(xml(R"(<file type="1" href="/b" nbFiles="1" nbFolders="1">
        <file type="2" href="/b/1" exists_usb="1"/><file type="1" href="/b/d"/></file>)"));
    // The original children are held here before cloning, so the checks below can tell whether the
    // clone took them over or changed their parent.
    const AssetVO::Ptr file = node->getChildAt(0);
    const AssetVO::Ptr folder = node->getChildAt(1);
    const auto copy = std::dynamic_pointer_cast<BackupAssetVO>(node->clone());
    QVERIFY(copy);
    QCOMPARE(file->parent(), AssetVO::Ptr(node));
    QCOMPARE(folder->parent(), AssetVO::Ptr(node));
    QCOMPARE(node->childFromHRef("/b/d"), folder);
    // The copy holds children of its own, with the same fields.
    QCOMPARE(copy->loadedChildren(), 2);
    const auto copiedFile = std::dynamic_pointer_cast<BackupAssetVO>(copy->getChildAt(0));
    // Compares pointers: the copied file must be a separate object, not the original shared by two
    // parents.
    QVERIFY(copiedFile && copiedFile != file);
    QCOMPARE(copiedFile->parent(), AssetVO::Ptr(copy));
    QVERIFY(copiedFile->existsUSB());
    // Looking up by href in the copy must find the copy's own folder, whose parent is the copy and
    // not node.
    QCOMPARE(copy->childFromHRef("/b/d")->parent(), AssetVO::Ptr(copy));
}

void TestBackupAssetVO::identityMapRefusesBackupNodes()
{
    const auto node = BackupAssetVO::create(xml(R"(<file type="1" href="/b"><file type="2" href="/b/1"/></file>)"));
    AssetCache::instance().addAsset(node, true);
    // Zero covers the child /b/1 as well as the node itself.
    QCOMPARE(AssetCache::instance().count(), 0);
    // Nor through a content folder that happens to hold one.
    const auto folder = FolderVO::create(xml(R"(<file type="folder" href="/f"/>)"), false);
    folder->addChild(node);
    AssetCache::instance().addAsset(folder, true);
    // Only the content folder is registered; the backup node below it is skipped when its children
    // are walked.
    QCOMPARE(AssetCache::instance().count(), 1);
    QCOMPARE(AssetCache::instance().getAsset("/f"), AssetVO::Ptr(folder));
    QVERIFY(!AssetCache::instance().getAsset("/b"));
}

void TestBackupAssetVO::storageDevice()
{
    // An almost-full warning is a separate state and must not be reported as full.
    StorageDeviceVO almost("d", "usb", 1.5, 1, false, QString(), StorageDeviceVO::WARNING_ALMOST_FULL);
    QVERIFY(!almost.isDeviceFull());
    QCOMPARE(almost.sizeFormatted(), QStringLiteral("1.5MB"));
    StorageDeviceVO full("d", "usb", 0, 0, false, QString(), "full");
    QVERIFY(full.isDeviceFull());
}

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it.
QTEST_GUILESS_MAIN(TestBackupAssetVO)
#include "tst_BackupAssetVO.moc"
