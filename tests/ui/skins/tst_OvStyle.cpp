// The application style: the thin scroll bars, the button skin and the form items' labels,
// measured and drawn under the kit's own style sheets, as the application runs.

#include "platform/StyleManager.h"
#include "ui/lists/OvLabelItemRenderer.h"
#include "ui/lists/OvList.h"
#include "ui/skins/OvStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {
// Painting through grab() works for a widget that has not been shown, children included. The fixed
// format lets whole images be compared with each other.
QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Compares channel by channel, so a difference of 6 in red, green and blue at once still passes.
// Alpha is ignored.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

// What a colour at `alpha` over `under` comes to.
QColor over(QColor top, QColor under)
{
    // A worked channel: white at alpha 0.05 over 48 is 255 * 0.05 + 48 * 0.95, about 58.
    const double a = top.alphaF();
    return QColor(qRound(top.red() * a + under.red() * (1 - a)), qRound(top.green() * a + under.green() * (1 - a)),
                  qRound(top.blue() * a + under.blue() * (1 - a)));
}

// Joins the sheets in name order, which matters because of two equally specific rules Qt applies
// the later one. The added newline keeps the end of one file from running into the start of the
// next, and a file that cannot be opened is passed over silently.
QString kitSheets()
{
    QString sheet;
    const QDir styles(QStringLiteral(":/styles"));
    for (const QString &file : styles.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name)) {
        QFile qss(styles.filePath(file));
        if (qss.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(qss.readAll()) + u'\n';
    }
    return sheet;
}
} // namespace

// The application style, its style sheet and StyleManager are shared by the whole process. They
// are set up once before the first test, and tests that change them put a usable value back at
// their end.
class TestOvStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        OvStyle::installForApplication();
        QVERIFY(OvStyle::isInstalled());
        // Two kinds of sheet are loaded: the .css files feed StyleManager, where the thumb's
        // colour is looked up, while the .qss files go to Qt's own style sheet mechanism.
        const QDir styles(QStringLiteral(":/styles"));
        for (const QString &file : styles.entryList({QStringLiteral("*.css")}, QDir::Files, QDir::Name))
            StyleManager::instance().loadStyleSheet(styles.filePath(file));
        // Set after the style is installed, so that Qt's style sheet handling sits on top of it
        // and the tests measure both together.
        qApp->setStyleSheet(kitSheets());
    }

    void installingAgainKeepsTheOneStyle()
    {
        // By now the style sheets are in force, so the second installation has to recognise the
        // style beneath them and must not stack another on top.
        QStyle *before = QApplication::style();
        OvStyle::installForApplication();
        QCOMPARE(QApplication::style(), before);
    }

    // Whatever the list around them: a row list, a tile list, a plain text field.
    void scrollBarsMeasureTheirFixedSize_data()
    {
        // The host names pick a branch in the test; "alone" matches neither comparison and ends in
        // the last branch, a bar without a container.
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("orientation");
        QTest::newRow("list, vertical") << "list" << int(Qt::Vertical);
        QTest::newRow("list, horizontal") << "list" << int(Qt::Horizontal);
        QTest::newRow("text, vertical") << "text" << int(Qt::Vertical);
        QTest::newRow("text, horizontal") << "text" << int(Qt::Horizontal);
        QTest::newRow("alone, vertical") << "alone" << int(Qt::Vertical);
    }

    void scrollBarsMeasureTheirFixedSize()
    {
        QFETCH(QString, host);
        QFETCH(int, orientation);
        const auto direction = Qt::Orientation(orientation);
        // Owns the outermost widget. In a list or text field the bar is a child and dies with its
        // container; a lone bar is owned directly.
        std::unique_ptr<QWidget> owner;
        QScrollBar *bar = nullptr;
        if (host == u"list") {
            auto *list = new OvList;
            owner.reset(list);
            bar = direction == Qt::Vertical ? list->verticalScrollBar() : list->horizontalScrollBar();
        } else if (host == u"text") {
            auto *text = new QPlainTextEdit;
            owner.reset(text);
            bar = direction == Qt::Vertical ? text->verticalScrollBar() : text->horizontalScrollBar();
        } else {
            bar = new QScrollBar(direction);
            owner.reset(bar);
        }
        // 8 is the thickness and 40 the shortest length, so the two values change places with the
        // direction.
        const QSize expected = direction == Qt::Vertical ? QSize(8, 40) : QSize(40, 8);
        QCOMPARE(bar->sizeHint(), expected);
        // No style option is passed, so the width has to come out right for callers that hand over
        // just the widget.
        QCOMPARE(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar), 8);
    }

    // A list with more rows than fit gives its bar exactly 8 pixels beside the rows.
    void aListGivesItsBarEightPixels()
    {
        OvList list;
        list.setItemRenderer<OvLabelItemRenderer>();
        QStringList rows;
        for (int i = 0; i < 200; ++i)
            rows << QString::number(i);
        list.setStrings(rows);
        // 200 rows of 40 pixels need 8000 pixels of height and the list has 400, so the vertical
        // bar must appear.
        list.setRowHeight(40);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.layoutNow();
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        QCOMPARE(list.verticalScrollBar()->width(), 8);
        // 292 pixels remain for the rows: the bar takes its width from the viewport instead of
        // lying over it, and no frame takes any more.
        QCOMPARE(list.viewport()->width(), 300 - 8);
    }

    // The track covers the bar in white at alpha 0.05, the thumb lies over it in the style
    // "selectionColor" at full alpha, both with corners of radius 4; a new colour shows at
    // the next paint, and the track keeps its own.
    void theThumbTakesTheSelectionColourAtTheNextPaint()
    {
        // On a white ground the faint white track could not be told from what lies under it.
        const QColor under(0x30, 0x60, 0x90);
        QWidget host;
        QPalette background = host.palette();
        background.setColor(QPalette::Window, under);
        host.setPalette(background);
        host.setAutoFillBackground(true);
        auto *bar = new QScrollBar(Qt::Vertical, &host);
        bar->setRange(0, 300);
        bar->setPageStep(100);
        // At the maximum the thumb sits at the very end: 200 * 100 / 400 is 50 pixels, so it
        // covers rows 150 to 199. Row 175 is then inside the thumb and row 60 is bare track.
        bar->setValue(300);
        bar->setGeometry(0, 0, 8, 200);
        host.resize(8, 200);

        // The same bar is painted with two colours in turn, with nothing but the style value
        // changed in between. A colour remembered from the first painting would fail the second
        // round.
        for (const QColor &thumb : {QColor(0xd0, 0x20, 0x20), QColor(0x20, 0xb0, 0x40)}) {
            StyleManager::instance().setStyle(OvStyle::V_THUMB_SELECTOR, QStringLiteral("selectionColor"),
                                                                                        thumb.name());
            const QImage shot = render(&host);
            // Page 100 of 400: a thumb of 50 at the end of the track.
            QVERIFY2(near(shot.pixelColor(4, 175), thumb), qPrintable(shot.pixelColor(4, 175).name()));
            // The tighter tolerance of 2 shows that the track does not take on the thumb's colour.
            QVERIFY(near(shot.pixelColor(4, 60), over(OvStyle::trackColor(), under), 2));
            QVERIFY(!near(shot.pixelColor(4, 60), thumb));
            // Rounded ends: the corner pixels of the thumb show the track.
            QVERIFY(!near(shot.pixelColor(0, 199), thumb, 40));
            // The rounded ends of track and thumb meet in this pixel, so ground, track and a
            // little of the thumb's smoothed edge may mix. Ground and track are only about 10
            // apart per channel, and 30 leaves room for the edge.
            QVERIFY(near(shot.pixelColor(0, 199), over(OvStyle::trackColor(), under), 30));
        }
        // StyleManager outlives this test, so the last test colour is replaced before others
        // paint.
        StyleManager::instance().setStyle(OvStyle::V_THUMB_SELECTOR, QStringLiteral("selectionColor"),
                                                                                    QStringLiteral("#5b84aa"));
    }

    void theTrackIsWhiteAtFivePercent()
    {
        QCOMPARE(OvStyle::trackColor().rgb(), QColor(Qt::white).rgb());
        // 0.05 * 255 is 12.75, which is stored as 13. The colour above is compared through rgb(),
        // which leaves alpha out.
        QCOMPARE(OvStyle::trackColor().alpha(), qRound(0.05 * 255));
    }

    // The button skin: at least 80 x 80 with the icon above the label.
    void aSkinnedButtonIsAtLeastEightyPixelsSquare_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("grows");
        // The first two contents fit into the minimum, so the hint must be exactly 80 x 80; the 96
        // pixel icon cannot fit and has to push the button beyond it.
        QTest::newRow("small") << "Go" << 16 << false;
        QTest::newRow("no label") << QString() << 24 << false;
        QTest::newRow("large icon") << "Photos" << 96 << true;
    }

    void aSkinnedButtonIsAtLeastEightyPixelsSquare()
    {
        QFETCH(QString, label);
        QFETCH(int, icon);
        QFETCH(bool, grows);
        QPixmap picture(icon, icon);
        picture.fill(Qt::darkBlue);
        // A twin with the same content but no skin. It shows that the small buttons would fall
        // below 80 by themselves, so the minimum is the skin's doing.
        QToolButton plain;
        plain.setText(label);
        plain.setIcon(QIcon(picture));
        plain.setIconSize(QSize(icon, icon));
        QToolButton skinned;
        skinned.setText(label);
        skinned.setIcon(QIcon(picture));
        skinned.setIconSize(QSize(icon, icon));
        OvStyle::setButtonSkin(&skinned);
        if (!grows)
            QVERIFY(plain.sizeHint().width() < 80 || plain.sizeHint().height() < 80);
        QVERIFY(skinned.sizeHint().width() >= 80);
        QVERIFY(skinned.sizeHint().height() >= 80);
        QCOMPARE(skinned.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Taller than the icon alone, because the label needs room beneath it.
        if (grows)
            QVERIFY(skinned.sizeHint().height() > 96);
        else
            QCOMPARE(skinned.sizeHint(), QSize(80, 80));
    }

    // "down" adds the overlay; back "up" it is gone; a disabled button looks like an enabled one.
    void theOverlayShowsOnlyWhileDown()
    {
        auto button = std::make_unique<QToolButton>();
        QPalette white = button->palette();
        // With a white filled background, a pixel the skin leaves alone reads as pure white, and
        // the overlay can be computed against it.
        white.setColor(QPalette::Button, Qt::white);
        button->setPalette(white);
        button->setAutoFillBackground(true);
        QPixmap picture(24, 24);
        picture.fill(QColor(0x2b, 0x5d, 0x8c));
        button->setIcon(QIcon(picture));
        button->setText(QStringLiteral("All"));
        OvStyle::setButtonSkin(button.get());
        // The button is never shown and stands in no layout, so it has to be given its size by
        // hand before it is painted.
        button->resize(button->sizeHint());
        const QPoint corner(6, 6); // inside the frame, away from icon and label

        const QImage up = render(button.get());
        // Setting the state directly holds the button down during the whole painting, without a
        // mouse press or an event loop.
        button->setDown(true);
        const QImage down = render(button.get());
        button->setDown(false);
        const QImage upAgain = render(button.get());
        button->setEnabled(false);
        const QImage disabled = render(button.get());

        QVERIFY(near(up.pixelColor(corner), Qt::white, 2));
        QVERIFY(near(down.pixelColor(corner), over(OvStyle::pressedOverlayColor(), Qt::white), 2));
        // Guards the check above, which an almost transparent overlay would pass without being
        // visible.
        QVERIFY(!near(down.pixelColor(corner), Qt::white, 10));
        // Whole images are compared, so neither a trace of the overlay nor a greyed icon or label
        // on the disabled button would go unnoticed.
        QCOMPARE(upAgain, up);
        QCOMPARE(disabled, up);
    }

    // The platform may give every label a weight and colour of its own; the label of a form
    // item takes its container's and the style sheet's instead, other labels keep the
    // platform's.
    void aFormLabelTakesItsLookFromTheStyleSheet_data()
    {
        // Each possible source has its own colour, so the result tells where the look came from:
        // #c00000 is the platform, #102030 the container and #00a000 the rule.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("inForm");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("bold");
        QTest::newRow("form, no rule: the container's") << QString() << true << "#102030" << false;
        QTest::newRow("form, a rule: the rule's")
            << "QLabel { color: #00a000; font-weight: bold; }" << true << "#00a000" << true;
        QTest::newRow("outside a form: the platform's") << QString() << false << "#c00000" << true;
    }

    void aFormLabelTakesItsLookFromTheStyleSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, inForm);
        QFETCH(QString, colour);
        QFETCH(bool, bold);
        // The platform's fixed look of labels.
        QFont platformFont = QApplication::font();
        // Font and palette are set for the class QLabel, which is how a platform theme can give
        // labels a look that overrides what they would inherit from their parent.
        platformFont.setBold(true);
        QApplication::setFont(platformFont, "QLabel");
        QPalette platformColour = QApplication::palette();
        platformColour.setColor(QPalette::WindowText, QColor(0xc0, 0, 0));
        QApplication::setPalette(platformColour, "QLabel");

        QWidget frm;
        QPalette container = frm.palette();
        container.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x30));
        frm.setPalette(container);
        auto *field = new QLineEdit;
        QLabel *label = nullptr;
        if (inForm) {
            auto *form = new QFormLayout(&frm);
            form->addRow(QStringLiteral("User name"), field);
            // addRow() was given a string and made the label itself, so it has to be fetched from
            // the layout through its field.
            label = qobject_cast<QLabel *>(form->labelForField(field));
        } else {
            // The same text and field in an ordinary layout, so the form layout is the one thing
            // that differs.
            auto *row = new QHBoxLayout(&frm);
            label = new QLabel(QStringLiteral("User name"));
            row->addWidget(label);
            row->addWidget(field);
        }
        QVERIFY(label);
        if (!sheet.isEmpty())
            label->setStyleSheet(sheet);
        // Styles are normally applied at the first show, which does not happen here. The container
        // is polished first, so that the label can inherit from a finished parent.
        frm.ensurePolished();
        label->ensurePolished();

        QCOMPARE(OvStyle::isFormItemLabel(label), inForm);
        QCOMPARE(label->palette().color(QPalette::WindowText).name(), colour);
        QCOMPARE(label->font().bold(), bold);

        // font() and palette() without a class name return the general values, which the calls
        // above left alone. Assigning them to QLabel ends the bold, red look for whatever runs
        // afterwards.
        QApplication::setFont(QApplication::font(), "QLabel");
        QApplication::setPalette(QApplication::palette(), "QLabel");
    }
};

QTEST_MAIN(TestOvStyle)
#include "tst_OvStyle.moc"
