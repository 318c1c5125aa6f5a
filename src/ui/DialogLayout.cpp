/*
 * Gives the outer column no side or top margin so the title reaches the dialog's edges, and nests
 * an indented column for the caller to fill.
 */
#include "ui/DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>

QVBoxLayout *DialogLayout::titledBody(QWidget *dialog, QLabel *title, int bodySpacing)
{
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    column->addWidget(title);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 4, 20, 0);
    body->setSpacing(bodySpacing);
    column->addLayout(body);
    return body;
}
