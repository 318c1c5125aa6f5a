/*
 * Registers the screens on construction and clears the whole registry on destruction.
 */
#include "support/widgets/ScreenRegistration.h"

#include "app/OrvelleScreens.h"
#include "ui/frame/ViewRegistry.h"

ScreenRegistration::ScreenRegistration()
{
    OrvelleScreens::registerAll();
}

ScreenRegistration::~ScreenRegistration()
{
    ViewRegistry::clear();
}
