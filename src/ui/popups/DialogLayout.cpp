#include "ui/popups/DialogLayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

QVBoxLayout *DialogLayout::titledBody(QWidget *dialog, QLabel *title, int bodySpacing)
{
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    column->addWidget(title);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 4, 20, 0);
    body->setSpacing(bodySpacing);
    column->addLayout(body);
    return body;
}

namespace {
// Escape on the dialog or on what has the focus in it. The window's own Escape (closing the
// view menu) is a shortcut: the dialog overrides it first, so that the two never clash.
class EscapeCloser : public QObject
{
public:
    EscapeCloser(QWidget *dialog, QAbstractButton *button) : QObject(dialog), m_button(button)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress && m_button)
            m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};
} // namespace

void DialogLayout::closeOnEscape(QWidget *dialog, QAbstractButton *button)
{
    new EscapeCloser(dialog, button);
}
