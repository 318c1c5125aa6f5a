#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

// A text part drawn into its renderer's own surface: one line that is cut short with an
// ellipsis when it does not fit, or several word-wrapped lines. Its glyph layout is kept
// between paints.
class OvTextField
{
public:
    explicit OvTextField(bool multiline = false);

    // The full text; a cut-short text gets it back.
    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // What is drawn: the full text, or the shortened one after truncateToFit.
    const QString &shownText() const { return m_shown; }
    bool isTruncated() const { return m_shown != m_text; }
    void restoreText();

    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    bool multiline() const { return m_multiline; }

    // Of the full text, shortened or not. One line: its width and the line height (0 x 0
    // without text); several lines: the wrapped text's size at the given width. The last
    // answer is kept until the text or the font changes: lists ask it of every row they
    // measure and lay out.
    QSize preferredSize(int wrapWidth = -1) const;
    int lineHeight() const;
    int baseline() const;

    const QRect &geometry() const { return m_geometry; }
    void setGeometry(const QRect &geometry);
    // One line: shortens the text to the geometry's width; true when it was cut.
    bool truncateToFit();

    void draw(QPainter &painter) const;

private:
    void updateStatic();

    bool m_multiline;
    QString m_text;
    QString m_shown;
    QFont m_font;
    QColor m_color = Qt::black;
    QRect m_geometry;
    QStaticText m_static;
    mutable int m_measuredWidth = -2; // -2: nothing measured since the last change
    mutable QSize m_measuredSize;
};
