#pragma once

#include "ui/lists/OvItemRenderer.h"

class QLabel;

// One place of the navigation history: the entry's name (`entryName`) on a row across the
// list's width.
class OvViewHistoryListInnerClass0 : public OvItemRenderer
{
    Q_OBJECT

public:
    explicit OvViewHistoryListInnerClass0(QWidget *parent = nullptr);

    void setData(const QVariant &data) override;
    QLabel *entryName() const { return m_entryName; }

private:
    QLabel *m_entryName;
};
