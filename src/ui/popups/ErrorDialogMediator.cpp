/*
 * Connects the dialog's OK signal to a single teardown: leave the bus, hide and delete the dialog,
 * then send ERROR_REPORTED with the error that was shown.
 */
#include "ui/popups/ErrorDialogMediator.h"

#include "platform/Facade.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/popups/ErrorDialog.h"

ErrorDialogMediator::ErrorDialogMediator(ErrorDialog *dialog)
    : Mediator(NAME + (dialog ? dialog->uid() : QString()), dialog), m_dialog(dialog)
{
    // The lambda holds a bare this, so the handle is kept to let the destructor and dispose() cut
    // the connection while the dialog still exists.
    if (dialog)
        m_okConnection = QObject::connect(dialog, &ErrorDialog::okClicked, dialog, [this] { onOkClicked(); });
}

ErrorDialogMediator::~ErrorDialogMediator()
{
    QObject::disconnect(m_okConnection);
}

void ErrorDialogMediator::dispose()
{
    QObject::disconnect(m_okConnection);
    m_dialog.clear();
    setViewComponent(nullptr);
    if (Facade *f = facade())
        f->removeMediator(getMediatorName());
}

void ErrorDialogMediator::onOkClicked()
{
    // Removing ourselves from the bus drops its hold on us; stay alive until we return.
    const std::shared_ptr<ErrorDialogMediator> keepAlive = weak_from_this().lock();
    // Copied first, because dispose() clears m_dialog.
    QPointer<ErrorDialog> dialog = m_dialog;
    dispose();
    if (!dialog)
        return;
    const MarvossError shown = dialog->error();
    ModuleShell::getInstance()->hidePopUp(dialog);
    // Deletion is deferred because this runs inside the dialog's own okClicked().
    dialog->deleteLater();
    sendNotification(ApplicationFacade::ERROR_REPORTED, QVariant::fromValue(shown));
}
