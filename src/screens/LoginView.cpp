/*
 * Builds the sign-in form and reports a submit through the login signal. Enter in a field and the
 * submit button both lead to onLoginSubmit, whose flag says whether a pointer did it: a pointer
 * submit is reported at once, a keyboard submit only when the four fields hold text. The form
 * starts hidden and setDisplayForm shows it. applyOrientation arranges labels and fields for the
 * view's shape, at construction and again after resizes.
 */
#include "screens/LoginView.h"

#include "screens/LoginViewMediator.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// Keyboard activation of the submit button (Enter in a field) carries no pointer position.
class SubmitFilter : public QObject
{
public:
    explicit SubmitFilter(LoginView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_view->onLoginSubmit(false);
                // The key stops here: the field does not see it, so its own handling of Enter does
                // not run as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    LoginView *m_view;
};

// A click is a tap only when the button's own handling of a pointer release emits it; a press
// that ends off the button leaves nothing behind for a later keyboard activation.
class SubmitButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    bool inPointerRelease() const { return m_inPointerRelease; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // QPushButton emits clicked from inside its release handler, so the flag is true during
        // that signal; the rollback restores it on every way out.
        const QScopedValueRollback<bool> releasing(m_inPointerRelease, true);
        QPushButton::mouseReleaseEvent(event);
    }

private:
    bool m_inPointerRelease = false;
};
} // namespace

LoginView::LoginView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("loginView"));
    setViewMediatorClass<LoginViewMediator>();
    setEnableAds(false);
    // Put up and taken down by the sign-in road: the silent sign-in starts without a slide.
    setAnimatedTransitions(false);

    auto *title = new QLabel(text(QStringLiteral("signin.login.title")));
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    setTitleContent(title);

    auto *submit = new SubmitButton(text(QStringLiteral("signin.login.submit")));
    m_submitBtn = submit;
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    setActionContent(m_submitBtn);
    // Any activation other than the pointer's (keyboard, shortcut) carries no pointer position.
    connect(m_submitBtn, &QPushButton::clicked, this, [this, submit] { onLoginSubmit(submit->inPointerRelease()); });

    m_frm = new QWidget(contentArea());
    m_frm->setObjectName(QStringLiteral("frm"));
    m_formLayout = new QFormLayout(m_frm);
    m_portalURL = new QLineEdit(m_frm);
    m_portalURL->setObjectName(QStringLiteral("portalURL"));
    m_marvossName = new QLineEdit(m_frm);
    m_marvossName->setObjectName(QStringLiteral("marvossName"));
    m_username = new QLineEdit(m_frm);
    m_username->setObjectName(QStringLiteral("username"));
    m_password = new QLineEdit(m_frm);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit *field : {m_portalURL, m_marvossName, m_username, m_password}) {
        field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    }
    // Added to the hints from the loop above, since the setter replaces the whole set.
    m_password->setInputMethodHints(m_password->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhHiddenText);
    m_formLayout->addRow(text(QStringLiteral("signin.login.portalURL")), m_portalURL);
    m_formLayout->addRow(text(QStringLiteral("signin.login.marvossName")), m_marvossName);
    m_formLayout->addRow(text(QStringLiteral("signin.login.username")), m_username);
    m_formLayout->addRow(text(QStringLiteral("signin.login.password")), m_password);
    auto *submitFilter = new SubmitFilter(this);
    for (QLineEdit *field : {m_portalURL, m_marvossName, m_username, m_password})
        field->installEventFilter(submitFilter);
    m_frm->setVisible(false);

    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(20, 24, 20, 12);
    column->addWidget(m_frm);
    column->addStretch(1);
    applyOrientation();
}

void LoginView::setDisplayForm(bool display)
{
    if (m_displayForm == display)
        return;
    m_displayForm = display;
    // Visibility changes before the signal, so a listener finds the form in its new state.
    m_frm->setVisible(display);
    Q_EMIT displayFormChanged();
}

bool LoginView::isSilentSignIn() const
{
    // The type is tested first because toBool() would also turn other values, such as the number
    // 1, into true.
    return data().typeId() == QMetaType::Bool && data().toBool();
}

void LoginView::onLoginSubmit(bool fromPointer)
{
    // A pointer submit skips the check for empty fields, so the receiver of login must expect
    // them.
    if (fromPointer) {
        Q_EMIT login();
        return;
    }
    // Checked in the order the fields stand in the form: with the first filled and the next two
    // empty, focus goes to the second and nothing is reported.
    for (QLineEdit *field : {m_portalURL, m_marvossName, m_username, m_password}) {
        if (field->text().isEmpty()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    Q_EMIT login();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void LoginView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

void LoginView::applyOrientation()
{
    const bool landscape = width() > height();
    // The property is unset until the first pass, so that pass runs to the end even when the shape
    // equals the initial m_landscape. Later, a resize from 400 by 700 to 420 by 700 keeps the
    // portrait shape and stops here.
    if (landscape == m_landscape && m_frm->property("styleName").isValid())
        return;
    m_landscape = landscape;
    // Portrait stacks each label above its field; landscape puts them side by side.
    m_frm->setProperty("styleName", landscape ? QStringLiteral("form") : QStringLiteral("stackedForm"));
    m_formLayout->setRowWrapPolicy(landscape ? QFormLayout::DontWrapRows : QFormLayout::WrapAllRows);
    // Style sheet rules that select on a property are not evaluated again when it changes, so the
    // form is unpolished and polished to pick up the new styleName.
    m_frm->style()->unpolish(m_frm);
    m_frm->style()->polish(m_frm);
}
