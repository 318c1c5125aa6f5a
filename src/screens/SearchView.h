#pragma once

#include "ui/OvView.h"

class QLineEdit;
class QListView;
class QToolButton;

// The search screen: a query field in the title bar, a search button, and the result list.
class SearchView : public OvView
{
    Q_OBJECT

public:
    static inline const QString PERFORM_SEARCH = QStringLiteral("performSearch");
    static constexpr int MIN_QUERY_LENGTH = 3;

    Q_INVOKABLE explicit SearchView(QWidget *parent = nullptr);

    // The query as sent: the field's text in lower case, blanks kept.
    QString searchQuery() const;
    QLineEdit *searchQueryInput() const { return m_searchQueryInput; }
    QToolButton *searchBtn() const { return m_searchBtn; }
    QListView *resultsList() const { return m_resultsList; }

Q_SIGNALS:
    void performSearch();

private:
    void onPerformSearch();

    QLineEdit *m_searchQueryInput;
    QToolButton *m_searchBtn;
    QListView *m_resultsList;
};
