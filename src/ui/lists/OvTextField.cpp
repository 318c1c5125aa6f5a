/*
 * Keeps the full text beside the text drawn, and a prepared QStaticText of the latter. Changes of
 * the shown text, the font or the wrapping width rebuild it through updateStatic. Measuring uses
 * the full text, so a cut does not change the preferred size. truncateToFit cuts to the current
 * geometry, which must therefore be set first.
 */
#include "ui/lists/OvTextField.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

OvTextField::OvTextField(bool multiline) : m_multiline(multiline)
{
    m_static.setTextFormat(Qt::PlainText);
    m_static.setPerformanceHint(QStaticText::AggressiveCaching);
    if (multiline) {
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        m_static.setTextOption(option);
    }
}

void OvTextField::setText(const QString &text)
{
    // Setting the same text on a shortened field goes on and undoes the cut, but keeps the
    // measured size.
    if (m_text == text && m_shown == text)
        return;
    if (m_text != text)
        m_measuredWidth = -2;
    m_text = text;
    m_shown = text;
    updateStatic();
}

void OvTextField::restoreText()
{
    if (m_shown == m_text)
        return;
    m_shown = m_text;
    updateStatic();
}

void OvTextField::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    // -2 matches no width preferredSize looks up: one line uses -1, several lines a width above 0.
    m_measuredWidth = -2;
    updateStatic();
}

int OvTextField::lineHeight() const
{
    return QFontMetrics(m_font).height();
}

int OvTextField::baseline() const
{
    return m_geometry.top() + QFontMetrics(m_font).ascent();
}

QSize OvTextField::preferredSize(int wrapWidth) const
{
    if (m_text.isEmpty())
        return QSize(0, 0);
    // One line does not depend on the width; several lines are kept for the last width.
    int width = -1;
    // Without a wrapWidth, a field 200 wide measures at 200, and one without a geometry yet at
    // 320.
    if (m_multiline)
        width = wrapWidth > 0 ? wrapWidth : (m_geometry.width() > 0 ? m_geometry.width() : 320);
    if (width == m_measuredWidth)
        return m_measuredSize;
    const QFontMetrics metrics(m_font);
    m_measuredWidth = width;
    // The rectangle's huge height leaves only the width to limit the wrapping.
    m_measuredSize = !m_multiline ? QSize(metrics.horizontalAdvance(m_text), metrics.height())
                                  : metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, m_text).size();
    return m_measuredSize;
}

void OvTextField::setGeometry(const QRect &geometry)
{
    const bool widthChanged = geometry.width() != m_geometry.width();
    m_geometry = geometry;
    if (widthChanged && m_multiline)
        updateStatic();
}

bool OvTextField::truncateToFit()
{
    if (m_multiline)
        return false;
    // Starts from the full text, not the shown one, so a field that has grown wider shows more of
    // it again.
    const QFontMetrics metrics(m_font);
    const QString fitted = metrics.horizontalAdvance(m_text) <= m_geometry.width()
                               ? m_text
                               : metrics.elidedText(m_text, Qt::ElideRight, qMax(0, m_geometry.width()));
    if (fitted != m_shown) {
        m_shown = fitted;
        updateStatic();
    }
    return isTruncated();
}

void OvTextField::updateStatic()
{
    m_static.setText(m_shown);
    // -1 sets no width, so one line never wraps.
    m_static.setTextWidth(m_multiline && m_geometry.width() > 0 ? m_geometry.width() : -1);
    m_static.prepare(QTransform(), m_font);
}

void OvTextField::draw(QPainter &painter) const
{
    if (m_shown.isEmpty() || m_geometry.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawStaticText(m_geometry.topLeft(), m_static);
}
