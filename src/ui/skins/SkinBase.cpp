#include "ui/skins/SkinBase.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSkinBase, "clients.mobile.common.view.skins.SkinBase", QtCriticalMsg)

SkinBase::SkinBase(QWidget *parent) : QWidget(parent), m_declaredChrome(0xCCCCCC) {}

QStringList SkinBase::stateGroups(const QString &) const
{
    return {};
}

void SkinBase::setCurrentState(const QString &state)
{
    if (state == m_currentState)
        return;
    if (!states().contains(state)) {
        qCWarning(lcSkinBase) << metaObject()->className() << "has no state" << state;
        return;
    }
    m_currentState = state;
    applyState(state);
    Q_EMIT currentStateChanged(state);
}

void SkinBase::setDeclaredChromeColor(const QColor &color)
{
    m_declaredChrome = color;
    applyChrome();
}

QColor SkinBase::chromeColor() const
{
    return m_stateChrome.isValid() ? m_stateChrome : m_declaredChrome;
}

QWidget *SkinBase::part(const QString &name) const
{
    return findChild<QWidget *>(name);
}

void SkinBase::initializationComplete()
{
    m_chromeColoring = true;
    applyChrome();
}

void SkinBase::setStateChromeColor(const QColor &color)
{
    m_stateChrome = color;
    applyChrome();
}

void SkinBase::applyChrome()
{
    if (!m_chromeColoring)
        return;
    const QStringList exclusions = colorizeExclusions();
    // Excluded parts first, before a tinted element around them hands its colours down.
    for (QWidget *child : findChildren<QWidget *>()) {
        if (exclusions.contains(child->objectName()))
            freeze(child);
    }
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        tint(child, exclusions);
}

void SkinBase::tint(QWidget *element, const QStringList &exclusions)
{
    if (exclusions.contains(element->objectName()))
        return;
    QColor colour = chromeColor();
    bool ok = false;
    const int alpha = element->property(CHROME_ALPHA).toInt(&ok);
    colour.setAlpha(ok ? qBound(0, alpha, 255) : 255);
    QPalette palette = element->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    element->setPalette(palette);
    for (QWidget *child : element->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        tint(child, exclusions);
}

void SkinBase::freeze(QWidget *part)
{
    // Every role resolved on the part itself, so that nothing tinted around it reaches it.
    QPalette palette = part->palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    part->setPalette(palette);
}
