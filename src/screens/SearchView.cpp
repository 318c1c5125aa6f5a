/*
 * Puts a query field and a search button in the title bar, a row of filter buttons below it, and
 * one cell that holds the result list, two prompts and the loading panel. User actions leave as
 * signals; what comes back enters through setData and setShowLoadingIndicator. The stored results
 * and the loading flag together decide which prompt shows, so both paths end in updatePrompts. The
 * filter buttons, their ids and their pictures come from one table and are matched by position.
 */
#include "screens/SearchView.h"

#include "common/Constants.h"
#include "model/SearchResultsVO.h"
#include "platform/ResourceManager.h"
#include "screens/SearchViewInnerClass0.h"
#include "screens/SearchViewMediator.h"
#include "ui/lists/OvList.h"
#include "ui/skins/OvPictures.h"
#include "ui/skins/OvStyle.h"
#include "ui/skins/Spinner.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

// One button of the filter bar. Its place in filterButtons() is also its button's place in
// m_filterButtons.
struct FilterButton
{
    QString filter;
    const char *objectName;
    const char *picture; // the plain picture; the selected one adds "Sel"
    const char *labelKey;
};

// The order here is the order on screen and the link between ids and buttons. A further row also
// needs a signal or invokable method of SearchView named exactly like its id, because
// onFilterClicked calls it by that name.
const QList<FilterButton> &filterButtons()
{
    static const QList<FilterButton> buttons{
        {SearchView::SEARCH_ALL_MEDIA, "allMediaButton", "allMedia", "mobile.search.filter.allMedia"},
        {SearchView::SEARCH_PHOTO_MEDIA, "photoMediaButton", "photoMedia", "mobile.search.filter.photoMedia"},
        {SearchView::SEARCH_MUSIC_MEDIA, "musicMediaButton", "musicMedia", "mobile.search.filter.musicMedia"},
        {SearchView::SEARCH_VIDEO_MEDIA, "videoMediaButton", "videoMedia", "mobile.search.filter.videoMedia"},
        {SearchView::SEARCH_DOCUMENT_MEDIA, "docMediaButton", "docMedia", "mobile.search.filter.docMedia"},
    };
    return buttons;
}

constexpr int FILTER_ICON_SIZE = 40;
// The landscape grid: tiles of at least this width share the list's width.
constexpr int MIN_TILE_WIDTH = 300;
constexpr int TILE_HEIGHT = 100;
} // namespace

SearchView::SearchView(QWidget *parent) : OvView(parent)
{
    setObjectName(QStringLiteral("searchView"));
    setViewMediatorClass<SearchViewMediator>();
    setBackButtonVisible(true);
    setNowPlayingButtonEnabled(false);
    setEnableTitleNavigation(false);
    setEnableAds(false);

    m_searchQueryInput = new QLineEdit;
    m_searchQueryInput->setObjectName(QStringLiteral("searchQueryInput"));
    m_searchQueryInput->setPlaceholderText(text(QStringLiteral("mobile.search.prompt")));
    m_searchQueryInput->setClearButtonEnabled(true);
    setTitleContent(m_searchQueryInput);
    connect(m_searchQueryInput, &QLineEdit::returnPressed, this, &SearchView::onPerformSearch);

    m_searchBtn = new QToolButton;
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    // White, for the title bar (the menu's search picture is drawn for a light menu).
    m_searchBtn->setIcon(QIcon(OvPictures::get(QStringLiteral("images/search/searchButton.svg"), QSize(64, 64))));
    m_searchBtn->setIconSize(QSize(32, 32));
    m_searchBtn->setAutoRaise(true);
    m_searchBtn->setAccessibleName(text(QStringLiteral("mobile.search.button")));
    setActionContent(m_searchBtn);
    connect(m_searchBtn, &QToolButton::clicked, this, &SearchView::onPerformSearch);

    QWidget *viewContent = contentArea();
    viewContent->setObjectName(QStringLiteral("viewContent"));
    m_mediaFilterControls = buildFilterBar();

    m_searchResultsList = new OvList;
    m_searchResultsList->setObjectName(QStringLiteral("searchResultsList"));
    m_searchResultsList->setItemRenderer<SearchViewInnerClass0>();
    m_searchResultsList->viewport()->installEventFilter(this);
    // Clearing the selection reports index -1, which must not count as a choice; clearSelection
    // relies on this.
    connect(m_searchResultsList, &OvList::selectionChanged, this, [this](int index) {
        if (index >= 0)
            Q_EMIT assetSelected();
    });

    m_searchHint = new QLabel(text(QStringLiteral("mobile.search.hint")));
    m_searchHint->setObjectName(QStringLiteral("searchHint"));
    m_noResultsLabel = new QLabel(text(QStringLiteral("mobile.search.noResults")));
    m_noResultsLabel->setObjectName(QStringLiteral("noResultsLabel"));
    for (QLabel *label : {m_searchHint, m_noResultsLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }

    m_loadingPrompt = new LoadingOverlay(nullptr, QStringLiteral("loadingPrompt"), QMargins(20, 20, 20, 20));
    loadingAnimation()->setTickColor(Qt::white);

    // The prompts and the loading panel lie over the list.
    auto *stack = new QGridLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_searchResultsList, 0, 0);
    stack->addWidget(m_searchHint, 0, 0, Qt::AlignCenter);
    stack->addWidget(m_noResultsLabel, 0, 0, Qt::AlignCenter);
    stack->addWidget(m_loadingPrompt, 0, 0, Qt::AlignCenter);

    // The list, labels, panel and filter bar were made without a parent. Adding them through this
    // layout makes them children of viewContent, which then owns them.
    auto *column = new QVBoxLayout(viewContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_mediaFilterControls);
    column->addLayout(stack, 1);

    addLogoutMenuItem();
    // The setters return early when a value does not change, so the starting pictures and prompts
    // have to be set here, after the widgets they touch exist.
    updateFilterBar();
    updatePrompts();
    applyOrientation();
}

QStringList SearchView::searchFilters()
{
    QStringList ids;
    for (const FilterButton &button : filterButtons())
        ids.append(button.filter);
    return ids;
}

QWidget *SearchView::buildFilterBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("mediaFilterControls"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const FilterButton &entry : filterButtons()) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setText(text(QString::fromLatin1(entry.labelKey)));
        button->setIconSize(QSize(FILTER_ICON_SIZE, FILTER_ICON_SIZE));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A tap on a filter leaves the keyboard focus where it is, for instance in the query
        // field.
        button->setFocusPolicy(Qt::NoFocus);
        OvStyle::setButtonSkin(button);
        const QString filter = entry.filter;
        connect(button, &QToolButton::clicked, this, [this, filter] { onFilterClicked(filter); });
        row->addWidget(button);
        m_filterButtons.append(button);
    }
    return bar;
}

// Looks the id up by position, so it depends on m_filterButtons being filled in table order; an
// unknown id gives null.
QToolButton *SearchView::filterButton(const QString &filter) const
{
    const qsizetype at = searchFilters().indexOf(filter);
    return at < 0 ? nullptr : m_filterButtons.value(at);
}

// The filter is stored before its signal goes out, so a receiver that reads the current filter
// gets the new one. Tapping the selected filter again changes no state but still sends that
// signal, whereas setCurrentSearchFilter called from code sends just the change signal.
void SearchView::onFilterClicked(const QString &filter)
{
    setCurrentSearchFilter(filter);
    // Each filter's event is the signal named after its id.
    QMetaObject::invokeMethod(this, filter.toLatin1().constData());
}

// An id that is not in the table is ignored, so the current filter cannot be set to one without a
// button.
void SearchView::setCurrentSearchFilter(const QString &filter)
{
    if (filter == m_currentSearchFilter || !searchFilters().contains(filter))
        return;
    m_currentSearchFilter = filter;
    updateFilterBar();
    Q_EMIT currentSearchFilterChanged();
}

void SearchView::updateFilterBar()
{
    const QList<FilterButton> &entries = filterButtons();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool selected = entries[i].filter == m_currentSearchFilter;
        const QString picture = QStringLiteral("images/search/%1%2.svg") .arg(
            QString::fromLatin1(entries[i].picture), selected ? QStringLiteral("Sel") : QString());
        QToolButton *button = m_filterButtons[i];
        // Drawn at 80 by 80 for a 40 by 40 icon, which leaves pixels to spare on a high-density
        // screen.
        button->setIcon(QIcon(OvPictures::get(picture, QSize(FILTER_ICON_SIZE, FILTER_ICON_SIZE) * 2)));
        button->setProperty("selected", selected);
    }
}

void SearchView::setShowLoadingIndicator(bool show)
{
    if (show == m_showLoadingIndicator)
        return;
    m_showLoadingIndicator = show;
    if (show)
        m_loadingPrompt->showLoading();
    else
        m_loadingPrompt->hideLoading();
    // Runs after the flag is stored, since updatePrompts reads it, and before the signal, so that
    // receivers find panel and prompts already in step.
    updatePrompts();
    Q_EMIT showLoadingIndicatorChanged();
}

std::shared_ptr<SearchResultsVO> SearchView::currentSearchResults() const
{
    return data().value<std::shared_ptr<SearchResultsVO>>();
}

// Null becomes an invalid QVariant, which reads back as null and brings the search hint back once
// no load is shown.
void SearchView::setCurrentSearchResults(const std::shared_ptr<SearchResultsVO> &results)
{
    setData(results ? QVariant::fromValue(results) : QVariant());
}

void SearchView::setData(const QVariant &data)
{
    // Taken before the base class replaces the data; holding the pointer also keeps the old
    // results alive until they are disconnected.
    const std::shared_ptr<SearchResultsVO> before = currentSearchResults();
    OvView::setData(data);
    const std::shared_ptr<SearchResultsVO> results = currentSearchResults();
    // Without this, a replaced result list could go on triggering updatePrompts. When the same
    // object is set again, the disconnect and the connect below leave one connection, not two.
    if (before)
        disconnect(before.get(), nullptr, this, nullptr);
    if (results)
        connect(results.get(), &ListCollectionView::collectionChanged, this, &SearchView::updatePrompts);
    m_searchResultsList->setCollection(results);
    updatePrompts();
}

// At most one prompt shows: no results object gives the hint, an object of length 0 gives the
// no-results text, and one with entries gives neither. A shown loading panel hides both.
void SearchView::updatePrompts()
{
    const std::shared_ptr<SearchResultsVO> results = currentSearchResults();
    m_searchHint->setVisible(!results && !m_showLoadingIndicator);
    m_noResultsLabel->setVisible(results && results->length() == 0 && !m_showLoadingIndicator);
}

QString SearchView::searchQuery() const
{
    return m_searchQueryInput->text().toLower();
}

// Compared without regard to case, because searchQuery is lower-cased: with "Rose" in the field,
// setting "rose" leaves the user's spelling and cursor alone.
void SearchView::setQueryText(const QString &text)
{
    if (searchQuery() != text.toLower())
        m_searchQueryInput->setText(text);
}

QVariant SearchView::selectedItem() const
{
    return m_searchResultsList->selectedItem();
}

void SearchView::clearSelection()
{
    m_searchResultsList->setSelectedIndex(-1);
}

// Reached from the Return key and from the button. The text is not checked here, so an empty field
// sends the signal too.
void SearchView::onPerformSearch()
{
    Q_EMIT performSearch();
    m_searchQueryInput->clearFocus();
}

void SearchView::showEvent(QShowEvent *event)
{
    OvView::showEvent(event);
    // The field takes the keyboard focus once, when the screen first shows.
    if (!m_focusTaken) {
        m_focusTaken = true;
        m_searchQueryInput->setFocus(Qt::OtherFocusReason);
    }
}

void SearchView::resizeEvent(QResizeEvent *event)
{
    OvView::resizeEvent(event);
    applyOrientation();
}

bool SearchView::eventFilter(QObject *watched, QEvent *event)
{
    // The tiles take their width from the room the list has.
    if (watched == m_searchResultsList->viewport() && event->type() == QEvent::Resize)
        applyOrientation();
    return OvView::eventFilter(watched, event);
}

void SearchView::applyOrientation()
{
    m_landscape = width() > height();
    if (m_landscape) {
        const int room = m_searchResultsList->viewport()->width();
        // A viewport 1000 wide gives 1000 / 300 = 3 columns of 333 each. One only 250 wide would
        // give 0 columns, so the lower bound of 1 prevents a division by zero below, and the tile
        // stays 300 wide.
        const int columns = qMax(1, room / MIN_TILE_WIDTH);
        m_searchResultsList->setListLayout(OvList::Layout::Tile);
        m_searchResultsList->setTileSize(QSize(qMax(MIN_TILE_WIDTH, room / columns), TILE_HEIGHT));
    } else {
        m_searchResultsList->setListLayout(OvList::Layout::Vertical);
        m_searchResultsList->setRowHeight(0);
    }
}
