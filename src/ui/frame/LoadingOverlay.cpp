/*
 * Stacks the spinner and its optional prompts in one centred column, and ties the spinner's motion
 * to the panel's visibility.
 */
#include "ui/frame/LoadingOverlay.h"

#include "ui/skins/Spinner.h"

#include <QBoxLayout>
#include <QLabel>

LoadingOverlay::LoadingOverlay(QWidget *parent, const QString &name, const QMargins &padding,
                               const QString &animationName)
    : QWidget(parent), m_animation(new Spinner(this))
{
    setObjectName(name);
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_animation->setObjectName(animationName);
    m_animation->setAutoPlay(false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->addWidget(m_animation, 0, Qt::AlignCenter);
    hide();
}

QLabel *LoadingOverlay::addPrompt(const QString &text, const QString &name, PromptPlace place, int spacing)
{
    auto *prompt = new QLabel(text, this);
    prompt->setObjectName(name);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setAlignment(Qt::AlignCenter);
    // The cast holds because the constructor installs a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setSpacing(spacing);
    // With the ring alone count() is 1, so Below lands after it; Above takes index 0, over earlier
    // prompts too.
    column->insertWidget(place == PromptPlace::Above ? 0 : column->count(), prompt);
    return prompt;
}

void LoadingOverlay::showLoading()
{
    show();
    raise();
    m_animation->play();
}

void LoadingOverlay::hideLoading()
{
    m_animation->stop();
    hide();
}
