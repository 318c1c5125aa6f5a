/*
 * Checks the XmlElement tree: reading, writing, changing attributes, moving children, and the
 * shared ownership of nodes. Reading has two ways, a fast parser for common documents and Qt's
 * stream reader for the rest. The last tests run both on the same bytes and compare the trees as
 * text through xmlTreeText, with the reader's answer as the measure. parse() has to give the
 * reader's result and message wherever the fast way gives up.
 */
#include "platform/XmlElement.h"
#include "support/XmlTreeText.h"

#include <QtTest>

class TestXmlElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesAttributesChildrenAndTextInOrder()
    {
        QString error;
        auto root = XmlElement::parse(R"(<list count="2" b="x &amp; y">
            <file href="/a" name="A"/>
            <note><![CDATA[<b>bold</b>]]></note>
            <file href="/b"/>
        </list>)", &error);
        QVERIFY2(root, qPrintable(error));
        QCOMPARE(root->name(), QStringLiteral("list"));
        // The order is that of the document, not alphabetical.
        QCOMPARE(root->attributeNames(), (QStringList{"count", "b"}));
        QCOMPARE(root->attribute(u"b"), QStringLiteral("x & y"));
        QCOMPARE(root->attribute(u"missing"), QString());
        // attribute() gives an empty string for a missing name, so hasAttribute() is needed to
        // tell missing from empty.
        QVERIFY(!root->hasAttribute(u"missing"));
        // The line breaks and indentation between the children do not count as children.
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->childrenNamed(u"file").size(), size_t(2));
        QCOMPARE(root->firstChild(u"file")->attribute(u"name"), QStringLiteral("A"));
        auto note = root->firstChild(u"note");
        // The element remembers that its text came from a CDATA section, which the writer needs to
        // put it back as one.
        QVERIFY(note->isCData());
        QCOMPARE(note->text(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(note->textForm(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(note->parent(), root);
    }

    void serialisesWhatItParsed()
    {
        // Already in the form the writer uses: double quotes, attributes out of alphabetical
        // order, "<d/>" for an empty element. That is why the output can be compared character by
        // character.
        const QString xml = QStringLiteral(R"(<a z="1" y="&lt;2&gt;" x="&quot;"><b>t &amp; u</b><c><![CDATA[x]]></c><d/></a>)");
        auto root = XmlElement::parse(xml.toUtf8());
        QVERIFY(root);
        QCOMPARE(root->toXmlString(), xml);
        auto again = XmlElement::parse(root->toXmlString().toUtf8());
        QCOMPARE(again->toXmlString(), xml);
    }

    // A value's tabs, line ends and quotes are written escaped, so that they read back as they
    // were rather than as spaces; in text only what XML needs is escaped.
    void writesWhiteSpaceAndQuotesSoTheyReadBack()
    {
        auto e = XmlElement::create(u"a");
        const QString written = QStringLiteral("\"x\"\t1\n2\r3");
        e->setAttribute(u"v", written);
        e->setText(written);
        // In the value the quotes, tab, line feed and carriage return become references, as a
        // parser turns literal white space there into spaces. In the text just the carriage return
        // does, because a parser reads a bare one as a line feed.
        QCOMPARE(e->toXmlString(), QStringLiteral("<a v=\"&quot;x&quot;&#9;1&#10;2&#13;3\">\"x\"\t1\n2&#13;3</a>"));
        const auto again = XmlElement::parse(e->toXmlString().toUtf8());
        QVERIFY(again);
        QCOMPARE(again->attribute(u"v"), written);
        QCOMPARE(again->text(), written);
    }

    void writesAttributesInPlaceAndAppendsNewOnes()
    {
        auto e = XmlElement::create(u"file");
        e->setAttribute(u"name", u"long original value");
        e->setAttribute(u"size", u"10");
        // First a shorter value than the old one, then a longer one for size: one may fit in the
        // old place and the other cannot. Neither changes the order of the names.
        e->setAttribute(u"name", u"short");
        e->setAttribute(u"size", u"a much longer value than before");
        e->setAttribute(u"type", QString::fromUtf8("bild \u00E9\U0001F600"));
        QCOMPARE(e->attribute(u"name"), QStringLiteral("short"));
        QCOMPARE(e->attribute(u"size"), QStringLiteral("a much longer value than before"));
        QCOMPARE(e->attribute(u"type"), QString::fromUtf8("bild \u00E9\U0001F600"));
        QCOMPARE(e->attributeNames(), (QStringList{"name", "size", "type"}));
        // The result tells whether there was something to remove, so the second call gives false.
        QVERIFY(e->removeAttribute(u"size"));
        QVERIFY(!e->removeAttribute(u"size"));
        QCOMPARE(e->attributeNames(), (QStringList{"name", "type"}));
        // The lengths run from 1 to 50 and start over three times, so the value both grows and
        // shrinks. The neighbouring type must come through unharmed.
        for (int i = 0; i < 200; ++i)
            e->setAttribute(u"name", QString(i % 50 + 1, u'x'));
        QCOMPARE(e->attribute(u"name"), QString(50, u'x')); // the last write, i = 199
        QCOMPARE(e->attribute(u"type"), QString::fromUtf8("bild \u00E9\U0001F600"));
    }

    void refusesCycles()
    {
        auto a = XmlElement::create(u"a");
        auto b = XmlElement::create(u"b");
        auto c = XmlElement::create(u"c");
        // Builds the chain a, b, c. Below, a node is refused as its own child, and c refuses both
        // its parent and its grandparent. A ring of shared pointers would not be freed, and a walk
        // down it would not end.
        QVERIFY(a->appendChild(b));
        QVERIFY(b->appendChild(c));
        QVERIFY(!a->appendChild(a));
        QVERIFY(!c->appendChild(a));
        QVERIFY(!c->appendChild(b));
        QVERIFY(!a->appendChild(nullptr));
        // A refused call must leave the tree as it was.
        QCOMPARE(c->childCount(), 0);
        QVERIFY(a->isAncestorOf(c.get()));
    }

    void movesAChildBetweenParents()
    {
        auto a = XmlElement::create(u"a");
        auto b = XmlElement::create(u"b");
        auto x = XmlElement::create(u"x");
        auto y = XmlElement::create(u"y");
        a->appendChild(x);
        a->appendChild(y);
        // Appending takes the child out of its old parent first, since a node has one parent at a
        // time.
        QVERIFY(b->appendChild(x));
        QCOMPARE(a->childCount(), 1);
        QCOMPARE(x->parent(), b);
        QVERIFY(a->insertChild(0, x));
        QCOMPARE(a->children().front(), x);
        // The index is counted with x still in its old place. The list is x, y and 2 means the
        // end; once x is taken out just one entry is left, so the position has to be corrected
        // before x goes in after y.
        QVERIFY(a->insertChild(2, x)); // re-order within the same parent
        QCOMPARE(a->children().back(), x);
        QCOMPARE(a->childCount(), 2);
        QVERIFY(a->removeChild(x));
        QVERIFY(!x->parent());
        // x no longer belongs to a, so there is nothing to remove and the call says so.
        QVERIFY(!a->removeChild(x));
    }

    void deepCopyIsIndependent()
    {
        auto root = XmlElement::parse("<a k=\"v\"><b n=\"1\"><c/></b></a>");
        auto copy = root->deepCopy();
        // The copy is a root of its own, wherever the original stood.
        QVERIFY(!copy->parent());
        copy->firstChild(u"b")->setAttribute(u"n", u"2");
        copy->setAttribute(u"k", u"w");
        QCOMPARE(root->firstChild(u"b")->attribute(u"n"), QStringLiteral("1"));
        QCOMPARE(root->attribute(u"k"), QStringLiteral("v"));
        // The children inside the copy must point to the copy; a parent link taken over from the
        // original would lead back into the wrong tree.
        QCOMPARE(copy->firstChild(u"b")->parent(), copy);
        QCOMPARE(root->firstChild(u"b")->parent(), root);
    }

    void parentIsHeldWeakly()
    {
        XmlElement::Ptr child;
        {
            // root is the one owner of the tree and goes at the end of this block. The child lives
            // on through its own pointer, and its parent() then gives null instead of a dangling
            // element or one kept alive by its child.
            auto root = XmlElement::parse("<a><b/></a>");
            child = root->firstChild();
        }
        QVERIFY(child);
        QVERIFY(!child->parent());
    }

    void refusesBadDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("<html><body>502 Bad Gateway");
        QTest::newRow("truncated") << QByteArray("<list><file href=\"/a\"");
        QTest::newRow("two roots") << QByteArray("<a/><b/>");
        // One level more than allowed. The tags are properly closed, so depth is the one reason to
        // refuse it.
        QTest::newRow("too deep") << QByteArray(QByteArray("<a>").repeated(XmlElement::MAX_DEPTH + 1)
                                                + QByteArray("</a>").repeated(XmlElement::MAX_DEPTH + 1));
        QTest::newRow("undeclared entity") << QByteArray("<a>&bogus;</a>");
    }
    void refusesBadDocuments()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        // A refusal shows in two ways, a null result and a message; callers may rely on either.
        QVERIFY(!XmlElement::parse(bytes, &error));
        QVERIFY(!error.isEmpty());
    }

    void entityExpansionBombEndsQuickly()
    {
        QByteArray doc = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
        // Each entity names the one before it ten times: lol1 is ten times "lol", lol2 is ten
        // times lol1. The ninth would be 10^9 copies of three characters. The first round leaves
        // the number out because the base entity has none.
        for (int i = 1; i <= 9; ++i)
            doc += "<!ENTITY lol" + QByteArray::number(i) + " \""
                + QByteArray("&lol" + (i == 1 ? QByteArray() : QByteArray::number(i - 1)) + ";").repeated(10) + "\">";
        doc += "]><lolz>&lol9;</lolz>";
        QString error;
        auto root = XmlElement::parse(doc, &error);
        // Either refused, or expanded within the reader's limit: never a billion characters.
        QVERIFY(!root || root->text().size() < 10'000'000);
    }

    void utf8ViewOfAttribute()
    {
        const auto e = XmlElement::parse(R"(<file m="é€😀" e=""/>)");
        QCOMPARE(e->attributeUtf8(u"m"), QByteArrayView("é€😀"));
        // True for a value that is empty and for an attribute that is not there; hasAttribute()
        // tells the two apart.
        QVERIFY(e->attributeIsEmpty(u"e"));
        QVERIFY(e->attributeIsEmpty(u"absent"));
    }

    void manyRewritesKeepValues()
    {
        const auto e = XmlElement::create(u"a");
        e->setAttribute(u"x", u"long value here");
        e->setAttribute(u"y", u"2");
        for (int i = 0; i < 2000; ++i) // the value store is compacted along the way, not grown
            e->setAttribute(u"x", QString::number(i).repeated(1 + i % 7));
        QCOMPARE(e->attribute(u"x"), QStringLiteral("1999").repeated(1 + 1999 % 7));
        // Compacting moves the stored values, so the attribute that was not rewritten is the one
        // to check.
        QCOMPARE(e->attribute(u"y"), QStringLiteral("2"));
        QVERIFY(e->removeAttribute(u"x"));
        QCOMPARE(e->attributeNames(), QStringList{"y"});
    }

    void removesChildrenByName()
    {
        const auto e = XmlElement::parse("<a><file/><x/><file/><y/></a>");
        // Held here so that the element outlives its removal and its parent can still be asked
        // for.
        const auto first = e->children()[0];
        // Returns how many were removed. The two are not next to each other, so the search has to
        // go on past x.
        QCOMPARE(e->removeChildrenNamed(u"file"), 2);
        QVERIFY(!first->parent());
        QCOMPARE(e->toXmlString(), QStringLiteral("<a><x/><y/></a>"));
        QCOMPARE(e->removeChildrenNamed(u"never-seen-name"), 0);
    }

    void cdataEndMarkerSurvivesWriting()
    {
        const auto e = XmlElement::parse("<a><![CDATA[x <y>]]></a>");
        QVERIFY(e && e->isCData());
        QCOMPARE(e->text(), QStringLiteral("x <y>"));
        // The text goes out as CDATA again, where "]]>" would end the section too early. How the
        // writer gets round that is left open; the text has to read back whole.
        e->setText(u"x ]]> y", true);
        QCOMPARE(XmlElement::parse(e->toXmlString().toUtf8())->text(), QStringLiteral("x ]]> y"));
    }

    // What the device sends reads the fast way, to the reader's tree.
    void fastParseReadsTheCommonCase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Starts with a UTF-8 byte order mark and mixes both kinds of quotes in the declaration.
        QTest::newRow("declaration, comments, instruction")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?>\n<!-- c -->"
                          "<?app x?><list><file href=\"/a\"/></list>\n<!-- after -->\n");
        QTest::newRow("references") << QByteArray(
            "<a v=\"&lt;&gt;&amp;&apos;&quot; &#65;&#x1F600;\">x &amp; y &#10;</a>");
        // Runs of white space alone, white space beside text, a space written as a reference and
        // one in CDATA: the two parsers must agree on which of them are kept.
        QTest::newRow("white space kept and dropped")
            << QByteArray("<a> x <b>  </b> y <c>\n\t</c><d> &#32; </d><e><![CDATA[  ]]></e></a>");
        QTest::newRow("tab and line feed in a value") << QByteArray("<a v=\"1\t2\n3\" w='\"'/>");
        // XML reads a carriage return, with or without a line feed after it, as one line feed, and
        // in a value as one space. The row has both forms in a value, in text and in CDATA.
        QTest::newRow("line ends") << QByteArray(
            "<a v=\"1\r\n2\r3\">x\r\ny\rz<b>\r\n</b><c><![CDATA[p\r\nq\r]]></c></a>\r\n");
        // The section ends at the last two brackets before ">", so its content is "<raw> ] ]" and
        // the third bracket belongs to the text.
        QTest::newRow("text around children and CDATA")
            << QByteArray("<a>one<b/>two<![CDATA[<raw> ] ]]]>three]x<!-- c -->four</a>");
        QTest::newRow("prefixed names") << QByteArray("<n:a xmlns:n=\"urn:x\" n:v=\"1\"><n:b/></n:a>");
        QTest::newRow("UTF-8 text and values") << QByteArray("<a name=\"é€😀\">Grüße 😀</a>");
        QTest::newRow("a listing") << QByteArray(
            R"(<file type="folder" href="/f" nbFiles="2">)"
            R"(<file type="image" name="a.jpg" href="/f/a" width="640"/>)"
            R"(<file type="audio" href="/f/b"><tags><tag> x </tag></tags></file></file>)");
    }
    void fastParseReadsTheCommonCase()
    {
        QFETCH(QByteArray, bytes);
        const auto fast = XmlElement::parseFast(bytes);
        // A null here would mean that the fast parser left the document to the reader, which
        // parse() would hide.
        QVERIFY(fast);
        QString error;
        const auto read = XmlElement::parseWithReader(bytes, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(xmlTreeText(fast), xmlTreeText(read));
    }

    // Runs of text and values of every length up to past the reader's buffers: the reader
    // reports each run of text whole, so white space is dropped alike.
    void fastParseMatchesTheReaderOnALargeDocument()
    {
        QByteArray doc = "<list>";
        // The lengths cycle by 61, 37, 11 and 53, which share no factor, so they meet in ever new
        // combinations. Spaces before and after the x alone go through their 37 * 11 = 407 pairs
        // several times in 3000 rounds.
        for (int k = 0; k < 3000; ++k) {
            doc += "<t v=\"" + QByteArray(k % 61, 'v') + "&amp;\">" + QByteArray(k % 37, ' ') + "x"
                   + QByteArray(k % 11, ' ') + "</t><w>" + QByteArray(k % 53, ' ') + "</w>\n";
        }
        doc += "</list>";
        // Called directly, not through parse(), so that falling back to the reader cannot pass for
        // a match.
        const auto fast = XmlElement::parseFast(doc);
        QVERIFY(fast);
        const auto read = XmlElement::parseWithReader(doc);
        QVERIFY(read);
        QCOMPARE(xmlTreeText(fast), xmlTreeText(read));
    }

    // The rest, faults included, is the reader's: parse() answers as it does, message and all.
    void fastParseLeavesTheRestToTheReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("document type") << QByteArray("<!DOCTYPE a><a/>");
        // Well-formed, as are some other rows: a null from the fast parser means "not handled",
        // not "bad document".
        QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>");
        QTest::newRow("name beyond ASCII") << QByteArray("<caf\xC3\xA9/>");
        QTest::newRow("local name starting with a digit") << QByteArray("<b:3_/>");
        QTest::newRow("element name past the reader's length") << "<" + QByteArray(4097, 'a') + "/>";
        QTest::newRow("attribute name past the reader's length") << "<a " + QByteArray(4097, 'b') + "=\"1\"/>";
        QTest::newRow("mismatched end tag") << QByteArray("<a><b></a></b>");
        QTest::newRow("attribute twice") << QByteArray("<a v=\"1\" v=\"2\"/>");
        QTest::newRow("truncated") << QByteArray("<list><file href=\"/a\"");
        QTest::newRow("end marker in text") << QByteArray("<a>x ]]> y</a>");
        QTest::newRow("malformed UTF-8") << QByteArray("<a>\xC3(</a>");
        QTest::newRow("lead byte past four") << QByteArray("<a>\xF8\x9F\x98\x80</a>");
        QTest::newRow("control character") << QByteArray("<a>\x01</a>");
        QTest::newRow("double hyphen in a comment") << QByteArray("<a><!-- x -- y --></a>");
        QTest::newRow("character reference to nothing") << QByteArray("<a>&#0;</a>");
        QTest::newRow("undeclared entity") << QByteArray("<a>&nbsp;</a>");
        QTest::newRow("declaration's encoding without a value") << QByteArray("<?xml version=\"1.0\" encoding?><a/>");
        QTest::newRow("declaration late") << QByteArray("<a/><?xml version=\"1.0\"?>");
        QTest::newRow("text after the root") << QByteArray("<a/>x");
        QTest::newRow("no root") << QByteArray("<!-- only -->");
    }
    void fastParseLeavesTheRestToTheReader()
    {
        QFETCH(QByteArray, bytes);
        // The fast parser has to notice what it cannot handle and give nothing at all, not a
        // partial tree.
        QVERIFY(!XmlElement::parseFast(bytes));
        QString viaParse, viaReader;
        const auto parsed = XmlElement::parse(bytes, &viaParse);
        const auto read = XmlElement::parseWithReader(bytes, &viaReader);
        // For rows that the reader refuses both trees are null, so xmlTreeText is given null on
        // both sides.
        QCOMPARE(xmlTreeText(parsed), xmlTreeText(read));
        // Equal messages, not just equal trees: a caller sees the reader's wording and no trace of
        // the first attempt.
        QCOMPARE(viaParse, viaReader);
    }
};

QTEST_GUILESS_MAIN(TestXmlElement)
#include "tst_XmlElement.moc"
