/*
 * Decides for each reported error whether the user sees a dialog, a silent sign-in starts, or the
 * report is dropped. Two pieces of state drive this: the error now on display, and whether a
 * sign-in is under way. Both are released by notifications from elsewhere, ERROR_REPORTED and
 * VALIDATE_LOGIN_SUCCESS.
 */
#include "shell/ErrorPromptsMediator.h"

#include "common/Constants.h"
#include "common/IErrorDialogFactory.h"
#include "platform/Clock.h"
#include "platform/Facade.h"
#include "platform/Notification.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcErrorPromptsMediator, "clients.mobile.common.view.ErrorPromptsMediator", QtCriticalMsg)

namespace {
// The session start as a number; a missing or unreadable entry counts as 0.
double sessionStartTime()
{
    const QVariant value = ModuleShell::getInstance()->getInitParameters().value(Marvoss::SESSION_START_TIME_MILLIS);
    bool ok = false;
    const double start = value.toDouble(&ok);
    // A NaN would make the age comparison below false every time, so an old session would never be
    // renewed silently.
    return ok && std::isfinite(start) ? start : 0;
}
} // namespace

ErrorPromptsMediator::ErrorPromptsMediator(IErrorDialogFactory *dialogs) : Mediator(NAME), m_dialogs(dialogs) {}

QStringList ErrorPromptsMediator::listNotificationInterests() const
{
    return {Constants::FATAL_SYSTEM_ERROR, Constants::SYSTEM_ERROR, Constants::VALIDATE_LOGIN_SUCCESS,
            ApplicationFacade::ERROR_REPORTED};
}

void ErrorPromptsMediator::handleNotification(const Notification &notification)
{
    const QString &name = notification.getName();
    if (name == Constants::FATAL_SYSTEM_ERROR || name == Constants::SYSTEM_ERROR)
        onErrorsReported(notification.getBody().value<MarvossErrors>());
    else if (name == Constants::VALIDATE_LOGIN_SUCCESS)
        m_validatingLogin = false;
    else if (name == ApplicationFacade::ERROR_REPORTED)
        m_currentReportedError.reset();
}

void ErrorPromptsMediator::onErrorsReported(const MarvossErrors &errors)
{
    bool show = true;
    if (ToolBox::hasErrors(errors, {MarvossError::SESSION_TIMEOUT})) {
        // With a start of 1000000 and a clock of 2800000 the age is exactly 1800000, which still
        // shows the dialog; one millisecond later the silent sign-in starts. A start of 0 makes
        // the session look very old.
        const double age = double(Clock::currentTimeMillis()) - sessionStartTime();
        if (age > double(SESSION_RENEW_AFTER_MS) && !m_validatingLogin) {
            qCDebug(lcErrorPromptsMediator) << "session expired; signing in again silently";
            // Set before sending, so a time-out reported while the sign-in is handled does not
            // start a second one; it goes on to the dialog path instead.
            m_validatingLogin = true;
            show = false;
            sendNotification(Constants::VALIDATE_LOGIN, true);
        }
    }
    if (!show || m_currentReportedError) {
        qCDebug(lcErrorPromptsMediator) << "error report dropped";
        return;
    }
    if (!m_dialogs) {
        qCWarning(lcErrorPromptsMediator) << "no error dialog available; report dropped";
        return;
    }
    // A report without errors still tells the user something failed.
    const MarvossError shown = errors.isEmpty() ? MarvossError() : errors.first();
    if (errors.isEmpty())
        qCWarning(lcErrorPromptsMediator) << "error report without errors";
    QObject *dialog = m_dialogs->createErrorDialog(shown);
    // Nothing has been recorded yet, so the next report can try again.
    if (!dialog)
        return;
    // Recorded before the pop-up is shown, so a report raised meanwhile is dropped instead of
    // opening a second dialog.
    m_currentReportedError = shown;
    ModuleShell::getInstance()->showPopUp(dialog, m_dialogs->errorDialogParent(), true, {}, true);
    if (Facade *f = facade())
        f->registerMediator(m_dialogs->createErrorDialogMediator(dialog));
}
