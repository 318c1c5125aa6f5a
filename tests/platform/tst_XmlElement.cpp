#include "platform/XmlElement.h"

#include <QTest>

class TestXmlElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseKeepsAttributeOrder();
    void badInputGivesError_data();
    void badInputGivesError();
    void refusesLoops();
    void appendMovesFromOldParent();
    void deepCopyIsIndependent();
    void rewritesKeepValues();
    void removeChildrenNamed();
    void textAndCData();
};

void TestXmlElement::parseKeepsAttributeOrder()
{
    const auto e = XmlElement::parse(R"(<file z="1" a="&lt;&amp;&quot;" m="é€😀"><x/></file>)");
    QVERIFY(e);
    QCOMPARE(e->attributeNames(), QStringList({"z", "a", "m"}));
    QCOMPARE(e->attribute(u"a"), QStringLiteral("<&\""));
    QCOMPARE(e->attribute(u"m"), QStringLiteral("é€😀"));
    QCOMPARE(e->attributeUtf8(u"m"), QByteArrayView("é€😀"));
    QCOMPARE(e->attribute(u"none"), QString());
    e->setAttribute(u"b", u"new");
    const QString written = e->toXmlString();
    QCOMPARE(written, QStringLiteral(R"(<file z="1" a="&lt;&amp;&quot;" m="é€😀" b="new"><x/></file>)"));
    QCOMPARE(XmlElement::parse(written.toUtf8())->toXmlString(), written);
}

void TestXmlElement::badInputGivesError_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<a><b></a>");
    QTest::newRow("two roots") << QByteArray("<a/><b/>");
    QTest::newRow("too deep") << QByteArray("<a>").repeated(XmlElement::MAX_DEPTH + 1);
}

void TestXmlElement::badInputGivesError()
{
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(!XmlElement::parse(text, &error));
    QVERIFY(!error.isEmpty());
}

void TestXmlElement::refusesLoops()
{
    const auto a = XmlElement::create(u"a");
    const auto b = XmlElement::create(u"b");
    const auto c = XmlElement::create(u"c");
    QVERIFY(a->appendChild(b));
    QVERIFY(b->appendChild(c));
    QVERIFY(!a->appendChild(a));
    QVERIFY(!c->appendChild(a));
    QVERIFY(!c->insertChild(0, b));
    QCOMPARE(c->childCount(), 0);
    QCOMPARE(a->toXmlString(), QStringLiteral("<a><b><c/></b></a>"));
}

void TestXmlElement::appendMovesFromOldParent()
{
    const auto a = XmlElement::create(u"a");
    const auto b = XmlElement::create(u"b");
    const auto x = XmlElement::create(u"x");
    a->appendChild(x);
    b->appendChild(x);
    QCOMPARE(a->childCount(), 0);
    QCOMPARE(x->parent(), b);
    a->appendChild(XmlElement::create(u"y"));
    a->appendChild(XmlElement::create(u"z"));
    a->insertChild(0, a->children()[1]); // z to the front
    QCOMPARE(a->toXmlString(), QStringLiteral("<a><z/><y/></a>"));
}

void TestXmlElement::deepCopyIsIndependent()
{
    const auto e = XmlElement::parse(R"(<a k="v"><b k="w">t</b></a>)");
    const auto copy = e->deepCopy();
    QVERIFY(!copy->parent());
    copy->setAttribute(u"k", u"changed");
    copy->children()[0]->setText(u"other");
    QCOMPARE(e->toXmlString(), QStringLiteral(R"(<a k="v"><b k="w">t</b></a>)"));
    QCOMPARE(copy->children()[0]->parent(), copy);
}

void TestXmlElement::rewritesKeepValues()
{
    const auto e = XmlElement::create(u"a");
    e->setAttribute(u"x", u"long value here");
    e->setAttribute(u"y", u"2");
    for (int i = 0; i < 2000; ++i) // many rewrites: the value store is compacted, not grown
        e->setAttribute(u"x", QString::number(i).repeated(1 + i % 7));
    QCOMPARE(e->attribute(u"x"), QStringLiteral("1999").repeated(1 + 1999 % 7));
    QCOMPARE(e->attribute(u"y"), QStringLiteral("2"));
    QVERIFY(e->removeAttribute(u"x"));
    QVERIFY(!e->hasAttribute(u"x"));
    QCOMPARE(e->attributeNames(), QStringList{"y"});
}

void TestXmlElement::removeChildrenNamed()
{
    const auto e = XmlElement::parse("<a><file/><x/><file/><y/></a>");
    const auto first = e->children()[0];
    QCOMPARE(e->removeChildrenNamed(u"file"), 2);
    QVERIFY(!first->parent());
    QCOMPARE(e->toXmlString(), QStringLiteral("<a><x/><y/></a>"));
    QCOMPARE(e->removeChildrenNamed(u"never-seen-name"), 0);
}

void TestXmlElement::textAndCData()
{
    const auto e = XmlElement::parse("<a><![CDATA[x <y>]]></a>");
    QVERIFY(e && e->isCData());
    QCOMPARE(e->text(), QStringLiteral("x <y>"));
    e->setText(u"x ]]> y", true); // the end marker inside a CDATA text is split on writing
    QCOMPARE(XmlElement::parse(e->toXmlString().toUtf8())->text(), QStringLiteral("x ]]> y"));
    const auto withChild = XmlElement::parse("<a><b>t</b></a>");
    QCOMPARE(withChild->textForm(), QStringLiteral("<a><b>t</b></a>"));
    QCOMPARE(withChild->children()[0]->textForm(), QStringLiteral("t"));
}

QTEST_GUILESS_MAIN(TestXmlElement)
#include "tst_XmlElement.moc"
