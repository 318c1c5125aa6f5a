#pragma once

#include <Qt>

class QLabel;
class QString;
class QWidget;

// The layout of the album screens: a wrapping prompt above a list, with the loading indicator
// over the list in the same cell.
class PromptedListLayout
{
public:
    // A plain-text prompt that wraps.
    static QLabel *prompt(const QString &text, const QString &name, QWidget *parent);
    // Lays prompt, list and overlay out on area.
    static void apply(QWidget *area, QLabel *prompt, QWidget *list, QWidget *overlay,
                      Qt::Alignment overlayAlignment = {});
};
