/*
 * Checks how PreferenceVO reads the attributes of a preference element and how validate() judges a
 * text typed for it. For empty text the required flag decides; otherwise the type chooses the
 * rule. Numbers and dates are held against a "low|high" range in the validation attribute, strings
 * against a regular expression, and bool and time accept anything. The validate cases are table
 * rows, each applied to a new, empty preference.
 */
#include "model/PreferenceVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

#include <cmath>

class TestPreferenceVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyElementOfItsOwn();
    void booleanReadings();
    void weight_data();
    void weight();
    void validate_data();
    void validate();
    void listValues();
};

void TestPreferenceVO::emptyElementOfItsOwn()
{
    PreferenceVO p;
    QVERIFY(p.getXML());
    QCOMPARE(p.getXML()->name(), QStringLiteral("preference"));
    p.setRequired(true);
    QCOMPARE(p.requiredAsStr(), QStringLiteral("true"));
}

void TestPreferenceVO::booleanReadings()
{
    // Preferences read "true" in any case but not "1".
    PreferenceVO p(xml(R"(<preference sort="TRUE" required="1" reloadRequired="true"/>)"));
    QVERIFY(p.sort());
    QVERIFY(!p.required());
    QVERIFY(p.reloadRequired());
}

void TestPreferenceVO::weight_data()
{
    QTest::addColumn<QString>("text"); // "<absent>" for none
    QTest::addColumn<double>("value");  // NaN for not-a-number
    QTest::newRow("absent") << "<absent>" << qQNaN();
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("unit after digits") << "12px" << 12.0;
    // Unlike the width of a picture, a weight understands the 0x prefix: 1A is 16 + 10 = 26.
    QTest::newRow("hexadecimal") << "0x1A" << 26.0;
    QTest::newRow("blank and sign") << "  -3" << -3.0;
    QTest::newRow("letters") << "px" << qQNaN();
}

void TestPreferenceVO::weight()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    PreferenceVO p;
    // The attribute is set only when the row has a text, because a missing weight must read as NaN
    // and not as 0.
    if (text != "<absent>")
        p.getXML()->setAttribute(u"weight", text);
    if (std::isnan(value))
        QVERIFY(std::isnan(p.weight()));
    else
        QCOMPARE(p.weight(), value);
}

void TestPreferenceVO::validate_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("validation");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty, required in capitals") << "string" << "" << "TRUE" << "" << false;
    QTest::newRow("empty, not required") << "button" << "" << "" << "" << true;
    QTest::newRow("bool takes anything") << "bool" << "" << "" << "whatever" << true;
    QTest::newRow("time takes anything") << "time" << "" << "" << "25:99" << true;
    QTest::newRow("button refuses text") << "button" << "" << "" << "x" << false;
    QTest::newRow("unknown type refuses text") << "" << "" << "" << "x" << false;
    QTest::newRow("number in range") << "number" << "1|100" << "" << "50" << true;
    // The fraction is cut off before the comparison, so 100.9 counts as 100 and still fits, while
    // 101 does not.
    QTest::newRow("number, fraction at the top") << "number" << "1|100" << "" << "100.9" << true;
    QTest::newRow("number below") << "number" << "1|100" << "" << "0" << false;
    QTest::newRow("number above") << "number" << "1|100" << "" << "101" << false;
    QTest::newRow("not a number") << "number" << "1|100" << "" << "abc" << false;
    QTest::newRow("negative range") << "number" << "-5|-1" << "" << "-3" << true;
    QTest::newRow("negative range, 0") << "number" << "-5|-1" << "" << "0" << false;
    // The range is searched for inside the text, so the words around "1|10" are ignored and 11 is
    // above the upper bound.
    QTest::newRow("range inside text") << "number" << "between 1|10 only" << "" << "11" << false;
    QTest::newRow("no range") << "number" << "any" << "" << "1e9" << true;
    QTest::newRow("hexadecimal number") << "number" << "" << "" << "0x10" << true;
    // A range that is missing or has an unreadable bound does not restrict the number.
    QTest::newRow("unreadable bound") << "number" << "-|5" << "" << "3" << true;
    QTest::newRow("string without rule") << "string" << "" << "" << "Anything" << true;
    QTest::newRow("string pattern found") << "string" << "[0-9]" << "" << "ab1" << true;
    QTest::newRow("string pattern absent") << "bigString" << "^[0-9]+$" << "" << "ab1" << false;
    // The #csv# prefix applies the pattern to each piece between commas, not counting the blank
    // after a comma. An empty piece, as in "abc,,def", has to match as well and fails here because
    // + wants at least one letter.
    QTest::newRow("csv of lower-case words") << "string" << "#csv#^[a-z]+$" << "" << "abc, def" << true;
    QTest::newRow("csv with upper case") << "string" << "#csv#^[a-z]+$" << "" << "abc, Def" << false;
    QTest::newRow("csv with empty piece") << "string" << "#csv#^[a-z]+$" << "" << "abc,,def" << false;
    // By default a $ in QRegularExpression also matches just before a final newline, which would
    // let this text through; the end of the pattern has to mean the very end of the text.
    QTest::newRow("final newline") << "string" << "^[a-z]+$" << "" << "abc\n" << false;
    QTest::newRow("csv piece with a final newline") << "string" << "#csv#^[a-z]+$" << "" << "abc, def\n" << false;
    // A broken pattern refuses the text, whereas an unreadable range or date accepts it.
    QTest::newRow("pattern that does not compile") << "string" << "([a-z" << "" << "abc" << false;
    QTest::newRow("date inside") << "date" << "01/01/2010|12/31/2011" << "" << "06/15/2011" << true;
    QTest::newRow("date after") << "date" << "01/01/2010|12/31/2011" << "" << "01/01/2012" << false;
    QTest::newRow("date before") << "date" << "01/01/2010|12/31/2011" << "" << "12/31/2009" << false;
    QTest::newRow("year first") << "date" << "2010/01/01|2011/12/31" << "" << "2011/06/30 12:00" << true;
    // The upper bound is the start of its day, so one minute past midnight on the last day is
    // already outside.
    QTest::newRow("time past the last day") << "date" << "2010/01/01|2011/12/31" << "" << "2011/12/31 00:01" << false;
    QTest::newRow("no date") << "date" << "01/01/2010|12/31/2011" << "" << "someday" << true;
    QTest::newRow("dashes") << "date" << "2010-01-01|2010-12-31" << "" << "2011-01-01" << false;
}

void TestPreferenceVO::validate()
{
    QFETCH(QString, type);
    QFETCH(QString, validation);
    QFETCH(QString, required);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    PreferenceVO p;
    p.getXML()->setAttribute(u"type", type);
    // An empty column means the attribute is left off, not set to empty text; the type is always
    // set, even when empty.
    if (!validation.isEmpty())
        p.getXML()->setAttribute(u"validation", validation);
    if (!required.isEmpty())
        p.getXML()->setAttribute(u"required", required);
    QCOMPARE(p.validate(text), accepted);
}

void TestPreferenceVO::listValues()
{
    PreferenceVO p(xml(R"(<preference type="list"><value>a</value><other/><value>b</value></preference>)"));
    const auto values = p.listValues();
    // Only value children count, so the element between them is skipped and "b" has index 1.
    QCOMPARE(values.size(), size_t(2));
    QCOMPARE(values[1]->text(), QStringLiteral("b"));
}

QTEST_GUILESS_MAIN(TestPreferenceVO)
#include "tst_PreferenceVO.moc"
