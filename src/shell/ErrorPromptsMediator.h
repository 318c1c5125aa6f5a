#pragma once

#include "common/MarvossError.h"
#include "platform/Mediator.h"

#include <optional>

class IErrorDialogFactory;

// Turns every error report into at most one modal error dialog, showing the report's first
// error; reports that arrive while a dialog is open are dropped. A session time-out on a
// session older than SESSION_RENEW_AFTER_MS starts a silent sign-in instead.
class ErrorPromptsMediator : public Mediator
{
public:
    static inline const QString NAME = QStringLiteral("errorPromptsMediator");
    static constexpr qint64 SESSION_RENEW_AFTER_MS = 1800000;

    // Without a factory reports are still tracked, but no dialog can be shown.
    explicit ErrorPromptsMediator(IErrorDialogFactory *dialogs);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    bool isShowingError() const { return m_currentReportedError.has_value(); }
    bool isValidatingLogin() const { return m_validatingLogin; }

private:
    void onErrorsReported(const MarvossErrors &errors);

    IErrorDialogFactory *m_dialogs;
    bool m_validatingLogin = false;
    std::optional<MarvossError> m_currentReportedError;
};
