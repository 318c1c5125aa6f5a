#include "screens/SearchView.h"

#include "common/Constants.h"
#include "platform/ResourceManager.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}
} // namespace

SearchView::SearchView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("searchView"));
    setBackButtonVisible(true);
    setNowPlayingButtonEnabled(false);
    setEnableAds(false);

    m_searchQueryInput = new QLineEdit;
    m_searchQueryInput->setObjectName(QStringLiteral("searchQueryInput"));
    m_searchQueryInput->setPlaceholderText(text(QStringLiteral("mobile.search.prompt")));
    m_searchQueryInput->setClearButtonEnabled(true);
    setTitleContent(m_searchQueryInput);
    connect(m_searchQueryInput, &QLineEdit::returnPressed, this, &SearchView::onPerformSearch);

    m_searchBtn = new QToolButton;
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setIcon(QIcon(QStringLiteral(":/images/ui/search.png")));
    m_searchBtn->setIconSize(QSize(32, 32));
    m_searchBtn->setAutoRaise(true);
    m_searchBtn->setAccessibleName(text(QStringLiteral("mobile.search.button")));
    setActionContent(m_searchBtn);
    connect(m_searchBtn, &QToolButton::clicked, this, &SearchView::onPerformSearch);

    m_resultsList = new QListView(contentArea());
    m_resultsList->setObjectName(QStringLiteral("resultsList"));
    m_resultsList->setFrameShape(QFrame::NoFrame);
    m_resultsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *column = new QVBoxLayout(contentArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_resultsList);

    addLogoutMenuItem();
}

QString SearchView::searchQuery() const
{
    return m_searchQueryInput->text().toLower();
}

void SearchView::onPerformSearch()
{
    Q_EMIT performSearch();
    m_searchQueryInput->clearFocus();
}
