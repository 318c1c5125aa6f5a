/*
 * Table-driven checks of JavaScript-style conversions: escaping, number parsing and printing,
 * rounding, 32-bit wrapping and regular expressions. Each _data slot fills rows that the slot of
 * the same name fetches one at a time and compares with an expected result. The tables run once
 * per locale row: initTestCase makes the comma locale loadable or records why it is not, init
 * switches to the row's locale before each data row, and cleanupTestCase puts "C" back. Doubles
 * are compared exactly, so an error of one unit in the last place fails a row.
 */
#include "platform/EcmaScript.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Expected value of the rows that are "not a number". NaN is unequal to itself, so a row holding
// it has to be compared through sameNumber().
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// A locale whose decimal separator is a comma.
const char DECIMAL_COMMA_LOCALE[] = "de_DE.UTF-8";

// Exact equality that also lets NaN match NaN. QCOMPARE on two doubles is a fuzzy comparison and
// would let a last-bit rounding error through. Since 0.0 == -0.0 is true, tests that care about
// the sign of zero compare std::signbit as well.
bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
}

// Every test runs under the "C" locale and under one with a decimal comma: Qt sets the C
// library's locale from the environment, and no conversion may depend on it.
class TestEcmaScript : public QObject
{
    Q_OBJECT

    QTemporaryDir m_locales;
    // Empty while the comma locale is usable. Otherwise it holds the reason, which init() shows
    // when it skips the rows of that locale.
    QString m_localeProblem;

private Q_SLOTS:
    // Global data: QtTest repeats each test function, with its whole table, for both of these
    // rows.
    void initTestCase_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow(DECIMAL_COMMA_LOCALE) << QByteArray(DECIMAL_COMMA_LOCALE);
    }

    // Runs once, before the first test. A missing locale is recorded and not failed here, because
    // a failure in initTestCase would also stop the "C" rows.
    void initTestCase()
    {
        // setlocale() returns null for a locale it cannot load and then leaves the current one in
        // place, so this is a plain availability test.
        if (std::setlocale(LC_ALL, DECIMAL_COMMA_LOCALE)) {
            std::setlocale(LC_ALL, "C");
            return;
        }
        // Not installed on this machine: build it from the C library's locale sources.
        QProcess localedef;
        // The output argument contains a slash, so localedef writes a directory there and leaves
        // the system's locale archive alone. The directory carries the locale's own name because
        // it is looked up by that name under LOCPATH.
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                      QStringLiteral("UTF-8"), m_locales.filePath(DECIMAL_COMMA_LOCALE)});
        // waitForFinished() is also false when the tool could not be started, so a machine without
        // localedef ends up here too.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
            m_localeProblem = QStringLiteral("localedef could not build %1 (are the locale sources installed?): %2")
                                  .arg(DECIMAL_COMMA_LOCALE, QString::fromLocal8Bit(localedef.readAllStandardError()));
            return;
        }
        // The C library looks for locales in this directory. It must be set before the next
        // setlocale() call, which would otherwise fail like the first one.
        qputenv("LOCPATH", m_locales.path().toLocal8Bit());
        if (!std::setlocale(LC_ALL, DECIMAL_COMMA_LOCALE))
            m_localeProblem = QStringLiteral("%1 was built but does not load").arg(DECIMAL_COMMA_LOCALE);
        std::setlocale(LC_ALL, "C");
    }

    // Runs before each data row and sets the locale anew, so a row does not depend on what the one
    // before it left behind.
    void init()
    {
        QFETCH_GLOBAL(QByteArray, locale);
        if (locale == "C") {
            QVERIFY(std::setlocale(LC_ALL, "C"));
            return;
        }
        // Only the comma rows get this far, so the "C" rows still run on a machine that cannot
        // build the locale.
        if (!m_localeProblem.isEmpty())
            QSKIP(qPrintable(m_localeProblem));
        QVERIFY(std::setlocale(LC_ALL, locale.constData()));
        // Proves that the separator really is a comma. With a dot here the comma rows would pass
        // without testing anything.
        QCOMPARE(std::localeconv()->decimal_point, ",");
    }

    void cleanupTestCase() { std::setlocale(LC_ALL, "C"); }

    // Each row is used in both directions, so "expected" must unescape to exactly "input". Units
    // up to U+00FF become %XX and larger ones %uXXXX, with upper-case hex digits.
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
        // Escaping works on UTF-16 units, not on code points. U+1F600 less 0x10000 is 0xF600; its
        // upper ten bits give D800 + 3D = D83D and its lower ten DC00 + 200 = DE00.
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

    // Radix 0 means "not given": decimal, or hexadecimal after a 0x prefix. Reading stops at the
    // first character that is no digit of the radix, and the result is NaN if no digit came before
    // it.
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
        // The prefix is taken off first and leaves no digits, so the result is NaN and not the 0
        // in front of the x.
        QTest::newRow("bare 0x") << "0x" << 0 << NaN;
        QTest::newRow("hex stops at g") << "0x1g" << 0 << 1.0;
        QTest::newRow("exponent not read") << "1e3" << 0 << 1.0;
        QTest::newRow("fraction cut") << "12.9" << 0 << 12.0;
        QTest::newRow("leading zero is decimal") << "099" << 0 << 99.0;
        QTest::newRow("binary") << "11" << 2 << 3.0;
        QTest::newRow("radix 16 strips prefix") << "0x10" << 16 << 16.0;
        QTest::newRow("radix 36") << "z" << 36 << 35.0;
        // 36 is the largest radix, since the digits 0-9 and a-z run out there.
        QTest::newRow("radix out of range") << "10" << 37 << NaN;
        QTest::newRow("big") << "12345678901234567890" << 0 << 12345678901234567890.0;
        QTest::newRow("beyond the largest number") << QString(400, u'9') << 10 << Inf;
        // Radix 2, 4, 8, 16 and 32 round once, to nearest with ties to even.
        QTest::newRow("hex 2^53 + 1, tie down to even") << "0x20000000000001" << 0 << 0x1p+53;
        // Doubles are 2 apart here, so 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4. The
        // second has the even mantissa and wins.
        QTest::newRow("hex 2^53 + 3, tie up to even") << "20000000000003" << 16 << 0x1.0000000000002p+53;
        // The value is 2^57 + 17 and doubles are 32 apart, so it is just over the halfway point of
        // 16 and rounds up. The first 14 digits alone look like a tie, which would wrongly round
        // down.
        QTest::newRow("hex, a later digit decides") << "200000000000011" << 16 << 0x1.0000000000001p+57;
        // The last digit is 36 bits below the one that makes the tie, too far for a 64-bit
        // accumulator. The parser has to remember that some later bit was set.
        QTest::newRow("hex, a far bit breaks the tie") << "20000000000001000000001" << 16 << 0x1.0000000000001p+89;
        QTest::newRow("hex, 19 digits") << "3ce4d08e6827dde66a8" << 16 << 0x1.e7268473413efp+73;
        QTest::newRow("binary, 60 digits") << "111010001000110110000001100010000010100100101111100101010011" << 2
                                           << 0x1.d11b0310525f3p+59;
        QTest::newRow("radix 4") << "2212312300232030131201203313103210012002330011303023001330" << 4
                                 << 0x1.4db61718ec31fp+115;
        QTest::newRow("radix 8") << "53326454134654711151142062541" << 8 << 0x1.5b5a585cd6725p+86;
        QTest::newRow("radix 32") << "kbt6mu0j0aajohu" << 32 << 0x1.45f4d6f026053p+74;
        QTest::newRow("odd whole number below 2^53") << "0x10000000000001" << 0 << 4503599627370497.0;
        // 256 hex digits make 1024 bits. The first 53 are ones and the rest start with 011, which
        // is less than half, so the value rounds down to the largest double.
        QTest::newRow("largest number") << QStringLiteral("fffffffffffffb") + QString(242, u'f') << 16 << 0x1.fffffffffffffp+1023;
        // Here the 53 ones are followed by 1 and then zeros, an exact tie. Rounding to even
        // carries into 2^1024, which has no finite double.
        QTest::newRow("halfway above the largest number") << QStringLiteral("fffffffffffffc") + QString(242, u'0') << 16 << Inf;
        // Leading zeros must not use up the 53 significant bits.
        QTest::newRow("leading zeros") << "0x0000000000000000000000001" << 0 << 1.0;
    }
    void parseInt()
    {
        QFETCH(QString, text);
        QFETCH(int, radix);
        QFETCH(double, expected);
        const double got = EcmaScript::parseInt(text, radix);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got)));
    }

    // The longest prefix that forms a decimal number counts, and the rest is ignored. Signs of
    // zero matter in this table.
    void parseFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("leading dot") << ".5" << 0.5;
        QTest::newRow("fraction then letters") << "123.75abc" << 123.75;
        // This row gives the comma locale its point: a conversion that follows the C library's
        // locale would read 1.5 here.
        QTest::newRow("a comma ends the number") << "1,5" << 1.0;
        QTest::newRow("padded, signed, exponent") << " \t-.5e1x" << -5.0;
        // An exponent without digits is not part of the number, so reading falls back to the "2"
        // before it.
        QTest::newRow("dangling exponent") << "2e+" << 2.0;
        QTest::newRow("correctly rounded") << "0.1000000000000000055511151231257827" << 0.1;
        // The text is 2^53 + 1, halfway between two doubles. The even one is 2^53.
        QTest::newRow("halfway rounds to even") << "9007199254740993" << 9007199254740992.0;
        QTest::newRow("overflow") << "1e400" << Inf;
        QTest::newRow("long overflow") << QString(400, u'9') + ".5" << Inf;
        // The result is zero but keeps the minus sign, which the signbit comparison in
        // parseFloat() checks.
        QTest::newRow("underflow") << "-1e-400" << -0.0;
        QTest::newRow("smallest subnormal") << "5e-324" << 5e-324;
        // The smallest subnormal is about 4.94e-324. 2e-324 is less than half of that and goes to
        // zero, while 5e-324 above it goes to the subnormal.
        QTest::newRow("below half the smallest subnormal") << "2e-324" << 0.0;
        QTest::newRow("Infinity prefix") << "Infinityx" << Inf;
        QTest::newRow("letters") << "abc" << NaN;
        QTest::newRow("dot only") << "." << NaN;
    }
    void parseFloat()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double got = EcmaScript::parseFloat(text);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got, 'g', 17)));
        // Tells -0.0 from 0.0, which sameNumber() cannot. It applies to the NaN rows too, so those
        // need a NaN with its sign bit clear.
        QCOMPARE(std::signbit(got), std::signbit(expected));
    }

    // The whole text must be a number once blanks at both ends are gone. Letters after the digits
    // give NaN, where parseFloat() would stop and keep the digits, and an empty or blank text is
    // 0.
    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank") << "  \t" << 0.0;
        QTest::newRow("padded") << " 12 " << 12.0;
        QTest::newRow("trailing letters") << "12abc" << NaN;
        QTest::newRow("hex") << "0x1A" << 26.0;
        // A sign goes with decimal numbers only. parseInt() differs and reads the same text as
        // -26.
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
        QTest::newRow("fraction") << "123.75" << 123.75;
        QTest::newRow("hex above 2^53") << "0x200000000000011" << 0x1.0000000000001p+57;
        QTest::newRow("octal above 2^53") << "0o75141456611412016176136041" << 0x1.e9865d8985039p+77;
        QTest::newRow("binary above 2^53") << "0b10111011101101001100010000011110010110110011100011000101011100100010101"
                                           << 0x1.7769883cb6719p+70;
        QTest::newRow("decimal comma") << "1,5" << NaN;
        QTest::newRow("overflow") << "-1e400" << -Inf;
        // The text is worth 1e-325, below the smallest subnormal, although an exponent of -321
        // alone is in range. Range checks have to count the zeros after the dot.
        QTest::newRow("fraction zeros, underflow") << "0.0001e-321" << 0.0;
        // The reverse case: the exponent 310 is too large by itself, but the two fraction places
        // bring the value down to 1e308.
        QTest::newRow("fraction zeros, in range") << "0.01e310" << 1e308;
        // Three leading zeros add nothing, but "10" has two digits, so the value is 1e309 and
        // overflows.
        QTest::newRow("integer zeros, overflow") << "00010e308" << Inf;
    }
    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double got = EcmaScript::toNumber(text);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got)));
    }

    // Halves go up, toward positive infinity, so -2.5 gives -2 where std::round would give -3.
    // Results between -0.5 and 0 keep the minus sign.
    void round_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 2.5 << 3.0;
        QTest::newRow("negative half up") << -2.5 << -2.0;
        // The largest double below 0.5. Computing floor(x + 0.5) fails here, because the sum
        // itself rounds to 1.0.
        QTest::newRow("below a half") << 0.49999999999999994 << 0.0;
        // This is 2^52 + 1. Adding 0.5 gives a tie that rounds to 2^52 + 2, so whole numbers this
        // large must be returned without the addition.
        QTest::newRow("odd whole number below 2^53") << 4503599627370497.0 << 4503599627370497.0;
        QTest::newRow("whole number above 2^53") << 0x1.0000000000001p+57 << 0x1.0000000000001p+57;
        QTest::newRow("largest fraction below 2^52") << 4503599627370495.5 << 4503599627370496.0;
        QTest::newRow("small negative gives -0") << -0.4 << -0.0;
        QTest::newRow("-0.5 gives -0") << -0.5 << -0.0;
        QTest::newRow("NaN") << NaN << NaN;
        QTest::newRow("Infinity") << -Inf << -Inf;
    }
    void round()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        const double got = EcmaScript::round(value);
        QVERIFY2(sameNumber(got, expected), qPrintable(QString::number(got, 'g', 17)));
        QCOMPARE(std::signbit(got), std::signbit(expected));
    }

    // QRegularExpression uses PCRE syntax, which reads several of these patterns differently from
    // JavaScript. The rows hold the JavaScript meaning that regExp() has to produce.
    void regExp_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("whole word") << "^[a-z]+$" << "abc" << true;
        // In PCRE a plain $ also matches before a newline that ends the text.
        QTest::newRow("$ not before a final newline") << "^[a-z]+$" << "abc\n" << false;
        QTest::newRow("^ not after a newline") << "^[a-z]+$" << "1\nabc" << false;
        // The left alternative fails and the right one has to match, so whatever is done to $ must
        // not change how the alternatives are split.
        QTest::newRow("$ in an alternative") << "x$|^b" << "b\n" << true;
        QTest::newRow("$ inside a class") << "[$]" << "5$" << true;
        QTest::newRow("escaped $") << "\\$\\d" << "$5" << true;
        // In PCRE \A, \z and \Z are anchors. JavaScript has no such escapes and takes the letter
        // itself.
        QTest::newRow("\\A is a letter") << "\\Ab" << "Ab" << true;
        QTest::newRow("\\z is a letter") << "b\\z" << "bz" << true;
        QTest::newRow("\\Z is a letter") << "^b\\Z" << "b" << false;
        // In JavaScript [] is a class that matches nothing. PCRE takes a ] right after the opening
        // bracket as a member, so the class would never be closed.
        QTest::newRow("empty class") << "[]a" << "a" << false;
        QTest::newRow("negated empty class") << "^[^]$" << "\n" << true;
        // JavaScript has no POSIX classes. The class ends at the first ] and holds a, [, :, d, i,
        // g and t; the second ] is a literal. So "5" fails here and "d]" matches in the next row.
        QTest::newRow("[ inside a class") << "^[a[:digit:]]$" << "5" << false;
        QTest::newRow("[ inside a class, then ]") << "^[a[:digit:]]$" << "d]" << true;
        QTest::newRow("escaped ] inside a class") << "^[\\]x]+$" << "]x" << true;
    }
    void regExp()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        const QRegularExpression re = EcmaScript::regExp(source);
        // Checked first because an invalid expression matches nothing, which would let the rows
        // that expect false pass.
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        QCOMPARE(re.match(text).hasMatch(), matches);
    }

    // The fraction is cut off, the rest is taken modulo 2^32, and results from 2^31 upward become
    // negative. NaN and infinity give 0.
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
        // 1e20 is 23283064365 * 2^32 + 1661992960, and the remainder is below 2^31, so it stays
        // positive.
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

    // The digits are the fewest that read back as the same double. Plain notation is used from
    // 1e-6 up to but not including 1e21, and exponents outside that range carry their sign.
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
        // The sum is one step above the double nearest to 0.3, so it needs 17 digits to be told
        // apart.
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

// Starts a QCoreApplication, so no display is needed. The class is declared in a .cpp file, so its
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestEcmaScript)
#include "tst_EcmaScript.moc"
