#pragma once

#include "common/IDispose.h"
#include "platform/Mediator.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class ErrorDialog;

// Lives from its dialog's opening until OK: then it takes itself off the bus, takes the dialog
// down and reports the error as seen ("errorReported"). Made with std::make_shared.
class ErrorDialogMediator : public Mediator, public IDispose, public std::enable_shared_from_this<ErrorDialogMediator>
{
public:
    static inline const QString NAME = QStringLiteral("errorDialogMediator");

    explicit ErrorDialogMediator(ErrorDialog *dialog);
    ~ErrorDialogMediator() override;

    // Drops the dialog and removes this mediator from the bus.
    void dispose() override;

private:
    void onOkClicked();

    QPointer<ErrorDialog> m_dialog;
    QMetaObject::Connection m_okConnection;
};
