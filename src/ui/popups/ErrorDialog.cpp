/*
 * Shows one error as a title, a message, an optional code and an OK button. The constructor builds
 * the labels once, and setError refills them and fits the height, so a dialog can be given another
 * error later. The button and Escape both end in okClicked; closing the dialog is left to whoever
 * receives that signal.
 */
#include "ui/popups/ErrorDialog.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
#include "ui/popups/DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QString text(const QString &key, const QStringList &parameters = {})
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key, parameters);
}
} // namespace

ErrorDialog::ErrorDialog(QWidget *parent) : QFrame(parent)
{
    static quint64 counter = 0;
    // The counter is shared by all instances, so object names stay distinct within the process:
    // ErrorDialog1, then ErrorDialog2.
    m_uid = QStringLiteral("ErrorDialog%1").arg(++counter);
    setObjectName(m_uid);
    setProperty("class", QStringLiteral("ErrorDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(WIDTH);

    m_title = new QLabel(text(QStringLiteral("mobile.errorDialog.title")), this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("errorMessage"));
    // Error texts may contain markup characters; as plain text they are shown literally.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("errorCode"));
    m_code->setTextFormat(Qt::PlainText);
    m_ok = new QPushButton(text(QStringLiteral("mobile.errorDialog.ok")), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);

    QVBoxLayout *body = DialogLayout::titledBody(this, m_title, 8);
    body->addWidget(m_message);
    body->addWidget(m_code);
    body->addWidget(m_ok, 0, Qt::AlignHCenter);

    connect(m_ok, &QPushButton::clicked, this, &ErrorDialog::okClicked);
    DialogLayout::closeOnEscape(this, m_ok);
    // The labels must exist by now. A default error gives the dialog a text and a size before the
    // first real one is set.
    setError(MarvossError());
}

void ErrorDialog::setError(const MarvossError &error)
{
    // The error is stored first because messageText() reads m_error.
    m_error = error;
    m_message->setText(messageText());
    m_code->setText(error.errorID() != 0
                    ? text(QStringLiteral("mobile.errorDialog.code"), {QString::number(error.errorID())})
                    : QString());
    // An ID of 0 means no code to show; the hidden label then takes no room in the layout.
    m_code->setVisible(error.errorID() != 0);
    // The width is fixed, so only the height follows the wrapped message.
    adjustSize();
}

QString ErrorDialog::messageText() const
{
    // The localized text comes first, then the error's raw message, then a generic one, so an
    // error without any text still gets the generic message.
    const QString localized = m_error.localizedMessage();
    if (!localized.isEmpty())
        return localized;
    if (!m_error.message().isEmpty())
        return m_error.message();
    return text(QStringLiteral("mobile.errorDialog.genericMessage"));
}
