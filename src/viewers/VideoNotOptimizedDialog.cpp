#include "viewers/VideoNotOptimizedDialog.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"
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

VideoNotOptimizedDialog::VideoNotOptimizedDialog(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("videoNotOptimizedDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(WIDTH);

    m_title = new QLabel(text(QStringLiteral("mobile.video.notOptimized.title")), this);
    m_title->setObjectName(QStringLiteral("notOptimizedTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_message = new QLabel(text(QStringLiteral("mobile.video.notOptimized.message")), this);
    m_message->setObjectName(QStringLiteral("notOptimizedMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_continueButton = new QPushButton(text(QStringLiteral("mobile.video.notOptimized.continue")), this);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    m_continueButton->setDefault(true);
    m_cancelButton = new QPushButton(text(QStringLiteral("mobile.video.notOptimized.cancel")), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    QVBoxLayout *body = DialogLayout::titledBody(this, m_title, 12);
    body->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_continueButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    body->addLayout(buttons);

    // A copy runs: a handler may replace the handlers (its opener closes the dialog).
    connect(m_continueButton, &QPushButton::clicked, this, [this] { run(m_continueHandler); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { run(m_cancelHandler); });
    DialogLayout::closeOnEscape(this, m_cancelButton);
    adjustSize();
}

void VideoNotOptimizedDialog::run(const Handler &handler)
{
    // An empty handler tests false, so a click without one does nothing. The local copy keeps the
    // running function and its captures alive even if the member is overwritten during the call.
    if (const Handler copy = handler)
        copy();
}
