#include "platform/EcmaScript.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
}

class TestEcmaScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escape_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kept set") << "AZaz09@*_+-./" << "AZaz09@*_+-./";
        QTest::newRow("space and ampersand") << "a b&c" << "a%20b%26c";
        QTest::newRow("reserved ascii") << "=?#%:~!'()," << "%3D%3F%23%25%3A%7E%21%27%28%29%2C";
        QTest::newRow("control") << QString(QChar(0x01)) + QChar(0x7F) << "%01%7F";
        QTest::newRow("latin-1") << QString::fromUtf8("é\u00FF") << "%E9%FF";
        QTest::newRow("above U+00FF") << QString::fromUtf8("\u0100\u20AC") << "%u0100%u20AC";
        QTest::newRow("surrogate pair") << QString::fromUtf8("\U0001F600") << "%uD83D%uDE00";
        QTest::newRow("empty") << "" << "";
    }
    void escape()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(EcmaScript::escape(input), expected);
        QCOMPARE(EcmaScript::unescape(expected), input);
    }

    void parseInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("radix");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "42" << 0 << 42.0;
        QTest::newRow("leading blank then letters") << " 12abc" << 0 << 12.0;
        QTest::newRow("no-break space") << QString::fromUtf8("\u00A012") << 0 << 12.0;
        QTest::newRow("letters") << "abc" << 0 << NaN;
        QTest::newRow("empty") << "" << 0 << NaN;
        QTest::newRow("sign only") << "-" << 0 << NaN;
        QTest::newRow("sign then blank") << "- 1" << 0 << NaN;
        QTest::newRow("plus") << "+7" << 0 << 7.0;
        QTest::newRow("negative hex") << "-0x1A" << 0 << -26.0;
        QTest::newRow("bare 0x") << "0x" << 0 << NaN;
        QTest::newRow("hex stops at g") << "0x1g" << 0 << 1.0;
        QTest::newRow("exponent not read") << "1e3" << 0 << 1.0;
        QTest::newRow("fraction cut") << "12.9" << 0 << 12.0;
        QTest::newRow("leading zero is decimal") << "099" << 0 << 99.0;
        QTest::newRow("binary") << "11" << 2 << 3.0;
        QTest::newRow("radix 16 strips prefix") << "0x10" << 16 << 16.0;
        QTest::newRow("radix 36") << "z" << 36 << 35.0;
        QTest::newRow("radix out of range") << "10" << 37 << NaN;
        QTest::newRow("big") << "12345678901234567890" << 0 << 12345678901234567890.0;
    }
    void parseInt()
    {
        QFETCH(QString, text);
        QFETCH(int, radix);
        QFETCH(double, expected);
        const double got = EcmaScript::parseInt(text, radix);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got)));
    }

    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank") << "  \t" << 0.0;
        QTest::newRow("padded") << " 12 " << 12.0;
        QTest::newRow("trailing letters") << "12abc" << NaN;
        QTest::newRow("hex") << "0x1A" << 26.0;
        QTest::newRow("signed hex") << "-0x1A" << NaN;
        QTest::newRow("binary") << "0b101" << 5.0;
        QTest::newRow("octal") << "0o17" << 15.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("dangling exponent") << "1e" << NaN;
        QTest::newRow("leading dot") << "+.5e-1" << 0.05;
        QTest::newRow("trailing dot") << "5." << 5.0;
        QTest::newRow("dot only") << "." << NaN;
        QTest::newRow("Infinity") << "-Infinity" << -Inf;
        QTest::newRow("lower-case infinity") << "infinity" << NaN;
        QTest::newRow("separator") << "1_000" << NaN;
    }
    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double got = EcmaScript::toNumber(text);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got)));
    }

    void toInt32_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("truncates") << 3.9 << 3;
        QTest::newRow("truncates toward zero") << -3.9 << -3;
        QTest::newRow("2^31 wraps") << 2147483648.0 << int(-2147483648LL);
        QTest::newRow("2^32 - 1") << 4294967295.0 << -1;
        QTest::newRow("2^32") << 4294967296.0 << 0;
        QTest::newRow("1e20") << 1e20 << 1661992960;
        QTest::newRow("NaN") << NaN << 0;
        QTest::newRow("Infinity") << Inf << 0;
    }
    void toInt32()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(EcmaScript::toInt32(value), expected);
    }

    void numberToString_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 100.0 << "100";
        QTest::newRow("fraction") << 1.5 << "1.5";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("1e-6 plain") << 0.000001 << "0.000001";
        QTest::newRow("1e-7 exponent") << 0.0000001 << "1e-7";
        QTest::newRow("1.23e-7") << 1.23e-7 << "1.23e-7";
        QTest::newRow("1e20 plain") << 1e20 << "100000000000000000000";
        QTest::newRow("1e21 exponent") << 1e21 << "1e+21";
        QTest::newRow("max") << 1.7976931348623157e308 << "1.7976931348623157e+308";
        QTest::newRow("min subnormal") << 5e-324 << "5e-324";
        QTest::newRow("NaN") << NaN << "NaN";
        QTest::newRow("Infinity") << -Inf << "-Infinity";
    }
    void numberToString()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(EcmaScript::numberToString(value), expected);
    }
};

QTEST_GUILESS_MAIN(TestEcmaScript)
#include "tst_EcmaScript.moc"
