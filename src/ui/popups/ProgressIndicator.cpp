/*
 * Places a spinner beside a word-wrapped prompt and resizes the whole dialog whenever the prompt
 * changes.
 */
#include "ui/popups/ProgressIndicator.h"

#include "ui/skins/Spinner.h"

#include <QBoxLayout>
#include <QLabel>

ProgressIndicator::ProgressIndicator(QWidget *parent)
    : QFrame(parent), m_animation(new Spinner(this)), m_prompt(new QLabel(this))
{
    setObjectName(QStringLiteral("progressIndicator"));
    setAttribute(Qt::WA_StyledBackground);
    m_prompt->setObjectName(QStringLiteral("progressPrompt"));
    // Markup in a prompt is shown literally.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    // Between these widths the prompt wraps, so a long one makes the dialog taller rather than
    // wider.
    m_prompt->setMinimumWidth(180);
    m_prompt->setMaximumWidth(260);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 24, 18);
    row->setSpacing(16);
    row->addWidget(m_animation, 0, Qt::AlignVCenter);
    row->addWidget(m_prompt, 1, Qt::AlignVCenter);
}

QString ProgressIndicator::prompt() const
{
    return m_prompt->text();
}

void ProgressIndicator::setPrompt(const QString &prompt)
{
    m_prompt->setText(prompt);
    // No outer layout is assumed to size this frame, so it refits itself to the new text.
    adjustSize();
}

void ProgressIndicator::stop()
{
    m_animation->stop();
}
