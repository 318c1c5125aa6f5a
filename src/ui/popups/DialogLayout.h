#pragma once

class QAbstractButton;
class QLabel;
class QVBoxLayout;
class QWidget;

// The layout the pop-up dialogs share: the title across the full width at the top and, below
// it, an inset body for the message and the buttons.
class DialogLayout
{
public:
    // Lays title out on dialog and returns the (still empty) body, its items bodySpacing apart.
    static QVBoxLayout *titledBody(QWidget *dialog, QLabel *title, int bodySpacing);
    // Escape, while the focus is in the dialog (a pop-up takes it when shown), presses that
    // button, as desktop dialogs close on Escape.
    static void closeOnEscape(QWidget *dialog, QAbstractButton *button);
};
