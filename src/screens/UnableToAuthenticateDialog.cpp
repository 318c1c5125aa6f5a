/*
 * Builds a fixed-width frame with a title, a message and one button, whose texts are looked up
 * once, at construction. A click on the button runs onOk, which hides the frame through the shell
 * and then schedules its deletion, so each dialog object serves for one showing.
 */
#include "screens/UnableToAuthenticateDialog.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "shell/ModuleShell.h"
#include "ui/popups/DialogLayout.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcUnableToAuthenticateDialog,
                   "clients.mobile.common.view.components.UnableToAuthenticateDialog", QtCriticalMsg)

namespace {
QString text(const char *key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, QString::fromLatin1(key));
}
} // namespace

UnableToAuthenticateDialog::UnableToAuthenticateDialog(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("unableToAuthenticateDialog"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(DIALOG_WIDTH);

    m_title = new QLabel(text("signin.unableToAuthenticate.title"), this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_message = new QLabel(text("signin.unableToAuthenticate.message"), this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);

    m_okButton = new QPushButton(text("signin.unableToAuthenticate.ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &UnableToAuthenticateDialog::onOk);
    DialogLayout::closeOnEscape(this, m_okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    // Runs after the layout is filled, so that the frame's height can follow the wrapped message
    // at the fixed width.
    adjustSize();
}

QString UnableToAuthenticateDialog::title() const
{
    return m_title->text();
}

QString UnableToAuthenticateDialog::message() const
{
    return m_message->text();
}

void UnableToAuthenticateDialog::onOk()
{
    qCDebug(lcUnableToAuthenticateDialog) << "closed";
    ModuleShell::getInstance()->hidePopUp(this);
    // The slot runs inside the clicked signal of a child button; a direct delete would destroy the
    // sender while it is still emitting.
    deleteLater();
}
