/*
 * Builds the message once from bundle texts and leaves showing and hiding to the shell. open() may
 * be followed by one close(), after which the object is gone, so it has to be created with new and
 * not be used again.
 */
#include "viewers/MusicMessageDialog.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/popups/DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

MusicMessageDialog::MusicMessageDialog(const QString &name, const QString &titleKey, const QString &messageKey)
{
    setObjectName(name);
    setProperty("class", QStringLiteral("MusicMessageDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(WIDTH);

    m_title = new QLabel(text(titleKey), this);
    m_title->setObjectName(QStringLiteral("musicDialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_message = new QLabel(text(messageKey), this);
    m_message->setObjectName(QStringLiteral("musicDialogMessage"));
    m_message->setTextFormat(Qt::PlainText);
    // At the fixed width a long text can only grow downwards; adjustSize() at the end then fits
    // the height to it.
    m_message->setWordWrap(true);
    m_ok = new QPushButton(text(QStringLiteral("mobile.music.dialog.ok")), this);
    m_ok->setObjectName(QStringLiteral("musicDialogOk"));
    m_ok->setDefault(true);

    QVBoxLayout *body = DialogLayout::titledBody(this, m_title, 12);
    body->addWidget(m_message);
    body->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &MusicMessageDialog::close);
    DialogLayout::closeOnEscape(this, m_ok);
    adjustSize();
}

void MusicMessageDialog::open()
{
    ModuleShell::getInstance()->showPopUp(this, Orvelle::instance(), true, {}, true);
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer does not come
// here.
void MusicMessageDialog::close()
{
    ModuleShell::getInstance()->hidePopUp(this);
    // Deferred, because this runs inside the button's clicked signal and deleting at once would
    // destroy the sender.
    deleteLater();
}
