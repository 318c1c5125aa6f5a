#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

// The warning that a video may not suit the device: a titled pop-up 350 wide with a text
// and two buttons. The first calls continueHandler, the second cancelHandler; the dialog
// neither closes itself nor reports anything else: its opener does.
class VideoNotOptimizedDialog : public QFrame
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    static constexpr int WIDTH = 350;

    explicit VideoNotOptimizedDialog(QWidget *parent = nullptr);

    Handler continueHandler() const { return m_continueHandler; }
    void setContinueHandler(Handler handler) { m_continueHandler = std::move(handler); }
    Handler cancelHandler() const { return m_cancelHandler; }
    void setCancelHandler(Handler handler) { m_cancelHandler = std::move(handler); }

    QPushButton *continueButton() const { return m_continueButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    static void run(const Handler &handler);

    Handler m_continueHandler;
    Handler m_cancelHandler;
    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_continueButton;
    QPushButton *m_cancelButton;
};
