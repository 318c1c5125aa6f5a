#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;
class Spinner;

// The panel that lies over a screen's content while it loads: the busy ring, which does not turn
// by itself, and where the screen gives one a plain-text prompt above or below it. Hidden until
// shown: showLoading() puts it on top and turns the ring, hideLoading() stops and hides it.
class LoadingOverlay : public QWidget
{
    Q_OBJECT

public:
    enum class PromptPlace { Above, Below };

    // name names the panel, animationName its ring; the style sheets know them.
    LoadingOverlay(QWidget *parent, const QString &name, const QMargins &padding,
                   const QString &animationName = QStringLiteral("loadingAnimation"));

    Spinner *animation() const { return m_animation; }
    // The prompt, `spacing` pixels from the ring.
    QLabel *addPrompt(const QString &text, const QString &name, PromptPlace place, int spacing);

    void showLoading();
    void hideLoading();
    bool isLoadingShown() const { return !isHidden(); }

private:
    Spinner *m_animation;
};
