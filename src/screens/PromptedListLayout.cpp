/*
 * Makes a plain-text prompt label and stacks it above a grid cell that a list and its overlay
 * share.
 */
#include "screens/PromptedListLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *PromptedListLayout::prompt(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void PromptedListLayout::apply(QWidget *area, QLabel *prompt, QWidget *list, QWidget *overlay,
                               Qt::Alignment overlayAlignment)
{
    auto *cell = new QGridLayout;
    cell->addWidget(list, 0, 0);
    cell->addWidget(overlay, 0, 0, overlayAlignment);
    // Constructing the layout on area installs it there, so area must not have a layout yet.
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);
    column->addWidget(prompt);
    column->addLayout(cell, 1);
}
