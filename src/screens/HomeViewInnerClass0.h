#pragma once

#include "ui/lists/OvItemRenderer.h"

#include <QPixmap>

class OvImage;
class QLabel;

// One module entry of the home screen: its picture (`moduleIcon`) above its name
// (`moduleName`), on a card that takes the whole place the list gives it.
class HomeViewInnerClass0 : public OvItemRenderer
{
    Q_OBJECT

public:
    explicit HomeViewInnerClass0(QWidget *parent = nullptr);

    // The picture of an entry's text: the albums picture, the folder picture, or none.
    QPixmap getModuleImage(const QString &entry) const;

    void setData(const QVariant &data) override;
    OvImage *moduleIcon() const { return m_moduleIcon; }
    QLabel *moduleName() const { return m_moduleName; }

protected:
    void drawBackground(QPainter &painter) override;

private:
    QPixmap m_albumIcon;
    QPixmap m_folderIcon;
    OvImage *m_moduleIcon;
    QLabel *m_moduleName;
};
