/*
 * Fills the view registry on construction and empties it whole on destruction.
 */
#include "support/widgets/ScreenRegistration.h"

#include "app/OrvelleScreens.h"
#include "ui/ViewRegistry.h"

ScreenRegistration::ScreenRegistration()
{
    OrvelleScreens::registerAll();
}

ScreenRegistration::~ScreenRegistration()
{
    ViewRegistry::clear();
}
