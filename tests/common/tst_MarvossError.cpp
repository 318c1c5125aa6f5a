/*
 * Checks how numeric error codes become resource keys and then localized texts, both for the
 * general error class and for the edition's subclass, which adds a bundle of its own. Expected
 * texts are fetched through the same ResourceManager, so the tests pin down which key and bundle
 * are used and not the wording. Separate cases cover full code ranges, the gaps in them, and the
 * error's fields and predicates.
 */
#include "common/DruvelMarvossError.h"
#include "common/MarvossError.h"
#include "platform/ResourceManager.h"

#include <QtTest>

class TestMarvossError : public QObject
{
    Q_OBJECT

    static QString text(const char *bundle, const char *key)
    {
        return ResourceManager::instance().getString(QString::fromLatin1(bundle), QString::fromLatin1(key));
    }

private Q_SLOTS:
    void keysByCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        QTest::newRow("server rule") << 7 << "error.marvoss.SHARE_FROM_EMAIL_UNDEFINED";
        QTest::newRow("3 shares a key") << 3 << "error.marvoss.badRequest";
        QTest::newRow("5 shares a key") << 5 << "error.marvoss.badRequest";
        QTest::newRow("48 uses the administration rule") << 48 << "error.marvoss.preferences.ACCOUNTS_LIMIT_EXCEEDED";
        QTest::newRow("administration rule") << -10000 << "error.marvoss.preferences.OV_ERR_SETUP_FROM_WAN_NOT_ALLOWED";
        QTest::newRow("session timeout") << 401 << "error.marvoss.sessionTimeout";
        QTest::newRow("transport") << 500 << "error.marvoss.connection";
        QTest::newRow("offline") << 52 << "error.marvoss.offline";
        QTest::newRow("client") << 1005 << "vistrel.error.couldNotConnectToVektaClient";
    }
    void keysByCode()
    {
        QFETCH(int, code);
        QFETCH(QString, key);
        QCOMPARE(MarvossError::keyEntry(code), QStringList{key});
        const QString localized = MarvossError(QString(), code).localizedMessage();
        // Needed before the comparison: if the key had no text, both sides could come back empty
        // and still be equal.
        QVERIFY(!localized.isEmpty());
        QCOMPARE(localized, ResourceManager::instance().getString("resources", key));
    }

    void everyKnownCodeHasAText()
    {
        // The codes outside the two unbroken ranges added below. -10018 and -10020 also occur in
        // the second range and are simply checked twice.
        const QList<int> codes = {401, 403, 404, 500, 1001, 1002, 1003, 1004, 1005, 42, 44, 46, 48, 49, 50, 51, 52,
                                  -10000, -10018, -10020, -10032, -10034, -10036};
        QList<int> all = codes;
        for (int c = 1; c <= 34; ++c)
            all << c;
        // Runs downwards from -10001 to -10031. -10019 is left out because
        // unknownCodesHaveNoText() expects it to have no text.
        for (int c = -10001; c >= -10031; --c) {
            if (c != -10019)
                all << c;
        }
        for (int code : all) {
            QVERIFY2(!MarvossError::keyEntry(code).isEmpty(), qPrintable(QString::number(code)));
            QVERIFY2(!MarvossError(QString(), code).localizedMessage().isEmpty(), qPrintable(QString::number(code)));
        }
    }

    void unknownCodesHaveNoText()
    {
        // isNull() is stricter than isEmpty(): an empty but non-null string would fail. The
        // message given to the constructor must not appear as a substitute either.
        QVERIFY(MarvossError("device text", 9999).localizedMessage().isNull());
        // 35 is the first code after the range 1 to 34 checked above. The edition's class does
        // have a text for it, as the next test shows.
        QVERIFY(MarvossError(QString(), 35).localizedMessage().isNull());
        QVERIFY(MarvossError(QString(), -10019).localizedMessage().isNull());
    }

    void editionCodesReadTheirOwnBundle()
    {
        QCOMPARE(DruvelMarvossError(QString(), 35).localizedMessage(),
                 text("druvelCommonResource", "error.marvoss.DRUVEL_ACCOUNT_NOT_BOUND"));
        QCOMPARE(DruvelMarvossError(QString(), 1000).localizedMessage(),
                 text("druvelCommonResource", "error.marvoss.BACKUP_FILE_SCHEDULED_FOR_DELETION"));
        // A code the edition does not override still gets its text from the general bundle.
        QCOMPARE(DruvelMarvossError(QString(), 2).localizedMessage(), text("resources", "error.marvoss.fileAlreadyExists"));
        // In a list of plain errors it keeps what it is.
        const MarvossErrors list{DruvelMarvossError(QString(), 47)};
        QCOMPARE(list.first().localizedMessage(),
                 text("druvelCommonResource", "error.marvoss.DRUVEL_KINSA_ACCOUNT_NOT_ACTIVATED"));
    }

    void predicatesAndFields()
    {
        auto xml = XmlElement::create(u"error");
        const MarvossError e("msg", 13, xml);
        QCOMPARE(e.message(), QStringLiteral("msg"));
        QCOMPARE(e.getXML(), xml);
        QVERIFY(e.isUserError());
        QVERIFY(!MarvossError(QString(), 3).isUserError());
        QVERIFY(MarvossError(QString(), 401).isSessionTimeout());
        QVERIFY(MarvossError(QString(), 15).isReleaseVersionMismatched());
        // 52 has a localized text, yet message() stays null: it returns only what the constructor
        // was given.
        QVERIFY(MarvossError(QString(), 52).message().isNull());
        // Errors travel as a QVariant, so the list must come out of one with its codes intact.
        const QVariant body = QVariant::fromValue(MarvossErrors{e});
        QCOMPARE(body.value<MarvossErrors>().first().errorID(), 13);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMarvossError)
#include "tst_MarvossError.moc"
