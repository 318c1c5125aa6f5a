#pragma once

#include "ui/frame/OvView.h"

class OvList;
class QLabel;

// The first screen: the two browsing modules, albums and media library, as the entries of
// one list. It also publishes the product name and the two module titles, which the
// navigation history uses for its fixed entries.
class HomeView : public OvView
{
    Q_OBJECT

public:
    static inline const QString MODULE_SELECTED = QStringLiteral("moduleSelected");
    static inline const QString VIEW_IMAGE_CACHE = QStringLiteral("viewImageCache");

    Q_INVOKABLE explicit HomeView(QWidget *parent = nullptr);

    // Shared texts, kept by the navigation history (OvViewHistoryPlaces): empty until the
    // first signed-in activation, never cleared.
    static QString productName();
    static QString albumsName();
    static QString mediaLibraryName();
    static void setSharedNames(const QString &product, const QString &albums, const QString &mediaLibrary);

    // The screen data: the list of module titles.
    void setData(const QVariant &data) override;
    QStringList modules() const;
    // The entry the user chose, or an empty text.
    QString selectedModule() const;
    OvList *modulesList() const { return m_modulesList; }
    bool isLandscape() const { return m_landscape; }

Q_SIGNALS:
    void moduleSelected();
    void viewImageCache();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyOrientation();

    OvList *m_modulesList;
    QLabel *m_credit;
    QLabel *m_label;
    bool m_landscape = false;
};
