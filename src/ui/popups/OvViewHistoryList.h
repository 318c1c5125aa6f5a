#pragma once

#include "model/AssetVO.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class OvList;

// The navigation history pop-up: the places above the current screen, nearest first and the
// home screen last, as rows of a list (`views`) on a background picture. A tap on a row is a
// choice (viewSelected); the entries do not change while it is shown.
//
// It hangs under the title bar across the whole width of the window it is placed in, and
// follows that width; it is as tall as its rows, within the window.
class OvViewHistoryList : public QWidget
{
    Q_OBJECT

public:
    static inline const QString VIEW_SELECTED = QStringLiteral("viewSelected");
    static constexpr int ROW_HEIGHT = 56;

    explicit OvViewHistoryList(QWidget *parent = nullptr);
    ~OvViewHistoryList() override;

    const std::shared_ptr<AssetList> &dataProvider() const { return m_dataProvider; }
    void setDataProvider(std::shared_ptr<AssetList> entries);
    OvList *views() const { return m_views; }
    // The chosen entry; null before a choice.
    AssetVO::Ptr selectedEntry() const;

    // Left edge of the window, top at `top`, the window's width.
    void placeUnder(QWidget *window, int top);

    QSize sizeHint() const override;

Q_SIGNALS:
    void viewSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitWindow();

    std::shared_ptr<AssetList> m_dataProvider;
    OvList *m_views;
    QPointer<QWidget> m_window;
    int m_top = 0;
};
