#pragma once

#include "ui/frame/OvViewMediator.h"

class HomeView;

// Fills the home screen's list at each signed-in activation and opens the chosen module.
class HomeViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("homeViewMediator");

    explicit HomeViewMediator(OvView *view);

protected:
    void handleViewActivate() override;

private:
    HomeView *homeView() const;
    void onModuleSelected();
    void onViewImageCache();
};
