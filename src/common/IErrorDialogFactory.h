#pragma once

#include "common/MarvossError.h"

#include <memory>

class IMediator;
class QObject;

// How the error prompts get their dialog; the widget kit supplies it.
class IErrorDialogFactory
{
public:
    virtual ~IErrorDialogFactory() = default;
    // A new dialog showing the error, not yet on screen.
    virtual QObject *createErrorDialog(const MarvossError &error) = 0;
    // The mediator that closes that dialog and reports "errorReported" when the user confirms it.
    virtual std::shared_ptr<IMediator> createErrorDialogMediator(QObject *dialog) = 0;
    // What the dialog is shown over: the application.
    virtual QObject *errorDialogParent() = 0;
};
