#pragma once

#include <memory>

class IErrorDialogFactory;
class IMediator;

// What the start-up needs of the application object, which lives in the widget layer.
class IApplication
{
public:
    virtual ~IApplication() = default;
    // The application mediator, "marvossMobileMediator", standing for this application.
    virtual std::shared_ptr<IMediator> createApplicationMediator() = 0;
    virtual IErrorDialogFactory *errorDialogFactory() = 0;
};
