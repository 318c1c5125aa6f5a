#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QHBoxLayout;

// The view menu: the active screen's menu items as a row of buttons along the bottom of the
// window, over a dimmed screen. A tap outside the row asks to close it.
class ViewMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ViewMenu(QWidget *window);

    void setItems(const QList<QAction *> &items);
    QList<QAction *> items() const;
    // Shows it over the whole window; hidden, it takes no input.
    void open();
    void close();
    bool isOpen() const { return !isHidden(); }

Q_SIGNALS:
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_row = nullptr;
    QList<QPointer<QAction>> m_items;
};
